/*
 * Turns the bytes of an NRBF stream into a linked NrbfGraph. Read copies the bytes into the graph
 * and runs a Parser over that copy; the parser goes forward through the records once, making parts
 * and noting their ids, and leaves references as placeholders. Once MessageEnd is reached it
 * indexes the ids, replaces the placeholders with links and checks the shape of what hangs from
 * the root, in that order, since each step relies on the one before. Errors are logged where they
 * are found and come back as false through the callers, and Read then empties the graph.
 */
#include "Platform/Serialization/NrbfReader.h"

#include "Platform/Core/Log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// Indexed by wire value; 18 to 20 are no record type.
constexpr const char* kRecordNames[] = {
    "SerializedStreamHeader",
    "ClassWithId",
    "SystemClassWithMembers",
    "ClassWithMembers",
    "SystemClassWithMembersAndTypes",
    "ClassWithMembersAndTypes",
    "BinaryObjectString",
    "BinaryArray",
    "MemberPrimitiveTyped",
    "MemberReference",
    "ObjectNull",
    "MessageEnd",
    "BinaryLibrary",
    "ObjectNullMultiple256",
    "ObjectNullMultiple",
    "ArraySinglePrimitive",
    "ArraySingleObject",
    "ArraySingleString",
    nullptr,
    nullptr,
    nullptr,
    "MethodCall",
    "MethodReturn",
};
// The array is indexed by record value, so its length must follow the enumeration; the nullptr
// gaps keep MethodCall at 21.
static_assert(std::size(kRecordNames) == static_cast<size_t>(NrbfRecordType::MethodReturn) + 1);

// Takes any byte: gaps and values past the table both read as "unknown", so error messages may
// pass unchecked input.
const char* RecordName(unsigned type) {
    const char* name = type < std::size(kRecordNames) ? kRecordNames[type] : nullptr;
    return name ? name : "unknown";
}

// The records that carry a string, an object or an array (and so an object id).
bool IsObjectRecord(NrbfRecordType record) {
    // Must list the same records as the cases of ReadObjectRecord, since callers use it to decide
    // whether to go there.
    switch (record) {
    case NrbfRecordType::ClassWithId:
    case NrbfRecordType::SystemClassWithMembers:
    case NrbfRecordType::ClassWithMembers:
    case NrbfRecordType::SystemClassWithMembersAndTypes:
    case NrbfRecordType::ClassWithMembersAndTypes:
    case NrbfRecordType::BinaryObjectString:
    case NrbfRecordType::BinaryArray:
    case NrbfRecordType::ArraySinglePrimitive:
    case NrbfRecordType::ArraySingleObject:
    case NrbfRecordType::ArraySingleString:
        return true;
    default:
        return false;
    }
}

// A list whose first N entries sit inline: the reader's working lists cost no allocation for
// a table-sized message, and grow on the heap past that. Trivially copyable entries only.
template <class T, size_t N> class InlineList {
public:
    InlineList() = default;
    InlineList(const InlineList&) = delete; // _data may point into the object itself
    InlineList& operator=(const InlineList&) = delete;

    // Growing moves the entries, so a reference or pointer into the list may dangle after an add.
    void push_back(const T& v) {
        if (_size == _capacity) Grow(_capacity * 2);
        std::construct_at(_data + _size++, v);
    }
    void reserve(size_t n) {
        if (n > _capacity) Grow(n);
    }
    // n copies of v, replacing what was there.
    void assign(size_t n, const T& v) {
        // The reserve comes first because the fill writes n entries without looking at the
        // capacity.
        reserve(n);
        std::uninitialized_fill_n(_data, n, v);
        _size = n;
    }
    void pop_back() { --_size; }
    [[nodiscard]] T& back() { return _data[_size - 1]; }
    [[nodiscard]] T& operator[](size_t i) { return _data[i]; }
    [[nodiscard]] const T& operator[](size_t i) const { return _data[i]; }
    [[nodiscard]] size_t size() const { return _size; }
    [[nodiscard]] bool empty() const { return _size == 0; }
    [[nodiscard]] T* begin() { return _data; }
    [[nodiscard]] T* end() { return _data + _size; }
    [[nodiscard]] const T* begin() const { return _data; }
    [[nodiscard]] const T* end() const { return _data + _size; }

private:
    // Entries are dropped without a destructor call, by pop_back and when the list itself goes, so
    // T must not need one.
    static_assert(std::is_trivially_destructible_v<T>);
    // Left uninitialised: entries are constructed as they are added.
    alignas(T) std::byte _inline[N * sizeof(T)];
    // Empty while the entries still sit in _inline; from the first Grow on it owns what _data
    // points at.
    std::unique_ptr<T[]> _heap;
    T* _data = reinterpret_cast<T*>(_inline);
    size_t _size = 0, _capacity = N;

    void Grow(size_t capacity) {
        auto grown = std::make_unique<T[]>(capacity);
        // The copy has to happen before _heap is replaced: _data may point into the old heap
        // block, which that assignment frees.
        std::copy_n(_data, _size, grown.get());
        _heap = std::move(grown);
        _data = _heap.get();
        _capacity = capacity;
    }
};

// The state of one parse. It must be given the graph's own copy of the bytes, because names and
// strings become views into them, and is meant for a single Run: position, budget and id lists are
// not reset.
class Parser {
public:
    Parser(std::span<const uint8_t> bytes, std::string_view asset, NrbfGraph& graph,
           const NrbfTypeHints* hints)
        : _data(bytes.data()), _size(bytes.size()), _asset(asset), _g(graph), _hints(hints),
          _elementBudget(NrbfReader::kElementsPerByte * bytes.size() + 1024) {
        // A stream under 2080 bytes asks for at most 64 ids and so stays in the inline part; one
        // of 6400 bytes reserves 200 on the heap at once.
        _ids.reserve(bytes.size() / 32); // a table's stream has an id per 20 to 60 bytes
    }
    // Bytes of graph parts (objects, values, names, lists) a table's stream of `bytes` makes:
    // a small table is mostly class metadata, a large one mostly records.
    static size_t PartBytes(size_t bytes) { return bytes * 3 + 2048; }

    bool Run();

private:
    const uint8_t* _data;
    size_t _size;
    // Never passes _size: it moves only after a check that the bytes are there. Left() subtracts
    // unsigned and would wrap to a huge number otherwise.
    size_t _pos = 0;
    std::string_view _asset;
    NrbfGraph& _g;
    const NrbfTypeHints* _hints;
    // Elements that arrays of records may still declare, shared by the whole stream. Such elements
    // need no bytes of their own, as a five-byte run of nulls can stand for millions.
    uint64_t _elementBudget;
    // Open objects and arrays on the current path. A failure leaves it raised, which does no harm
    // because parsing stops there.
    int _depth = 0;
    struct Id {
        int32_t id;
        uint32_t offset;
        NrbfValue value;
    };
    // Entries hold links, not the parts themselves, so sorting this list moves nothing in the
    // graph.
    InlineList<Id, 64> _ids; // every object id with its string, object or array, in stream order
    // The formatter numbers ids 1, 2, 3...: when they are that dense, a table by id (position
    // in _ids + 1, 0 for none) from _lowestId on; otherwise _ids sorted and searched.
    InlineList<uint32_t, 256> _byId;
    InlineList<uint8_t, 256> _objectReferences; // per object: 1 when a member is a reference
    int64_t _lowestId = 0;
    bool _sorted = false;
    bool IndexIds();
    NrbfIdMap<const NrbfClassInfo*, 16> _classes; // object id -> class it introduced
    int32_t _lastMetadataId = 0;
    // The class found by the latest ClassWithId. The pointer stays good while more classes are
    // added, because chunks never move their parts.
    const NrbfClassInfo* _lastMetadata = nullptr;
    // Each with the offset to report. They are checked after the last record, so a library may be
    // defined later than a member type that names it.
    InlineList<std::pair<int32_t, uint32_t>, 16> _memberLibraries; // library ids named in member types

    // Returns false every time, so a caller can write "return Fail(...)". The format attribute
    // counts `this` as argument 1, which makes `fmt` the third.
    [[gnu::cold]] bool Fail(size_t at, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
    [[nodiscard]] size_t Left() const { return _size - _pos; }
    // The checked reads every record makes: the check inline, the error out of line.
    bool Need(size_t n, const char* what) { return Left() >= n || Truncated(n, what); }
    bool U8(uint8_t& v, const char* what) {
        if (!Need(1, what)) return false;
        v = _data[_pos++];
        return true;
    }
    bool I32(int32_t& v, const char* what) {
        if (!Need(4, what)) return false;
        // Going through uint32_t keeps the bits as they are: FF FF FF FF becomes -1.
        v = static_cast<int32_t>(static_cast<uint32_t>(RawLE(4)));
        return true;
    }
    [[gnu::cold]] bool Truncated(size_t n, const char* what);
    // Does no bounds check: the caller must have made sure of n bytes, with n at most 8. Bytes 01
    // 02 00 00 give 0x0201, that is 513.
    uint64_t RawLE(size_t n) {
        uint64_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Fills the low bytes of v only because the host is little-endian; the bytes above n
            // keep their 0.
            std::memcpy(&v, _data + _pos, n);
        } else {
            for (size_t i = 0; i < n; ++i)
                v |= static_cast<uint64_t>(_data[_pos + i]) << (8 * i);
        }
        _pos += n;
        return v;
    }
    bool TextView(std::string_view& out, const char* what) {
        // Most texts are shorter than 128 bytes: a one-byte length, checked here.
        if (_pos < _size && _data[_pos] < 0x80 && _data[_pos] < _size - _pos) {
            const size_t length = _data[_pos++];
            out = std::string_view(reinterpret_cast<const char*>(_data + _pos), length);
            _pos += length;
            return true;
        }
        return TextViewLong(out, what);
    }
    bool TextViewLong(std::string_view& out, const char* what);

    bool ReadLibrary(size_t at);
    bool ReadObjectRecord(uint8_t type, size_t at, bool nested, NrbfValue& out);
    bool ReadClassInfo(uint8_t type, size_t at, int32_t& objectId, const NrbfClassInfo*& info);
    bool ReadMemberType(NrbfBinaryType type, NrbfMemberType& out);
    bool ReadMembers(const NrbfClassInfo* info, int32_t objectId, size_t at, bool nested, NrbfValue& out);
    bool ReadArray(uint8_t type, size_t at, NrbfValue& out);
    bool ReadElements(NrbfArray& array, uint64_t count, size_t at);
    // The four readers from here on call each other for nested records: ReadRecordValue leads to
    // ReadObjectRecord, which comes back through ReadMembers or ReadArray. Enter and Leave bound
    // that recursion.
    bool ReadValue(const NrbfMemberType& type, NrbfValue& out);
    bool ReadRecordValue(NrbfValue& out);
    bool ReadPrimitive(NrbfPrimitiveType type, NrbfValue& out);
    bool Register(int32_t id, NrbfValue value, size_t at);
    void AddMetadata(int32_t id, const NrbfClassInfo* info);
    [[nodiscard]] const NrbfClassInfo* FindMetadata(int32_t id) const;
    [[nodiscard]] const NrbfValue* Lookup(int32_t id) const;
    bool Enter(size_t at);
    void Leave() { --_depth; }
    bool ResolveReferences();
    bool Resolve(NrbfValue& v);
    bool CheckTree();
};

bool Parser::Fail(size_t at, const char* fmt, ...) {
    char what[512];
    va_list args;
    va_start(args, fmt);
    // Names from the stream can be of any length; the message is cut to the buffer instead of
    // running over it.
    std::vsnprintf(what, sizeof what, fmt, args);
    va_end(args);
    // Asset and type names are views without a terminating zero, so they are printed with an
    // explicit length.
    Log::Errorf("[Serialization] %.*s: %s at byte %zu", static_cast<int>(_asset.size()), _asset.data(), what,
                at);
    return false;
}

bool Parser::Truncated(size_t n, const char* what) {
    return Fail(_pos, "truncated %s: needs %zu bytes, %zu left", what, n, Left());
}

// Length-prefixed UTF-8 text; the length is a 7-bit encoded int of at most five bytes.
bool Parser::TextViewLong(std::string_view& out, const char* what) {
    // Kept so that errors point at the start of the prefix rather than somewhere inside it.
    size_t at = _pos;
    uint32_t length = 0;
    // Each byte adds seven bits, the lowest first: 80 01 gives 0 and then 1 << 7, a length of 128.
    for (int shift = 0;; shift += 7) {
        uint8_t b;
        if (!U8(b, what)) return false;
        // The fifth byte may only bring bits 28 to 30. The mask also covers its continuation bit,
        // so the loop ends here at the latest and the length stays below 2^31.
        if (shift == 28 && (b & 0xF8) != 0) return Fail(at, "bad length prefix of %s", what);
        length |= static_cast<uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) break;
    }
    if (length > Left()) return Fail(at, "%s of %u bytes exceeds the %zu bytes left", what, length, Left());
    out = std::string_view(reinterpret_cast<const char*>(_data + _pos), length);
    _pos += length;
    return true;
}

// Takes a repeated id without complaint; IndexIds finds it later. The result is true so that calls
// can be chained with checks.
bool Parser::Register(int32_t id, NrbfValue value, size_t at) {
    _ids.push_back({id, static_cast<uint32_t>(at), value});
    return true;
}

// Replacing does not make a repeated id acceptable: both objects are registered under it, and
// IndexIds then refuses the stream.
void Parser::AddMetadata(int32_t id, const NrbfClassInfo* info) {
    _classes.Assign(id, info); // a later class under the same id replaces the earlier
}

const NrbfClassInfo* Parser::FindMetadata(int32_t id) const {
    const NrbfClassInfo* const* found = _classes.Find(id);
    return found ? *found : nullptr;
}

// Usable only after IndexIds has chosen between the table and the sorted list. The pointer leads
// into _ids and is good while that list stays unchanged.
const NrbfValue* Parser::Lookup(int32_t id) const {
    if (!_sorted) {
        // In 64 bits, so that an id far below or above the range cannot overflow the subtraction.
        // With _lowestId 1, id 3 looks in slot 2.
        const int64_t slot = static_cast<int64_t>(id) - _lowestId;
        if (slot < 0 || static_cast<uint64_t>(slot) >= _byId.size()) return nullptr;
        const uint32_t at = _byId[static_cast<size_t>(slot)];
        return at == 0 ? nullptr : &_ids[at - 1].value;
    }
    auto it = std::lower_bound(_ids.begin(), _ids.end(), id, [](const Id& e, int32_t k) { return e.id < k; });
    return it != _ids.end() && it->id == id ? &it->value : nullptr;
}

bool Parser::IndexIds() {
    if (!_ids.empty()) {
        int64_t lo = _ids[0].id, hi = lo;
        for (const Id& e : _ids) {
            lo = std::min<int64_t>(lo, e.id);
            hi = std::max<int64_t>(hi, e.id);
        }
        // Limits the table to about four slots per id: 100 ids get one while they span less than
        // 464. Two ids a billion apart would otherwise cost a billion slots, so they go to the
        // sorted list.
        if (static_cast<uint64_t>(hi - lo) < 4 * static_cast<uint64_t>(_ids.size()) + 64) {
            _lowestId = lo;
            _byId.assign(static_cast<size_t>(hi - lo + 1), 0);
            bool twice = false;
            for (size_t i = 0; i < _ids.size() && !twice; ++i) {
                uint32_t& slot = _byId[static_cast<size_t>(_ids[i].id - lo)];
                twice = slot != 0;
                // Stored as position + 1, leaving 0 to mean that no object has this id; the first
                // entry is thus 1.
                slot = static_cast<uint32_t>(i + 1);
            }
            if (!twice) return true;
            // An id defined twice: the sorted list below names the first such id.
        }
    }
    _sorted = true;
    // Equal ids are ordered by offset, so that of two definitions the later one is reported.
    std::sort(_ids.begin(), _ids.end(),
              [](const Id& a, const Id& b) { return a.id != b.id ? a.id < b.id : a.offset < b.offset; });
    // After sorting, equal ids are neighbours, so one pass over adjacent pairs finds them.
    for (size_t i = 1; i < _ids.size(); ++i)
        if (_ids[i].id == _ids[i - 1].id)
            return Fail(_ids[i].offset, "object id %d is defined twice", _ids[i].id);
    return true;
}

bool Parser::Enter(size_t at) {
    // Nested records are read by recursion, so this limit is what keeps a deeply nested stream
    // from exhausting the call stack.
    if (++_depth > NrbfReader::kMaxDepth)
        return Fail(at, "records nested deeper than %d", NrbfReader::kMaxDepth);
    return true;
}

// Reads the whole message: header, records up to MessageEnd, then the linking steps.
bool Parser::Run() {
    uint8_t type;
    if (!U8(type, "header")) return false;
    if (type != static_cast<uint8_t>(NrbfRecordType::SerializedStreamHeader))
        return Fail(0, "not an NRBF stream: first record is %u (%s), not SerializedStreamHeader", type,
                    RecordName(type));
    int32_t rootId, headerId, major, minor;
    if (!I32(rootId, "header") || !I32(headerId, "header") || !I32(major, "header") || !I32(minor, "header"))
        return false;
    // Byte 9 is where the major version sits: one byte of record type and two ids of four bytes
    // come before it.
    if (major != 1 || minor != 0) return Fail(9, "unsupported format version %d.%d", major, minor);
    _g.headerId = headerId;

    for (;;) {
        size_t at = _pos;
        // MessageEnd is the one good way out of this loop; a stream that just stops is an error
        // even at a record boundary.
        if (Left() == 0) return Fail(at, "truncated: the stream ends before MessageEnd");
        type = _data[_pos++];
        auto record = static_cast<NrbfRecordType>(type);
        if (record == NrbfRecordType::MessageEnd) break;
        if (record == NrbfRecordType::BinaryLibrary) {
            if (!ReadLibrary(at)) return false;
            continue;
        }
        if (!IsObjectRecord(record))
            return Fail(at, "unexpected record type %u (%s) at top level", type, RecordName(type));
        // Dropped after the call: the part is already in the graph and registered, and references
        // or the root id reach it by number.
        NrbfValue value;
        if (!ReadObjectRecord(type, at, false, value)) return false;
    }

    // Ids are looked up only now, when every record is in: references may point forward.
    if (!IndexIds()) return false;
    // Needs the index from the line above, and has to be done before CheckTree, which follows
    // links and would pass over placeholders.
    if (!ResolveReferences()) return false;
    const NrbfValue* root = Lookup(rootId);
    // The root id is the first field after the type byte, hence byte 1.
    if (!root) return Fail(1, "the root object id %d never comes", rootId);
    _g.root = *root;
    return CheckTree();
}

bool Parser::ReadLibrary(size_t at) {
    int32_t id;
    std::string_view name;
    if (!I32(id, "BinaryLibrary") || !TextView(name, "library name")) return false;
    // NrbfClassInfo uses library id 0 for system classes, so a real library under it could not be
    // told from none.
    if (id == 0) return Fail(at, "library id 0 is not allowed");
    if (!_g.libraries.Insert(id, name)) return Fail(at, "library id %d is defined twice", id);
    return true;
}

// `type` has been consumed already and `at` is its offset. `nested` says that the record stands
// where its value is used; only class records keep that, as inlineValue.
bool Parser::ReadObjectRecord(uint8_t type, size_t at, bool nested, NrbfValue& out) {
    switch (static_cast<NrbfRecordType>(type)) {
    case NrbfRecordType::ClassWithId: {
        int32_t objectId, metadataId;
        if (!I32(objectId, "ClassWithId") || !I32(metadataId, "ClassWithId")) return false;
        // Runs of objects of one class name the same metadata: look it up once per run.
        if (metadataId != _lastMetadataId || !_lastMetadata) {
            _lastMetadata = FindMetadata(metadataId);
            _lastMetadataId = metadataId;
        }
        if (!_lastMetadata)
            return Fail(at, "ClassWithId refers to class metadata id %d that is not defined", metadataId);
        return ReadMembers(_lastMetadata, objectId, at, nested, out);
    }
    case NrbfRecordType::SystemClassWithMembers:
    case NrbfRecordType::ClassWithMembers:
    case NrbfRecordType::SystemClassWithMembersAndTypes:
    case NrbfRecordType::ClassWithMembersAndTypes: {
        int32_t objectId = 0;
        const NrbfClassInfo* info = nullptr;
        if (!ReadClassInfo(type, at, objectId, info)) return false;
        // Has to come before the members are read: a nested member may be another object of this
        // same class, written as a ClassWithId that names this id.
        AddMetadata(objectId, info);
        return ReadMembers(info, objectId, at, nested, out);
    }
    case NrbfRecordType::BinaryObjectString: {
        int32_t id;
        std::string_view text;
        if (!I32(id, "BinaryObjectString") || !TextView(text, "string")) return false;
        // No copy is made: `text` is a view into the graph's source, which lasts as long as the
        // string.
        out = NrbfValue::String(_g.NewStringView(text, id));
        return Register(id, out, at);
    }
    case NrbfRecordType::BinaryArray:
    case NrbfRecordType::ArraySinglePrimitive:
    case NrbfRecordType::ArraySingleObject:
    case NrbfRecordType::ArraySingleString:
        return ReadArray(type, at, out);
    default:
        return Fail(at, "record type %u (%s) is not an object", type, RecordName(type));
    }
}

// Reads id, name and member count, then the names, the types if the record has them, and for
// non-system classes the library id. On failure the half-filled class stays in the graph until
// Read clears it.
bool Parser::ReadClassInfo(uint8_t type, size_t at, int32_t& objectId, const NrbfClassInfo*& result) {
    auto record = static_cast<NrbfRecordType>(type);
    bool system = record == NrbfRecordType::SystemClassWithMembers ||
                  record == NrbfRecordType::SystemClassWithMembersAndTypes;
    bool typed = record == NrbfRecordType::SystemClassWithMembersAndTypes ||
                 record == NrbfRecordType::ClassWithMembersAndTypes;
    std::string_view name;
    int32_t count;
    if (!I32(objectId, RecordName(type)) || !TextView(name, "class name") || !I32(count, "member count"))
        return false;
    const int nameLength = static_cast<int>(name.size());
    // Every member costs at least one byte of name, so a larger count cannot be real.
    if (count < 0 || static_cast<size_t>(count) > Left())
        return Fail(at, "class \"%.*s\" declares %d members, which do not fit the %zu bytes left", nameLength,
                    name.data(), count, Left());
    NrbfClassInfo* info = _g.NewClass(name, static_cast<size_t>(count));
    info->hasMemberTypes = typed;
    for (auto& member : info->memberNames)
        if (!TextView(member, "member name")) return false;
    if (typed) {
        // One check covers a byte per member, so the loop below may read _data directly.
        if (!Need(static_cast<size_t>(count), "member types")) return false;
        for (auto& t : info->memberTypes) {
            uint8_t b = _data[_pos++];
            if (b > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray))
                return Fail(_pos - 1, "unknown binary type %u in class \"%.*s\"", b, nameLength, name.data());
            t.binaryType = static_cast<NrbfBinaryType>(b);
        }
        // A second pass, because the stream gives the type bytes of all members first and only
        // then the details, in the same order. For types Primitive, String, Class the details are
        // one primitive byte, nothing, then a name and a library id.
        for (auto& t : info->memberTypes)
            if (!ReadMemberType(t.binaryType, t)) return false;
    } else {
        for (size_t i = 0; i < info->memberNames.size(); ++i) {
            NrbfMemberType& t = info->memberTypes[i];
            // The stream does not say how these members are written. The guess decides whether a
            // bare primitive or a record is read next, so a wrong one puts the rest of the stream
            // out of step.
            t = NrbfReader::UntypedMemberType(name, info->memberNames[i], _hints);
            t.className = _g.Text(t.className); // a hint's text need not outlive the graph
        }
    }
    if (!system) {
        size_t libAt = _pos;
        if (!I32(info->libraryId, "library id")) return false;
        // Unlike libraries named in member types, the class's own one has to be defined by now.
        if (!_g.libraries.Find(info->libraryId))
            return Fail(libAt, "class \"%.*s\" names library id %d that is not defined", nameLength,
                        name.data(), info->libraryId);
    }
    result = info;
    return true;
}

// The additional information that follows a binary type.
bool Parser::ReadMemberType(NrbfBinaryType type, NrbfMemberType& out) {
    out.binaryType = type;
    size_t at = _pos;
    switch (type) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray: {
        uint8_t p;
        if (!U8(p, "primitive type")) return false;
        out.primitive = static_cast<NrbfPrimitiveType>(p);
        // Refuses String, Null and unknown values here, so later reads of this type can rely on a
        // value primitive.
        if (!NrbfIsValuePrimitive(out.primitive)) return Fail(at, "primitive type %u is not valid here", p);
        return true;
    }
    case NrbfBinaryType::SystemClass:
        return TextView(out.className, "class name");
    case NrbfBinaryType::Class:
        if (!TextView(out.className, "class name") || !I32(out.libraryId, "library id")) return false;
        // Not looked up yet, since its definition may still follow; ResolveReferences does that.
        _memberLibraries.push_back({out.libraryId, static_cast<uint32_t>(at)});
        return true;
    // The other types, such as Object and String, carry nothing further.
    default:
        return true;
    }
}

// Fills one object of class `info` in member order. The object is registered before its members,
// so _ids keeps stream order even with nested objects.
bool Parser::ReadMembers(const NrbfClassInfo* info, int32_t objectId, size_t at, bool nested,
                         NrbfValue& out) {
    // `obj` stays valid while nested reads add more objects, because chunks never move what they
    // hold.
    NrbfObject* obj = _g.NewObject(info, objectId);
    obj->offset = static_cast<uint32_t>(at);
    obj->inlineValue = nested;
    out = NrbfValue::Object(obj);
    if (!Register(objectId, out, at) || !Enter(at)) return false;
    // Has to come before the members: nested objects add their own entries meanwhile, and the list
    // must stay in step with the object indexes.
    _objectReferences.push_back(0); // at obj->index: objects come in order
    bool references = false;
    for (size_t i = 0; i < obj->members.size(); ++i) {
        if (!ReadValue(info->memberTypes[i], obj->members[i])) return false;
        references |= obj->members[i].kind() == NrbfValue::Kind::Reference;
    }
    // Written by index, as the list may have grown and moved since. It tells of direct members
    // only; nested objects have their own entry.
    _objectReferences[obj->index] = references;
    Leave();
    return true;
}

// Both forms lead to the same end: lengths and element type are read first, then the array is
// registered and ReadElements fills it with `count` values.
bool Parser::ReadArray(uint8_t type, size_t at, NrbfValue& out) {
    auto record = static_cast<NrbfRecordType>(type);
    int32_t id;
    if (!I32(id, RecordName(type))) return false;
    NrbfArray* array = nullptr;
    uint64_t count = 0;
    if (record == NrbfRecordType::BinaryArray) {
        uint8_t shape;
        int32_t rank;
        if (!U8(shape, "array type") || !I32(rank, "array rank")) return false;
        if (shape > static_cast<uint8_t>(NrbfArrayType::RectangularOffset))
            return Fail(at, "unknown array type %u", shape);
        // Every dimension has a length of four bytes, so a rank that needs more than what is left
        // is refused before any list is made for it.
        if (rank < 1 || rank > 32 || static_cast<size_t>(rank) * 4 > Left())
            return Fail(at, "array rank %d is not valid here", rank);
        // Made without elements: their number is known only after the lengths, and ReadElements
        // checks it before taking memory.
        array = _g.NewArray(id, 0, static_cast<size_t>(rank));
        array->arrayType = static_cast<NrbfArrayType>(shape);
        count = 1;
        for (auto& length : array->lengths) {
            if (!I32(length, "array length")) return false;
            if (length < 0) return Fail(at, "negative array length %d", length);
            // Lengths 3 and 4 give 12. Testing after each factor keeps both operands below 2^31,
            // so the 64-bit product cannot overflow however many dimensions follow.
            count *= static_cast<uint64_t>(length);
            if (count > 0x7FFFFFFFu) return Fail(at, "array of more than 2^31 elements");
        }
        bool offsets = array->arrayType == NrbfArrayType::SingleOffset ||
                       array->arrayType == NrbfArrayType::JaggedOffset ||
                       array->arrayType == NrbfArrayType::RectangularOffset;
        if (offsets) {
            // Stays an empty span for the other shapes. The bounds are kept for the consumer and
            // do not change the element count.
            array->lowerBounds = _g.Make<int32_t>(static_cast<size_t>(rank));
            for (auto& bound : array->lowerBounds)
                if (!I32(bound, "array lower bound")) return false;
        }
        uint8_t b;
        if (!U8(b, "element type")) return false;
        if (b > static_cast<uint8_t>(NrbfBinaryType::PrimitiveArray))
            return Fail(_pos - 1, "unknown binary type %u", b);
        if (!ReadMemberType(static_cast<NrbfBinaryType>(b), array->elementType)) return false;
    } else {
        int32_t length;
        if (!I32(length, "array length")) return false;
        if (length < 0) return Fail(at, "negative array length %d", length);
        array = _g.NewArray(id, 0);
        array->lengths[0] = length;
        count = static_cast<uint64_t>(length);
        if (record == NrbfRecordType::ArraySinglePrimitive) {
            uint8_t p;
            if (!U8(p, "primitive type")) return false;
            array->elementType = NrbfMemberType::Primitive(static_cast<NrbfPrimitiveType>(p));
            // Also settles that ReadElements gets a type whose values it can read.
            if (!NrbfIsValuePrimitive(array->elementType.primitive))
                return Fail(_pos - 1, "primitive type %u is not valid in an array", p);
        } else {
            array->elementType =
                NrbfMemberType::Of(record == NrbfRecordType::ArraySingleString ? NrbfBinaryType::String
                                                                               : NrbfBinaryType::Object);
        }
    }
    array->offset = static_cast<uint32_t>(at);
    array->record = record;
    out = NrbfValue::Array(array);
    // Registered before the elements, which may register ids of their own; Enter is matched by the
    // Leave below.
    if (!Register(array->id, out, at) || !Enter(at)) return false;
    if (!ReadElements(*array, count, at)) return false;
    Leave();
    return true;
}

bool Parser::ReadElements(NrbfArray& array, uint64_t count, size_t at) {
    const NrbfMemberType& type = array.elementType;
    if (type.binaryType == NrbfBinaryType::Primitive) {
        // Char and Decimal have size 0 in the table but take at least one byte each, and the 1
        // also avoids dividing by zero.
        size_t size = std::max<size_t>(NrbfPrimitiveSize(type.primitive), 1);
        // Dividing rather than multiplying avoids overflow: with 39 bytes left, 39 / 4 is 9, so
        // ten Int32 values are refused before memory is taken.
        if (count > Left() / size)
            return Fail(at, "array of %llu %s values does not fit the %zu bytes left",
                        static_cast<unsigned long long>(count), NrbfPrimitiveName(type.primitive), Left());
        array.elements = _g.Make<NrbfValue>(count);
        for (auto& e : array.elements)
            if (!ReadPrimitive(type.primitive, e)) return false;
        return true;
    }
    if (count > _elementBudget)
        return Fail(at, "array length %llu is too large for a %zu-byte stream",
                    static_cast<unsigned long long>(count), _size);
    // Taken off for good, so many arrays together cannot claim more than one array could alone.
    _elementBudget -= count;
    // All null to begin with: a run of nulls only moves on.
    array.elements = _g.Make<NrbfValue>(count);
    size_t filled = 0;
    while (filled < count) {
        size_t elemAt = _pos;
        if (!Need(1, "array element")) return false;
        // Only looked at, not consumed: ReadValue wants to read the type byte itself. Null runs
        // are handled here because only an array can hold several values in one record.
        auto record = static_cast<NrbfRecordType>(_data[_pos]);
        if (record == NrbfRecordType::ObjectNullMultiple256 || record == NrbfRecordType::ObjectNullMultiple) {
            ++_pos;
            uint32_t nulls;
            if (record == NrbfRecordType::ObjectNullMultiple256) {
                uint8_t n;
                if (!U8(n, "null count")) return false;
                nulls = n;
            } else {
                int32_t n;
                if (!I32(n, "null count")) return false;
                // A negative count becomes 0 and is refused just below together with a real 0.
                nulls = n < 0 ? 0 : static_cast<uint32_t>(n);
            }
            if (nulls == 0 || nulls > count - filled)
                return Fail(elemAt, "a run of %u nulls does not fit the %llu array elements left", nulls,
                            static_cast<unsigned long long>(count - filled));
            // The run may end exactly at the end: with 5 elements and 2 filled, a run of 3
            // finishes the array and one of 4 is an error.
            filled += nulls;
            continue;
        }
        if (!ReadValue(type, array.elements[filled])) return false;
        ++filled;
    }
    return true;
}

// Only a Primitive is stored bare, without a record byte. A PrimitiveArray is an array record like
// others and takes the second path.
bool Parser::ReadValue(const NrbfMemberType& type, NrbfValue& out) {
    if (type.binaryType == NrbfBinaryType::Primitive) return ReadPrimitive(type.primitive, out);
    return ReadRecordValue(out);
}

// A member or element written as a record: null, a reference, a primitive with its type,
// or a nested string, object or array. Libraries may come first.
bool Parser::ReadRecordValue(NrbfValue& out) {
    // Goes round again only after a library, which defines a name but supplies no value.
    for (;;) {
        size_t at = _pos;
        uint8_t type;
        if (!U8(type, "member record")) return false;
        switch (static_cast<NrbfRecordType>(type)) {
        case NrbfRecordType::BinaryLibrary:
            if (!ReadLibrary(at)) return false;
            continue;
        case NrbfRecordType::ObjectNull:
            out = NrbfValue::Null();
            return true;
        case NrbfRecordType::MemberReference: {
            int32_t id;
            if (!I32(id, "MemberReference")) return false;
            // A placeholder holding the id and where it was used, since the target may come later
            // in the stream.
            out = NrbfValue::Reference(id, static_cast<uint32_t>(at));
            return true;
        }
        case NrbfRecordType::MemberPrimitiveTyped: {
            uint8_t p;
            if (!U8(p, "primitive type")) return false;
            if (!NrbfIsValuePrimitive(static_cast<NrbfPrimitiveType>(p)))
                return Fail(at + 1, "primitive type %u is not valid in MemberPrimitiveTyped", p);
            return ReadPrimitive(static_cast<NrbfPrimitiveType>(p), out);
        }
        case NrbfRecordType::ObjectNullMultiple:
        case NrbfRecordType::ObjectNullMultiple256:
            return Fail(at, "a run of nulls outside an array");
        default:
            // Nested is true because the record stands in place of the value instead of being
            // referenced.
            if (IsObjectRecord(static_cast<NrbfRecordType>(type)))
                return ReadObjectRecord(type, at, true, out);
            return Fail(at, "unexpected record type %u (%s) where a value belongs", type, RecordName(type));
        }
    }
}

bool Parser::ReadPrimitive(NrbfPrimitiveType type, NrbfValue& out) {
    // The types a table's records are made of, before the general path below.
    if (Left() >= 4) {
        switch (type) {
        case NrbfPrimitiveType::Int32:
            out = NrbfValue::Int32(static_cast<int32_t>(static_cast<uint32_t>(RawLE(4))));
            return true;
        case NrbfPrimitiveType::UInt32:
            out = NrbfValue::UInt32(static_cast<uint32_t>(RawLE(4)));
            return true;
        case NrbfPrimitiveType::Single:
            // Held as a double, which represents each float value exactly.
            out = NrbfValue::Floating(type, std::bit_cast<float>(static_cast<uint32_t>(RawLE(4))));
            return true;
        // With fewer than four bytes left a Boolean is read by the general path below, which asks
        // for just its one byte.
        case NrbfPrimitiveType::Boolean:
            out = NrbfValue::Bool(_data[_pos++] != 0);
            return true;
        default:
            break;
        }
    }
    size_t at = _pos;
    switch (type) {
    case NrbfPrimitiveType::Char: {
        uint8_t b0;
        if (!U8(b0, "Char")) return false;
        // The lead byte tells how many bytes follow; 9 marks a byte that cannot start a character.
        size_t extra = b0 < 0x80             ? 0
                       : (b0 & 0xE0) == 0xC0 ? 1
                       : (b0 & 0xF0) == 0xE0 ? 2
                       : (b0 & 0xF8) == 0xF0 ? 3
                                             : 9;
        if (extra == 9) return Fail(at, "bad UTF-8 lead byte 0x%02x in a Char", b0);
        if (!Need(extra, "Char")) return false;
        // The mask drops the length bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes. C3 A9
        // gives 3, then (3 << 6) | 0x29, which is 0xE9. A single byte keeps all its bits and needs
        // no mask.
        uint32_t cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
        for (size_t i = 0; i < extra; ++i) {
            uint8_t b = _data[_pos++];
            if ((b & 0xC0) != 0x80) return Fail(at, "bad UTF-8 continuation in a Char");
            cp = (cp << 6) | (b & 0x3F);
        }
        out = NrbfValue::Unsigned(type, cp);
        return true;
    }
    case NrbfPrimitiveType::Decimal: {
        std::string_view text;
        if (!TextView(text, "Decimal")) return false;
        // Gets a string part of its own with id 0. It is not registered, so no reference can lead
        // to it.
        out = NrbfValue::Decimal(_g.NewStringView(text));
        return true;
    }
    default:
        break;
    }
    // The fixed-size types: little-endian bits of NrbfPrimitiveSize bytes.
    size_t n = NrbfPrimitiveSize(type);
    // Size 0 here means no value type at all, since Char and Decimal have returned above.
    if (n == 0) return Fail(at, "primitive type %u is not a value type", static_cast<unsigned>(type));
    if (!Need(n, NrbfPrimitiveName(type))) return false;
    uint64_t raw = RawLE(n);
    if (type == NrbfPrimitiveType::Boolean) {
        out = NrbfValue::Bool(raw != 0);
    } else if (type == NrbfPrimitiveType::Double) {
        out = NrbfValue::Floating(type, std::bit_cast<double>(raw));
    } else if (type == NrbfPrimitiveType::Single) {
        out = NrbfValue::Floating(type, std::bit_cast<float>(static_cast<uint32_t>(raw)));
    } else if (NrbfIsSignedPrimitive(type)) {
        // Sign-extend from n bytes.
        int shift = static_cast<int>(64 - 8 * n);
        // Moves the value's top bit up to bit 63 and shifts back, copying the sign down. For an
        // Int16, FE FF reads as 0xFFFE, is shifted by 48 and comes out as -2; eight-byte types
        // need no shift.
        out = NrbfValue::Signed(type, shift == 0 ? static_cast<int64_t>(raw)
                                                 : static_cast<int64_t>(raw << shift) >> shift);
    } else {
        // Holds the bits unchanged; for a DateTime that is the whole 64-bit field, not taken apart
        // here.
        out = NrbfValue::Unsigned(type, raw);
    }
    return true;
}

bool Parser::Resolve(NrbfValue& v) {
    if (v.kind() != NrbfValue::Kind::Reference) return true;
    const NrbfValue* target = Lookup(v.referenceId());
    if (!target)
        return Fail(v.referenceOffset(), "reference to object id %d that never comes", v.referenceId());
    // One step is enough: registered values are strings, objects or arrays, never references
    // themselves.
    v = *target;
    return true;
}

// Covers values stored in objects and arrays; Run looks up the root itself. Objects without a
// marked reference are skipped, which spares a walk through their members.
bool Parser::ResolveReferences() {
    for (auto& obj : _g.objects)
        if (_objectReferences[obj.index])
            for (auto& m : obj.members)
                if (!Resolve(m)) return false;
    for (auto& arr : _g.arrays)
        for (auto& e : arr.elements)
            if (!Resolve(e)) return false;
    for (auto [id, at] : _memberLibraries)
        if (!_g.libraries.Find(id))
            return Fail(at, "member type names library id %d that is not defined", id);
    return true;
}

// Walks the graph from the root without recursion: refuses cycles and chains of links
// deeper than kMaxDepth, so that every consumer may walk it recursively.
bool Parser::CheckTree() {
    // White is not met yet, Grey is open on the current path, Black is finished with its height
    // known.
    enum : uint8_t { White, Grey, Black };
    struct Mark {
        uint8_t state = White;
        uint8_t height = 0;
    };
    InlineList<Mark, 256> marks;
    marks.assign(_g.objects.size() + _g.arrays.size(), Mark{});
    auto mark = [&](const NrbfObject* o, const NrbfArray* a) -> Mark& {
        // Objects take the first slots and arrays follow: with 10 objects, the array of index 2
        // has slot 12.
        return o ? marks[o->index] : marks[_g.objects.size() + a->index];
    };
    // One open part: exactly one of obj and arr is set, `next` is the link to look at next, and
    // `height` is the greatest height among the finished children.
    struct Frame {
        const NrbfObject* obj;
        const NrbfArray* arr;
        size_t next;
        int height;
    };
    // Chains made of references can be longer than the nesting Enter allowed; the list then grows
    // on the heap, and the height check refuses them as they are finished.
    InlineList<Frame, NrbfReader::kMaxDepth + 2> stack;
    auto push = [&](const NrbfValue& v) {
        // A root that is a string leaves the stack empty, so the walk ends at once with success.
        if (!v.object() && !v.array()) return;
        mark(v.object(), v.array()).state = Grey;
        stack.push_back({v.object(), v.array(), 0, 0});
    };
    // A small object without links (an enum) is finished where it is met, without a frame.
    auto leaf = [](const NrbfObject* o) {
        // Arrays arrive here as a null object and always get a frame.
        if (!o || o->members.size() > 2) return false;
        for (const NrbfValue& m : o->members)
            if (m.object() || m.array()) return false;
        return true;
    };
    push(_g.root);
    while (!stack.empty()) {
        Frame& f = stack.back();
        const std::span<const NrbfValue> links =
            f.obj ? std::span<const NrbfValue>(f.obj->members) : std::span<const NrbfValue>(f.arr->elements);
        bool pushed = false;
        while (f.next < links.size() && !pushed) {
            // Moves `next` on before any push, so that when the child is finished the walk resumes
            // at the following link.
            const NrbfValue& v = links[f.next++];
            const NrbfObject* o = v.object();
            const NrbfArray* a = v.array();
            if (!o && !a) continue;
            Mark& m = mark(o, a);
            // Grey parts are exactly those on the stack, so this link leads back to an ancestor or
            // to the part itself.
            if (m.state == Grey)
                return Fail(o ? o->offset : a->offset, "reference cycle through object id %d",
                            o ? o->id : a->id);
            if (m.state == White && leaf(o)) m = {Black, 1};
            if (m.state == Black) {
                // A finished part is not walked again, only its height counts. Without this, parts
                // shared at many levels would be walked once per path, which can double with every
                // level.
                f.height = std::max<int>(f.height, m.height);
                continue;
            }
            push(v); // f is not used again before the next round
            pushed = true;
        }
        if (pushed) continue;
        // A part without links has height 1; in a chain a, b, c the heights are 3, 2 and 1. It is
        // a copy because `f` is gone after the pop below.
        int height = f.height + 1;
        if (height > NrbfReader::kMaxDepth)
            return Fail(f.obj ? f.obj->offset : f.arr->offset, "object graph nested deeper than %d levels",
                        NrbfReader::kMaxDepth);
        Mark& m = mark(f.obj, f.arr);
        m.state = Black;
        m.height = static_cast<uint8_t>(height);
        stack.pop_back();
        // Hands the height up, as the parent saw this child only as White and has not counted it
        // yet.
        if (!stack.empty()) stack.back().height = std::max(stack.back().height, height);
    }
    return true;
}

} // namespace

// Decides how a member without a declared type is read. Hints go first and so can override the
// built-in rules; what no rule knows is Object, meaning that a record follows.
NrbfMemberType NrbfReader::UntypedMemberType(std::string_view className, std::string_view member,
                                             const NrbfTypeHints* hints) {
    if (hints)
        if (auto t = hints->MemberType(className, member)) return *t;
    if (member == "value__") return NrbfMemberType::Primitive(NrbfPrimitiveType::Int32); // an enum
    constexpr std::string_view kDictionary = "System.Collections.Generic.Dictionary`2";
    constexpr std::string_view kPair = "System.Collections.Generic.KeyValuePair`2";
    // Compares only the start, since the name goes on with its generic arguments in brackets.
    if (className.substr(0, kDictionary.size()) == kDictionary &&
        (member == "Version" || member == "HashSize"))
        return NrbfMemberType::Primitive(NrbfPrimitiveType::Int32);
    if (className.substr(0, kPair.size()) == kPair && (member == "key" || member == "value")) {
        std::string_view args[2];
        // For a pair of System.Int32 and System.String, "key" takes the first argument and becomes
        // a bare Int32; "value" finds no primitive and falls through to Object.
        if (NrbfGenericArguments(className, args) == 2) {
            NrbfPrimitiveType p = NrbfPrimitiveByName(args[member == "key" ? 0 : 1]);
            if (p != NrbfPrimitiveType::None) return NrbfMemberType::Primitive(p);
        }
    }
    return NrbfMemberType::Of(NrbfBinaryType::Object);
}

// `out` loses its former content whatever the result. `bytes` must not point into it, since it is
// cleared before the copy is made; afterwards the caller may free them.
bool NrbfReader::Read(std::span<const uint8_t> bytes, std::string_view assetName, NrbfGraph& out,
                      const NrbfTypeHints* hints) {
    out.Clear();
    // Names and strings point into the graph's own copy of the bytes, which shares the first
    // block of the graph's memory with its parts.
    out.KeepSource(bytes, Parser::PartBytes(bytes.size()));
    // Given out.source rather than `bytes`, so that the views the parser stores last as long as
    // the graph.
    Parser parser(out.source, assetName, out, hints);
    if (parser.Run()) return true;
    // Removes the parts made before the error, so a caller never sees a graph with unresolved
    // placeholders.
    out.Clear();
    return false;
}
