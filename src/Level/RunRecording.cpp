/*
 * Stores a recorded run as one JSON object, reads it back with checks, and tells whether the
 * present data match those it was recorded with. StampData fills in the build and two
 * fingerprints, which Save then writes as they stand. Load checks the form of the file but not its
 * fingerprints, so a caller asks Refusal before replaying. Load fills the members as it goes, so
 * after it returns false the object can hold a mix of old and new values.
 */
#include "Level/RunRecording.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/ResourceFiles.h"
#include "Platform/Serialization/JsonValue.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#ifndef SR_BUILD_ID
// Used when the build defines no id. The id appears in the refusal message but is never compared,
// so "unknown" does not stop a replay.
#define SR_BUILD_ID "unknown"
#endif

namespace {
// Load accepts this exact number only, so raising it turns away recordings saved before. The error
// text in Load spells the number out and has to change with it.
constexpr int kVersion = 1;
// One hash runs through the whole list, so adding, removing or reordering names changes the
// fingerprint and makes existing recordings refused.
constexpr const char* kTables[] = {"ConstStringData", "TestConfigData", "DefaultModelData", "PeopleData",
                                   "ShopData",        "SkillData",      "StartRewardData"};
constexpr const char* kBalance[] = {
    "UpgradeCoinConfig",         "LevelConfig",          "LevelDiffIDsConfig",   "BossGeneratorConfig",
    "BossGeneratorRandomConfig", "TargetRoleDataConfig", "InitRoleNumberConfig", "TargetHPPreConfig"};
// Indexed by the value of InputEvent::Kind, so the order must match that enum. Load also relies on
// the touch kinds being 0 to 2 and the key kinds 3 and 4.
constexpr const char* kKinds[] = {"down", "move", "up", "keydown", "keyup"};

// The 64-bit FNV-1a step: xor first, then multiply, wrapping modulo 2^64. The caller keeps h, so
// several blocks hash as one continuous stream.
void Mix(uint64_t& h, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

template <size_t N> std::string Fingerprint(const char* const (&names)[N], const char* ext) {
    uint64_t h = 14695981039346656037ull;
    for (const char* name : names) {
        std::string path = std::string("Config/") + name;
        // The extra byte is the string's terminating zero, which separates the name from the
        // contents after it: "Config/ShopData" has 15 characters and mixes 16 bytes.
        Mix(h, reinterpret_cast<const uint8_t*>(path.data()), path.size() + 1);
        std::vector<uint8_t> bytes;
        // An absent asset is part of the data too: it hashes as its name alone.
        if (ResourceFiles::Exists(path, ext) && ResourceFiles::LoadBytes(path, bytes, ext))
            Mix(h, bytes.data(), bytes.size());
    }
    // Sixteen digits and the terminator. Zero padding keeps the length fixed, so 255 gives
    // 00000000000000ff.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// A missing key and a value that is not an integer both give the fallback, so the caller picks one
// that its own range check will reject or accept.
int Int(const JsonValue& o, const char* key, int fallback) {
    const JsonValue* v = o.Find(key);
    auto n = v ? v->AsInt64() : std::nullopt;
    return n ? static_cast<int>(*n) : fallback;
}
// Missing or non-text values become an empty string. An absent fingerprint therefore never equals
// a computed one, which has 16 digits, and Refusal reports it.
std::string Str(const JsonValue& o, const char* key) {
    const JsonValue* v = o.Find(key);
    auto s = v ? v->AsString() : std::nullopt;
    return s ? std::string(*s) : std::string();
}
} // namespace

std::string RunRecording::TablesFingerprint() {
    return Fingerprint(kTables, ".bytes");
}
std::string RunRecording::BalanceFingerprint() {
    return Fingerprint(kBalance, ".json");
}
const char* RunRecording::BuildId() {
    return SR_BUILD_ID;
}

// Call this before Save, while the data the run used are still in place.
void RunRecording::StampData() {
    build = BuildId();
    tables = TablesFingerprint();
    balance = BalanceFingerprint();
}

// An empty result means the replay may go ahead. Both fingerprints are computed anew on each call,
// which reads the assets again.
std::string RunRecording::Refusal() const {
    std::string why;
    if (tables != TablesFingerprint()) why += "the table data differ";
    if (balance != BalanceFingerprint())
        why += std::string(why.empty() ? "" : " and ") + "the balance data differ";
    if (why.empty()) return why;
    return why + " (recorded by build " + build + ", this is build " + BuildId() +
           "); a replay only reproduces a run on the data it was recorded with";
}

bool RunRecording::Save(const std::string& file) const {
    JsonValue root = JsonValue::MakeObject();
    root.Set("format", "squadrun-recording");
    root.Set("version", kVersion);
    root.Set("build", build);
    root.Set("tables", tables);
    root.Set("balance", balance);
    root.Set("seed", seed);
    root.Set("level", level);
    root.Set("bot", bot);
    JsonValue size = JsonValue::MakeArray();
    size.Append(static_cast<double>(screen.x));
    size.Append(static_cast<double>(screen.y));
    root.Set("screen", std::move(size));
    root.Set("frame_seconds", static_cast<double>(frameSeconds));
    root.Set("frames", frames);
    root.Set("ready_frame", readyFrame);
    root.Set("result", result);
    JsonValue list = JsonValue::MakeArray();
    // A key event is a row of three values, a touch a row of five: finger 0 going down at (540,
    // 600) on frame 12 gives 12, "down", 0, 540, 600. Load tells them apart by the kind.
    for (const InputEvent& e : events) {
        JsonValue row = JsonValue::MakeArray();
        row.Append(e.frame);
        row.Append(kKinds[static_cast<int>(e.kind)]);
        if (e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp) {
            row.Append(static_cast<int>(e.key));
        } else {
            row.Append(e.finger);
            row.Append(static_cast<double>(e.position.x));
            row.Append(static_cast<double>(e.position.y));
        }
        list.Append(std::move(row));
    }
    root.Set("events", std::move(list));
    std::string text = root.Dump() + "\n";
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << text;
    // A failed open shows here too, because the stream keeps its failed state through the write.
    if (!f) {
        Log::Errorf("[Level] cannot write the recording %s", file.c_str());
        return false;
    }
    return true;
}

bool RunRecording::Load(const std::string& file, std::string& error) {
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        error = file + ": cannot read the file";
        return false;
    }
    std::stringstream s;
    s << f.rdbuf();
    std::string parseError;
    std::optional<JsonValue> doc = JsonValue::Parse(s.str(), &parseError);
    // Valid JSON that is not an object leaves parseError empty, hence the substitute wording.
    if (!doc || !doc->IsObject()) {
        error = file + ": not a recording: " + (parseError.empty() ? "not a JSON object" : parseError);
        return false;
    }
    if (Str(*doc, "format") != "squadrun-recording" || Int(*doc, "version", 0) != kVersion) {
        error = file + ": not a recording of this version (format \"squadrun-recording\", version 1)";
        return false;
    }
    // Read as unsigned 64-bit so the full seed range fits: 4294967295 is accepted, 4294967296 is
    // refused rather than cut down to 0.
    const JsonValue* seedValue = doc->Find("seed");
    auto seedNumber = seedValue ? seedValue->AsUInt64() : std::nullopt;
    if (!seedNumber || *seedNumber > 0xffffffffull) {
        error = file + ": the seed is missing or not a 32-bit number";
        return false;
    }
    seed = static_cast<uint32_t>(*seedNumber);
    level = Int(*doc, "level", 0);
    frames = Int(*doc, "frames", -1);
    readyFrame = Int(*doc, "ready_frame", 0);
    // The fallbacks decide what may be absent: level 0 and frames -1 fail here, while a missing
    // ready_frame counts as 0 and passes.
    if (level < 1 || frames < 0 || readyFrame < 0 || readyFrame > frames) {
        error = file + ": level, frames or ready_frame out of range";
        return false;
    }
    bot = Str(*doc, "bot");
    build = Str(*doc, "build");
    tables = Str(*doc, "tables");
    balance = Str(*doc, "balance");
    result = Str(*doc, "result");
    // Frame time and screen size are optional: an absent or out-of-range value is no error and
    // leaves the member as it was.
    if (const JsonValue* fs = doc->Find("frame_seconds");
        fs && fs->AsDouble() && *fs->AsDouble() > 0 && *fs->AsDouble() <= 1)
        frameSeconds = static_cast<float>(*fs->AsDouble());
    if (const JsonValue* sz = doc->Find("screen"); sz && sz->elements().size() == 2) {
        auto w = sz->elements()[0].AsDouble(), h = sz->elements()[1].AsDouble();
        if (w && h && *w >= 1 && *h >= 1) screen = {static_cast<float>(*w), static_cast<float>(*h)};
    }
    events.clear();
    const JsonValue* list = doc->Find("events");
    if (!list || !list->IsArray()) {
        error = file + ": no event list";
        return false;
    }
    // Frames may repeat but not go back: 5, 5, 9 loads, 5, 4 does not. Starting from 0 also rules
    // out negative frames.
    int lastFrame = 0;
    for (size_t i = 0; i < list->elements().size(); ++i) {
        const auto& row = list->elements()[i].elements();
        auto bad = [&] {
            error = file + ": event " + std::to_string(i) + " is malformed";
            return false;
        };
        // Three is the length of a key row, the shortest form, so the first three elements can be
        // read from here on.
        if (row.size() < 3) return bad();
        auto frame = row[0].AsInt64();
        auto kind = row[1].AsString();
        if (!frame || *frame < lastFrame || *frame > frames || !kind) return bad();
        InputEvent e;
        e.frame = static_cast<int>(*frame);
        int k = 0;
        // Stops at 5 when no name matches; otherwise k is the enum value itself.
        while (k < 5 && *kind != kKinds[k])
            ++k;
        if (k == 5) return bad();
        e.kind = static_cast<InputEvent::Kind>(k);
        if (k >= 3) {
            auto key = row[2].AsInt64();
            if (!key || *key <= 0 || *key >= static_cast<int>(KeyCode::Count)) return bad();
            e.key = static_cast<KeyCode>(*key);
        } else {
            auto finger = row[2].AsInt64();
            // The length is tested before elements 3 and 4 are touched; a touch row of any other
            // length leaves x and y empty and is rejected below.
            auto x = row.size() == 5 ? row[3].AsDouble() : std::nullopt;
            auto y = row.size() == 5 ? row[4].AsDouble() : std::nullopt;
            if (!finger || *finger < 0 || *finger >= Input::kMaxTouches || !x || !y) return bad();
            e.finger = static_cast<int>(*finger);
            e.position = {static_cast<float>(*x), static_cast<float>(*y)};
        }
        lastFrame = e.frame;
        events.push_back(e);
    }
    return true;
}
