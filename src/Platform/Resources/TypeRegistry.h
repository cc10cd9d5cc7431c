// Registry of component types and record types with their serialized fields, filled by
// explicit registration calls at start-up (each module has a Register...Types() function).
//   TypeRegistry::Component<BoxCollider>("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
//       t.Base<Collider>().Field("size", &BoxCollider::size); });
// Private fields: give the class a `static void Reflect(TypeBuilder<Self>&)` and pass it.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Resources/FieldCodec.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TypeInfo {
public:
    struct Field {
        std::string name;
        std::function<bool(void* object, const FieldNode& node)> read;
        std::function<void(void* dst, const void* src, const CloneMap& map)> copy;
    };

    std::string name;
    std::vector<Field> fields;
    // Component types only: makes a new instance; converts a Component* to the void* the
    // field functions expect.
    std::function<std::unique_ptr<Component>()> create;
    void* (*fromComponent)(Component*) = nullptr;
    bool (*isInstance)(const Component*) = nullptr;

    [[nodiscard]] const Field* FindField(std::string_view fieldName) const;
    // Applies every member of `node` (an object) to `object`; unknown members and bad values
    // are logged with the file and field path. Returns false when anything was wrong.
    bool ReadFields(void* object, const FieldNode& node) const;
    void CopyFields(void* dst, const void* src, const CloneMap& map) const;
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class M> TypeBuilder& Field(const char* fieldName, M T::*member) {
        _info.fields.push_back(TypeInfo::Field{fieldName,
                                               [member](void* o, const FieldNode& n) {
                                                   return FieldCodec<M>::Read(n, static_cast<T*>(o)->*member);
                                               },
                                               [member](void* d, const void* s, const CloneMap& m) {
                                                   FieldCodec<M>::Copy(static_cast<T*>(d)->*member,
                                                                       static_cast<const T*>(s)->*member, m);
                                               }});
        return *this;
    }
    // A field read and copied through accessors (for values that must be applied, e.g. a
    // collider size that reshapes the physics body).
    template <class M>
    TypeBuilder& Property(const char* fieldName, M (T::*getter)() const, void (T::*setter)(M)) {
        _info.fields.push_back(TypeInfo::Field{fieldName,
                                               [getter, setter](void* o, const FieldNode& n) {
                                                   auto* t = static_cast<T*>(o);
                                                   M value = (t->*getter)();
                                                   if (!FieldCodec<M>::Read(n, value)) return false;
                                                   (t->*setter)(value);
                                                   return true;
                                               },
                                               [getter, setter](void* d, const void* s, const CloneMap&) {
                                                   (static_cast<T*>(d)->*setter)(
                                                       (static_cast<const T*>(s)->*getter)());
                                               }});
        return *this;
    }
    template <class M>
    TypeBuilder& Property(const char* fieldName, M (T::*getter)() const, void (T::*setter)(const M&)) {
        _info.fields.push_back(TypeInfo::Field{fieldName,
                                               [getter, setter](void* o, const FieldNode& n) {
                                                   auto* t = static_cast<T*>(o);
                                                   M value = (t->*getter)();
                                                   if (!FieldCodec<M>::Read(n, value)) return false;
                                                   (t->*setter)(value);
                                                   return true;
                                               },
                                               [getter, setter](void* d, const void* s, const CloneMap&) {
                                                   (static_cast<T*>(d)->*setter)(
                                                       (static_cast<const T*>(s)->*getter)());
                                               }});
        return *this;
    }
    // Includes the fields registered for base class B (register B first).
    template <class B> TypeBuilder& Base();

private:
    TypeInfo& _info;
};

class TypeRegistry {
public:
    // Registers a component type that templates can name. Re-registering a name replaces it.
    template <class T>
    static TypeInfo& Component(std::string typeName, std::function<void(TypeBuilder<T>&)> reflect = {}) {
        TypeInfo& info = Add(typeName, typeid(T).name());
        info.fields.clear();
        info.create = [] { return std::unique_ptr<::Component>(new T()); };
        info.fromComponent = [](::Component* c) -> void* { return static_cast<T*>(c); };
        info.isInstance = [](const ::Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        TypeBuilder<T> builder(info);
        if (reflect) reflect(builder);
        return info;
    }
    // Registers a plain record type (rows of balance assets, nested settings).
    template <class T>
    static TypeInfo& Record(std::string typeName, std::function<void(TypeBuilder<T>&)> reflect) {
        TypeInfo& info = Add(typeName, typeid(T).name());
        info.fields.clear();
        TypeBuilder<T> builder(info);
        reflect(builder);
        return info;
    }

    [[nodiscard]] static const TypeInfo* Find(std::string_view typeName);
    template <class T> [[nodiscard]] static const TypeInfo* FindFor() {
        return FindByCppType(typeid(T).name());
    }
    // The registered type of a live component (most derived registration), or nullptr.
    [[nodiscard]] static const TypeInfo* FindFor(const ::Component* c);
    [[nodiscard]] static const TypeInfo* FindByCppType(std::string_view cppTypeName);

private:
    static TypeInfo& Add(const std::string& typeName, const char* cppTypeName);
};

template <class T> template <class B> TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo* base = TypeRegistry::FindFor<B>();
    if (!base) return *this; // base has no fields of its own
    for (const auto& f : base->fields) {
        auto read = f.read;
        auto copy = f.copy;
        _info.fields.push_back(TypeInfo::Field{
            f.name,
            [read](void* o, const FieldNode& n) { return read(static_cast<B*>(static_cast<T*>(o)), n); },
            [copy](void* d, const void* s, const CloneMap& m) {
                copy(static_cast<B*>(static_cast<T*>(d)), static_cast<const B*>(static_cast<const T*>(s)), m);
            }});
    }
    return *this;
}

// Record fields: a registered record type nested in another record or component.
template <class T> struct FieldCodec < T, std::enable_if_t < std::is_class_v<T>&& requires {
    T::kRecordType;
} >> {static bool Read(const FieldNode& n, T& out){const TypeInfo* info = TypeRegistry::FindFor<T>();
if (!info) return n.Error("record type is not registered"), false;
if (!n.IsObject()) return n.Error("expected an object"), false;
return info->ReadFields(&out, n);
}
static void Copy(T& d, const T& s, const CloneMap&) {
    d = s;
}
}
;
