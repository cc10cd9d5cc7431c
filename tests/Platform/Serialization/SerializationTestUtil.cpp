/*
 * Supplies the serialization tests with fixture data, table schemas and the Mono fixture program.
 * A fixture name leads through FixturePath to its files, and through RecordOf and SchemaFor to the
 * schema of its records. On the Mono side, MonoDump asks FixtureProgram for the executable, which
 * is compiled on first use into the directory from TempDir. That directory and the program path
 * are kept for the whole process, and the directory is removed at exit.
 */
#include "SerializationTestUtil.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace SerializationTest {

std::string FixturePath(const std::string& name) {
    return std::string(SR_SOURCE_DIR) + "/tests/fixtures/nrbf/" + name;
}

// A file that cannot be opened gives an empty vector and no error of its own.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Binary mode keeps line endings as they are, which the exact comparison with the dumped JSON
// relies on.
std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

const std::vector<std::string>& FixtureNames() {
    static const std::vector<std::string> names = {
        "ShopData",        "ShopData_Large",  "ShopData_Untyped", "SkillData",      "DefaultModelData",
        "StartRewardData", "ConstStringData", "PeopleData",       "TestConfigData", "TestConfigData_Empty"};
    return names;
}

std::string RecordOf(const std::string& fixtureName) {
    // Without an underscore, find returns npos and substr keeps the whole name.
    return fixtureName.substr(0, fixtureName.find('_'));
}

// An unknown name gives a schema with a record class but no fields. Field order matters, because
// the builder's output is compared byte for byte with the fixtures.
TableSchema SchemaFor(const std::string& name) {
    auto str = [](const char* n) { return TableField{n, TableFieldType::String}; };
    auto i32 = [](const char* n) { return TableField{n, TableFieldType::Int32}; };
    TableField id{"ID", TableFieldType::UInt32};
    TableSchema s;
    s.recordClass = "Config." + name;
    if (name == "ConstStringData") s.fields = {id, str("Content")};
    if (name == "TestConfigData") s.fields = {id, str("Name"), str("Content")};
    if (name == "DefaultModelData") s.fields = {id, str("Model_Gun"), str("Model_Player")};
    if (name == "PeopleData") s.fields = {id, i32("Price")};
    if (name == "SkillData") s.fields = {id, str("Name"), str("Icon"), str("EffectName"), str("Des")};
    if (name == "StartRewardData") s.fields = {id, i32("Rate")};
    if (name == "ShopData") {
        TableField shopType{"ShopType", TableFieldType::Enum, "Config.EShopType"};
        TableField togType{"ShopTogType", TableFieldType::Enum, "Config.EShopTogType"};
        s.fields = {id,
                    shopType,
                    i32("Price"),
                    togType,
                    str("Icon"),
                    str("Model_Gun"),
                    str("Model_Player"),
                    str("Des"),
                    i32("UnlockLevel"),
                    i32("Number")};
    }
    return s;
}

bool HaveMono() {
    return std::system("command -v mono >/dev/null 2>&1 && command -v mcs >/dev/null 2>&1") == 0;
}

namespace {
std::string g_tempDir;
void RemoveTempDir() {
    std::error_code ec;
    // The error_code overload does not throw on a failed removal, which matters in an exit
    // handler.
    std::filesystem::remove_all(g_tempDir, ec);
}
} // namespace

std::string TempDir() {
    if (g_tempDir.empty()) {
        // The process id keeps test processes that run side by side out of each other's files.
        g_tempDir =
            (std::filesystem::temp_directory_path() / ("sr-nrbf-test-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(g_tempDir);
        std::atexit(RemoveTempDir);
    }
    return g_tempDir;
}

std::string FixtureProgram() {
    // A failed compile is remembered too: the empty path stays, and later calls do not try again.
    static std::string program = [] {
        std::string out = TempDir() + "/Assembly-CSharp.exe";
        std::string cmd = "mcs -nologo -out:" + out + " " + std::string(SR_SOURCE_DIR) +
                          "/tools/nrbf-fixtures/Fixtures.cs >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0 ? out : std::string();
    }();
    return program;
}

bool MonoDump(const std::string& file, std::string& json) {
    std::string program = FixtureProgram();
    if (program.empty()) return false;
    std::string cmd = "mono " + program + " dump '" + file + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    json.clear();
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        json.append(buf, n);
    // Success depends on the exit status alone; json holds the output read so far even when this
    // is false, error text included.
    return pclose(p) == 0;
}

} // namespace SerializationTest
