// How each field type is read from a data file and copied when a live object is cloned.
// Specialise FieldCodec<T> for new value types; enums register their names with EnumNames<T>.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Quaternion.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector2.h"
#include "Platform/Core/Vector3.h"
#include "Platform/Resources/FieldContext.h"
#include "Platform/Resources/FieldNode.h"

#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// Maps cloned objects to their clones so references inside a copied tree point into the copy.
class CloneMap {
public:
    void Add(const Object* original, Object* clone) { _map[original] = clone; }
    [[nodiscard]] Object* Find(const Object* original) const {
        auto it = _map.find(original);
        return it == _map.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

// Names of an enum's values for data files ("Bottom", "Middle"); numbers are accepted too.
template <class E> struct EnumNames {
    static inline std::vector<std::pair<std::string, E>> values;
    static void Set(std::vector<std::pair<std::string, E>> v) { values = std::move(v); }
};

template <class T, class Enable = void>
struct FieldCodec; // no default: an unsupported field type is a compile error

namespace FieldCodecDetail {
bool ReadFloats(const FieldNode& n, float* out, size_t count, const char* what);
} // namespace FieldCodecDetail

template <> struct FieldCodec<bool> {
    static bool Read(const FieldNode& n, bool& out) {
        if (!n.IsBool()) return n.Error("expected true or false"), false;
        out = n.GetBool();
        return true;
    }
    static void Copy(bool& dst, const bool& src, const CloneMap&) { dst = src; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const FieldNode& n, T& out) {
        if (!n.IsInteger()) return n.Error("expected a whole number"), false;
        if constexpr (std::is_signed_v<T>) {
            int64_t v = n.GetInt();
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                return n.Error("number out of range"), false;
            out = static_cast<T>(v);
        } else {
            if (n.GetInt() < 0) return n.Error("expected a number of at least 0"), false;
            uint64_t v = n.GetUInt();
            if (v > std::numeric_limits<T>::max()) return n.Error("number out of range"), false;
            out = static_cast<T>(v);
        }
        return true;
    }
    static void Copy(T& dst, const T& src, const CloneMap&) { dst = src; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const FieldNode& n, T& out) {
        if (!n.IsNumber()) return n.Error("expected a number"), false;
        out = static_cast<T>(n.GetDouble());
        return true;
    }
    static void Copy(T& dst, const T& src, const CloneMap&) { dst = src; }
};

template <> struct FieldCodec<std::string> {
    static bool Read(const FieldNode& n, std::string& out) {
        if (n.IsNull()) return out.clear(), true;
        if (!n.IsString()) return n.Error("expected text"), false;
        out = n.GetString();
        return true;
    }
    static void Copy(std::string& dst, const std::string& src, const CloneMap&) { dst = src; }
};

template <> struct FieldCodec<Vector2> {
    static bool Read(const FieldNode& n, Vector2& v) {
        return FieldCodecDetail::ReadFloats(n, &v.x, 2, "[x, y]");
    }
    static void Copy(Vector2& d, const Vector2& s, const CloneMap&) { d = s; }
};
template <> struct FieldCodec<Vector3> {
    static bool Read(const FieldNode& n, Vector3& v) {
        return FieldCodecDetail::ReadFloats(n, &v.x, 3, "[x, y, z]");
    }
    static void Copy(Vector3& d, const Vector3& s, const CloneMap&) { d = s; }
};
// Rotations are written as Euler degrees [x, y, z].
template <> struct FieldCodec<Quaternion> {
    static bool Read(const FieldNode& n, Quaternion& q) {
        Vector3 e;
        if (!FieldCodecDetail::ReadFloats(n, &e.x, 3, "Euler degrees [x, y, z]")) return false;
        q = Quaternion::Euler(e);
        return true;
    }
    static void Copy(Quaternion& d, const Quaternion& s, const CloneMap&) { d = s; }
};
// Colours: [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <> struct FieldCodec<Color> {
    static bool Read(const FieldNode& n, Color& c);
    static void Copy(Color& d, const Color& s, const CloneMap&) { d = s; }
};

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const FieldNode& n, E& out) {
        if (n.IsInteger()) {
            out = static_cast<E>(n.GetInt());
            return true;
        }
        if (n.IsString()) {
            std::string s = n.GetString();
            for (auto& [name, value] : EnumNames<E>::values)
                if (name == s) return out = value, true;
        }
        n.Error("unknown enum value");
        return false;
    }
    static void Copy(E& d, const E& s, const CloneMap&) { d = s; }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static bool Read(const FieldNode& n, std::vector<T>& out) {
        if (!n.IsArray()) return n.Error("expected a list"), false;
        std::vector<T> items(n.Size());
        bool ok = true;
        for (size_t i = 0; i < items.size(); ++i)
            ok = FieldCodec<T>::Read(n.At(i), items[i]) && ok;
        out = std::move(items);
        return ok;
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& m) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            FieldCodec<T>::Copy(d[i], s[i], m);
    }
};

// A reference to an object (or one of its components) inside the same template, written as
// a path relative to the holder ("Body/Gun", "..", "/" for the template root) or null.
template <class T> struct FieldCodec<Ref<T>> {
    static bool Read(const FieldNode& n, Ref<T>& out) {
        if (n.IsNull()) return out.Reset(), true;
        if (!n.IsString()) return n.Error("expected an object path"), false;
        Ref<T>* target = &out;
        n.context()->DeferReference(n.GetString(), n.path(), [target](GameObject* go) {
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = go;
                return true;
            } else {
                T* c = go->GetComponent<T>();
                *target = c;
                return c != nullptr;
            }
        });
        return true;
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& m) {
        T* original = s.Get();
        if (!original) return d.Reset();
        Object* mapped = m.Find(original);
        d = mapped ? static_cast<T*>(mapped) : original; // outside the copied tree: same target
    }
};
