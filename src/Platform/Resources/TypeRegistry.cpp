// The registered component and record types, looked up by data-file name, by C++ type and
// for live components (cloning), and the generic field reading and copying over them.
#include "Platform/Resources/TypeRegistry.h"

#include <deque>
#include <unordered_map>

namespace {
// cppType is the typeid name this entry is filed under in byCppType, kept so that Add can drop the
// old key when the name is registered again with another class.
struct Entry {
    TypeInfo info;
    std::string cppType;
};
struct Registry {
    std::deque<Entry> entries; // stable addresses: callers keep TypeInfo&
    std::unordered_map<std::string, Entry*> byName;
    std::unordered_map<std::string, Entry*> byCppType;
};
Registry& Get() {
    static Registry r;
    return r;
}
} // namespace

// Scans in registration order and the first match wins, so when a name is added twice ReadFields
// reaches only the earlier field, while CopyFields runs both.
const TypeInfo::Field* TypeInfo::FindField(std::string_view fieldName) const {
    for (const Field& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Goes on after a bad member so that one pass logs them all. Members read before or after the bad
// one stay applied, and fields that `node` doesn't mention keep their current values.
bool TypeInfo::ReadFields(void* object, const FieldNode& node) const {
    if (!node.IsObject()) {
        node.Error("expected an object of fields");
        return false;
    }
    bool ok = true;
    for (size_t i = 0, n = node.Size(); i < n; ++i) {
        std::string_view member = node.MemberName(i);
        FieldNode value = node.MemberAt(i);
        const Field* f = FindField(member);
        if (!f) {
            value.Error("unknown field of " + name);
            ok = false;
            continue;
        }
        if (!f->read(object, value)) ok = false;
    }
    return ok;
}

void TypeInfo::CopyFields(void* dst, const void* src, const CloneMap& map) const {
    for (const Field& f : fields)
        f.copy(dst, src, map);
}

TypeInfo& TypeRegistry::Add(const std::string& typeName, const char* cppTypeName) {
    Registry& r = Get();
    Entry* e;
    if (auto it = r.byName.find(typeName); it != r.byName.end()) {
        // Reusing the entry keeps TypeInfo pointers handed out earlier valid; they see the new
        // registration.
        e = it->second;
        if (e->cppType != cppTypeName) {
            // The key may belong to another entry by now. If "A" and then "B" registered class X,
            // X leads to B, and moving "A" to class Y must leave that key alone.
            if (auto old = r.byCppType.find(e->cppType); old != r.byCppType.end() && old->second == e)
                r.byCppType.erase(old);
        }
    } else {
        e = &r.entries.emplace_back();
        e->info.name = typeName;
        r.byName[typeName] = e;
    }
    e->cppType = cppTypeName;
    // Record sets none of these, so a name that changes from component to record must not keep the
    // old hooks. The caller clears `fields`.
    e->info.create = nullptr;
    e->info.fromComponent = nullptr;
    e->info.isInstance = nullptr;
    r.byCppType[e->cppType] = e;
    return e->info;
}

const TypeInfo* TypeRegistry::Find(std::string_view typeName) {
    Registry& r = Get();
    auto it = r.byName.find(std::string(typeName));
    return it == r.byName.end() ? nullptr : &it->second->info;
}

const TypeInfo* TypeRegistry::FindByCppType(std::string_view cppTypeName) {
    Registry& r = Get();
    auto it = r.byCppType.find(std::string(cppTypeName));
    return it == r.byCppType.end() ? nullptr : &it->second->info;
}

const TypeInfo* TypeRegistry::FindFor(const ::Component* c) {
    if (!c) return nullptr;
    // The isInstance test skips records, which have no component hooks.
    if (const TypeInfo* exact = FindByCppType(typeid(*c).name()); exact && exact->isInstance) return exact;
    // A subclass without its own registration: the latest matching registration, since
    // derived types register after their bases.
    const TypeInfo* found = nullptr;
    // There is no early exit, so the last match in entry order wins. A re-registered name keeps
    // its first position.
    for (const Entry& e : Get().entries)
        if (e.info.isInstance && e.info.isInstance(c)) found = &e.info;
    return found;
}
