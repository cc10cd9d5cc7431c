/*
 * Turns a schema and its records into the object graph of a serialized dictionary, and from there
 * into bytes. Write runs Build on a graph of its own and hands the result to NrbfWriter; Build
 * first describes the classes and then makes the objects that refer to them. One mapping from
 * field type to member type serves both Build and the hints that TableSchemaHints gives to a
 * reader, which keeps the two directions in step. The prime helpers work out the bucket count
 * stored with the dictionary.
 */
#include "Platform/Serialization/TableBuilder.h"

#include "Platform/Serialization/NrbfWriter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

// Keeps what follows the last dot, so "Config.Hero" gives "Hero"; a class name without a dot comes
// back whole.
std::string TableSchema::shortName() const {
    size_t dot = recordClass.rfind('.');
    return dot == std::string::npos ? recordClass : recordClass.substr(dot + 1);
}

// A linear search by exact name. The result points into `fields` and holds only while that
// container is left unchanged; TableCsv::Compile turns such a pointer back into an index.
const TableField* TableSchema::Field(const std::string& name) const {
    for (auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// `enumClass` matters only for an enum. The library id 0 given there is provisional: Build
// overwrites it with the id its graph gave the game's library.
NrbfMemberType TableFieldMemberType(TableFieldType type, std::string_view enumClass) {
    switch (type) {
    case TableFieldType::Bool:
        return NrbfMemberType::Primitive(NrbfPrimitiveType::Boolean);
    case TableFieldType::Int32:
        return NrbfMemberType::Primitive(NrbfPrimitiveType::Int32);
    case TableFieldType::UInt32:
        return NrbfMemberType::Primitive(NrbfPrimitiveType::UInt32);
    case TableFieldType::Int64:
        return NrbfMemberType::Primitive(NrbfPrimitiveType::Int64);
    case TableFieldType::Single:
        return NrbfMemberType::Primitive(NrbfPrimitiveType::Single);
    case TableFieldType::Double:
        return NrbfMemberType::Primitive(NrbfPrimitiveType::Double);
    case TableFieldType::String:
        return NrbfMemberType::Of(NrbfBinaryType::String);
    case TableFieldType::Enum:
        return NrbfMemberType::Class(enumClass, 0);
    }
    return NrbfMemberType::Of(NrbfBinaryType::Object);
}

// No value means no hint: the class is not the schema's record class, or the schema has no such
// member.
std::optional<NrbfMemberType> TableSchemaHints::MemberType(std::string_view className,
                                                           std::string_view member) const {
    if (className != _schema.recordClass) return std::nullopt;
    for (auto& f : _schema.fields)
        if (f.name == member) return TableFieldMemberType(f.type, f.enumClass);
    return std::nullopt;
}

namespace {
// The primes a Dictionary sizes its buckets with.
constexpr int32_t kPrimes[] = {
    3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
    107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
    919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
    7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
    52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
    389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
    2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// Trial division by odd numbers up to and including the square root: for 25 the step d = 5 still
// runs and finds the divisor. Squaring in 64 bits cannot overflow for the candidates GetPrime
// passes.
bool IsPrime(int64_t n) {
    if ((n & 1) == 0) return n == 2;
    for (int64_t d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}

// Gives the first listed prime not below `min`: 14 gives 17, and 17 gives itself. Past the end of
// the list it tries odd numbers and passes over a prime whose predecessor is a multiple of 101, so
// that result need not be the nearest prime.
int32_t GetPrime(int64_t min) {
    for (int32_t p : kPrimes)
        if (p >= min) return p;
    for (int64_t i = min | 1; i < INT32_MAX; i += 2)
        if (IsPrime(i) && (i - 1) % 101 != 0) return static_cast<int32_t>(i);
    return static_cast<int32_t>(min);
}

std::string Qualified(const std::string& type, const char* assembly) {
    return type + ", " + assembly;
}

// The limits are 64-bit so that one check serves both signed and unsigned 32-bit fields. Use `out`
// only when this returns true.
bool FitsInt(const TableValue& v, int64_t lo, int64_t hi, int64_t& out) {
    return v.ToInt64(out) && out >= lo && out <= hi;
}
} // namespace

// Follows the growth step by step because the result depends on the path: 10 entries go from 3 to
// GetPrime(6) = 7 and then to GetPrime(14) = 17, although 11 is the nearest listed prime. Without
// entries the size is 0.
int32_t TableBuilder::DictionaryHashSize(int32_t count) {
    if (count <= 0) return 0;
    int32_t size = GetPrime(0);
    // The entries grow to the next prime after doubling whenever they are full.
    while (size < count)
        size = GetPrime(2 * static_cast<int64_t>(size));
    return size;
}

// On false the graph is left half built and must not be written. Keys are taken as given, without
// a check for duplicates; TableCsv::Compile does that for its records. The record count must fit
// an Int32.
bool TableBuilder::Build(const TableSchema& schema, const std::vector<TableRecord>& records, NrbfGraph& g,
                         std::string& error) {
    g.Clear();
    const int32_t game = g.Library(TableAssemblies::kGame);
    const std::string record = Qualified(schema.recordClass, TableAssemblies::kGame);
    const std::string uint32 = Qualified("System.UInt32", TableAssemblies::kSystem);
    // Each type argument has its own brackets because its qualified name contains a comma:
    // "[[System.UInt32, ...],[Config.Hero, ...]]".
    const std::string args = "[[" + uint32 + "],[" + record + "]]";
    const std::string pairName = "System.Collections.Generic.KeyValuePair`2" + args;
    const bool empty = records.empty();

    // Names are copied into the graph (Text): it outlives the schema's strings here.
    NrbfClassInfo* container = g.NewClass(g.Text(schema.containerClass()), 1);
    container->libraryId = game;
    container->memberNames[0] = "m_Datas";
    container->memberTypes[0] =
        NrbfMemberType::SystemClass(g.Text("System.Collections.Generic.Dictionary`2" + args));

    // An empty dictionary has no KeyValuePairs member at all, rather than a null one. The class
    // name is the very text the container declares for m_Datas, so the two cannot differ.
    NrbfClassInfo* dict = g.NewClass(container->memberTypes[0].className, empty ? 3 : 4);
    const std::string_view dictMembers[] = {"Version", "Comparer", "HashSize", "KeyValuePairs"};
    std::copy_n(dictMembers, dict->memberNames.size(), dict->memberNames.begin());
    dict->memberTypes[0] = NrbfMemberType::Primitive(NrbfPrimitiveType::Int32);
    dict->memberTypes[1] = NrbfMemberType::SystemClass(
        g.Text("System.Collections.Generic.GenericEqualityComparer`1[[" + uint32 + "]]"));
    dict->memberTypes[2] = NrbfMemberType::Primitive(NrbfPrimitiveType::Int32);
    if (!empty) dict->memberTypes[3] = NrbfMemberType::SystemClass(g.Text(pairName + "[]"));

    NrbfClassInfo* comparer = g.NewClass(dict->memberTypes[1].className, 0);

    const std::string_view recordClass = g.Text(schema.recordClass);
    NrbfClassInfo* pair = g.NewClass(g.Text(pairName), 2);
    pair->memberNames[0] = "key";
    pair->memberNames[1] = "value";
    pair->memberTypes[0] = NrbfMemberType::Primitive(NrbfPrimitiveType::UInt32);
    pair->memberTypes[1] = NrbfMemberType::Class(recordClass, game);

    NrbfClassInfo* rec = g.NewClass(recordClass, schema.fields.size());
    rec->libraryId = game;
    std::unordered_map<std::string, NrbfClassInfo*> enums;
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        const TableField& f = schema.fields[i];
        rec->memberNames[i] = g.Text(f.name);
        // `type` refers to the element stored in the class, not to a temporary, so the changes
        // made below for an enum land in the record's class.
        NrbfMemberType& type = rec->memberTypes[i] = TableFieldMemberType(f.type, f.enumClass);
        if (f.type != TableFieldType::Enum) continue;
        type.libraryId = game; // enums live in the game's library, next to the record
        // The map yields null on the first use of an enum class, and the new class is stored
        // through the reference. Two fields of the same enum thus share one class description.
        NrbfClassInfo*& e = enums[f.enumClass];
        if (!e) {
            e = g.NewClass(g.Text(f.enumClass), 1);
            e->libraryId = game;
            e->memberNames[0] = "value__";
            e->memberTypes[0] = NrbfMemberType::Primitive(NrbfPrimitiveType::Int32);
        }
        // The type was made from the schema's own text; this swaps in the name held by the graph.
        type.className = e->name;
    }

    NrbfObject* root = g.NewObject(container);
    NrbfObject* dictionary = g.NewObject(dict);
    root->members[0] = NrbfValue::Object(dictionary);
    const auto count = static_cast<int32_t>(records.size());
    dictionary->members[0] = NrbfValue::Int32(count); // one version step per addition
    dictionary->members[1] = NrbfValue::Object(g.NewObject(comparer));
    dictionary->members[2] = NrbfValue::Int32(DictionaryHashSize(count));
    g.root = NrbfValue::Object(root);
    // This must come before the array is made: with three members the dictionary has no members[3]
    // to put it in.
    if (empty) return true;

    NrbfArray* array = g.NewArray(0, records.size());
    array->record = NrbfRecordType::BinaryArray;
    array->arrayType = NrbfArrayType::Single;
    // The declared length and the number of elements allocated above both come from records.size()
    // and must stay equal.
    array->lengths[0] = count;
    array->elementType = NrbfMemberType::SystemClass(pair->name);
    dictionary->members[3] = NrbfValue::Array(array);

    // Equal texts share one string object across all records and fields of the table.
    std::unordered_map<std::string, const NrbfString*> strings;
    for (size_t r = 0; r < records.size(); ++r) {
        const TableRecord& in = records[r];
        NrbfObject* obj = g.NewObject(rec);
        // Runs in schema order, the order in which the members of `rec` were named, so index f
        // means the same field in both. The order of values inside the input record does not
        // matter.
        for (size_t f = 0; f < schema.fields.size(); ++f) {
            const TableField& field = schema.fields[f];
            const TableValue* v = in.Field(field.name);
            // Always returns false so that a failed check can set the message and leave in one
            // statement. Records are counted from 1 in the message.
            auto bad = [&](const char* what) {
                error = "record " + std::to_string(r + 1) + " (key " + std::to_string(in.key) +
                        "): field \"" + field.name + "\" " + what;
                return false;
            };
            if (!v) return bad("is missing");
            int64_t n;
            NrbfValue& out = obj->members[f];
            switch (field.type) {
            case TableFieldType::Bool:
                if (v->kind() != TableValue::Kind::Bool) return bad("is not a boolean");
                out = NrbfValue::Bool(v->AsBool());
                break;
            case TableFieldType::Int32:
                // The range is checked before the cast, which would otherwise change the number
                // silently: 3000000000 is refused here but fits a UInt32 field.
                if (!FitsInt(*v, INT32_MIN, INT32_MAX, n)) return bad("is not a 32-bit signed integer");
                out = NrbfValue::Int32(static_cast<int32_t>(n));
                break;
            case TableFieldType::UInt32:
                if (!FitsInt(*v, 0, UINT32_MAX, n)) return bad("is not a 32-bit unsigned integer");
                out = NrbfValue::UInt32(static_cast<uint32_t>(n));
                break;
            case TableFieldType::Int64:
                if (!v->ToInt64(n)) return bad("is not a 64-bit signed integer");
                out = NrbfValue::Signed(NrbfPrimitiveType::Int64, n);
                break;
            case TableFieldType::Single:
            case TableFieldType::Double: {
                if (!v->IsNumber()) return bad("is not a number");
                // Integers are accepted for floating fields too. The last branch relies on
                // IsNumber having ruled out the other kinds; integers beyond 2^53 may be rounded
                // by the conversion.
                double d = v->kind() == TableValue::Kind::Double ? v->AsDouble()
                           : v->kind() == TableValue::Kind::Int  ? static_cast<double>(v->AsInt())
                                                                 : static_cast<double>(v->AsUInt());
                out = NrbfValue::Floating(field.type == TableFieldType::Single ? NrbfPrimitiveType::Single
                                                                               : NrbfPrimitiveType::Double,
                                          d);
                break;
            }
            case TableFieldType::String: {
                // A null leaves the member as NewObject made it, and no string object is created.
                if (v->IsNull()) break;
                if (v->kind() != TableValue::Kind::String) return bad("is not a string");
                const NrbfString*& s = strings[v->AsString()];
                if (!s) s = g.NewString(v->AsString());
                out = NrbfValue::String(s);
                break;
            }
            case TableFieldType::Enum: {
                if (!FitsInt(*v, INT32_MIN, INT32_MAX, n)) return bad("is not an enum value");
                // The class is certain to be in the map, since the pass over the schema added one
                // for every enum field. The number is checked for its range only, not against the
                // enum's listed values.
                NrbfObject* e = g.NewObject(enums[field.enumClass]);
                e->inlineValue = true;
                e->members[0] = NrbfValue::Int32(static_cast<int32_t>(n));
                out = NrbfValue::Object(e);
                break;
            }
            }
        }
        // The pair is a struct, so it is marked inline like the enums, while the record it holds
        // is an ordinary object. The key comes from the record's `key`, not from a field.
        NrbfObject* kv = g.NewObject(pair);
        kv->inlineValue = true;
        kv->members[0] = NrbfValue::UInt32(in.key);
        kv->members[1] = NrbfValue::Object(obj);
        array->elements[r] = NrbfValue::Object(kv);
    }
    return true;
}

// An empty result means failure, with the reason in `error`; the graph lives only for this call.
std::vector<uint8_t> TableBuilder::Write(const TableSchema& schema, const std::vector<TableRecord>& records,
                                         std::string& error) {
    NrbfGraph graph;
    if (!Build(schema, records, graph, error)) return {};
    return NrbfWriter::Write(graph);
}
