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
#include <type_traits>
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

namespace TypeRegistryDetail {
template <class M> inline constexpr bool kIsRef = false;
template <class U> inline constexpr bool kIsRef<Ref<U>> = true;
template <class M> struct RefTarget;
template <class U> struct RefTarget<Ref<U>> { using type = U; };

// A reference read through a setter: resolved once the tree exists, then handed to the setter
// on the live object (reading into a temporary would leave the deferred write dangling).
template <class T, class U, class Setter> bool ReadRefProperty(T* object, Setter setter, const FieldNode& n) {
    if (n.IsNull()) {
        (object->*setter)(Ref<U>());
        return true;
    }
    if (!n.IsString()) return n.Error("expected an object path"), false;
    n.context()->DeferReference(n.GetString(), n.path(), [object, setter](GameObject* go) {
        if constexpr (std::is_same_v<U, GameObject>) {
            (object->*setter)(Ref<U>(go));
            return true;
        } else {
            U* c = go->GetComponent<U>();
            (object->*setter)(Ref<U>(c));
            return c != nullptr;
        }
    });
    return true;
}
} // namespace TypeRegistryDetail

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // A field declared in a base class of T, registered under T.
    template <class M, class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) TypeBuilder& Field(const char* fieldName,
                                                                                  M B::*member) {
        return Field(fieldName, static_cast<M T::*>(member));
    }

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
        return AddProperty<M>(fieldName, getter, setter);
    }
    template <class M>
    TypeBuilder& Property(const char* fieldName, M (T::*getter)() const, void (T::*setter)(const M&)) {
        return AddProperty<M>(fieldName, getter, setter);
    }
    // Includes the fields registered for base class B (register B first).
    template <class B> TypeBuilder& Base();

private:
    template <class M, class Getter, class Setter>
    TypeBuilder& AddProperty(const char* fieldName, Getter getter, Setter setter) {
        _info.fields.push_back(TypeInfo::Field{
            fieldName,
            [getter, setter](void* o, const FieldNode& n) {
                auto* t = static_cast<T*>(o);
                if constexpr (TypeRegistryDetail::kIsRef<M>) {
                    // Resolved later: the setter runs on the live object, never on a temporary.
                    (void)getter;
                    using U = typename TypeRegistryDetail::RefTarget<M>::type;
                    return TypeRegistryDetail::ReadRefProperty<T, U>(t, setter, n);
                } else {
                    M value = (t->*getter)();
                    if (!FieldCodec<M>::Read(n, value)) return false;
                    (t->*setter)(value);
                    return true;
                }
            },
            [getter, setter](void* d, const void* src, const CloneMap& map) {
                M value{};
                FieldCodec<M>::Copy(value, (static_cast<const T*>(src)->*getter)(), map); // remaps references
                (static_cast<T*>(d)->*setter)(value);
            }});
        return *this;
    }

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
