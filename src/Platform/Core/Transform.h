// Position, rotation and scale of a game object, relative to its parent, and the
// hierarchy itself (parent, ordered children). World values are cached and refreshed lazily.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Matrix4x4.h"
#include "Platform/Core/Quaternion.h"
#include "Platform/Core/Vector3.h"

#include <string_view>
#include <vector>

class Transform : public Component {
public:
    Transform();

    [[nodiscard]] Vector3 localPosition() const { return _localPosition; }
    [[nodiscard]] Quaternion localRotation() const { return _localRotation; }
    [[nodiscard]] Vector3 localScale() const { return _localScale; }
    [[nodiscard]] Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    [[nodiscard]] Vector3 lossyScale() const;
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }

    [[nodiscard]] Vector3 TransformPoint(const Vector3& p) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& p) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& d) const {
        return rotation().Inverse() * d;
    }
    [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::up());

    [[nodiscard]] Transform* parent() const { return _parent; }
    [[nodiscard]] Transform* root() const;
    // Moves under `newParent` (nullptr: the scene root). With worldPositionStays the world
    // pose is kept; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] int childCount() const { return static_cast<int>(_children.size()); }
    // Room for `count` children, so parenting that many later allocates nothing.
    void ReserveChildren(int count) { _children.reserve(static_cast<size_t>(count > 0 ? count : 0)); }
    [[nodiscard]] Transform* GetChild(int index) const;
    // Child by relative path of names ("BG/Content"); inactive children are found too.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Transform* other) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Counts hierarchy changes; renderers and UI layout use it to skip unchanged work.
    [[nodiscard]] uint32_t version() const { return _version; }

private:
    friend class GameObject;
    friend class Engine;

    void MarkDirty();
    void Refresh() const;
    void RemoveChild(Transform* child);

    Vector3 _localPosition{};
    Quaternion _localRotation{};
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    uint32_t _version = 0;

    mutable bool _dirty = true;
    mutable Vector3 _worldPosition{};
    mutable Quaternion _worldRotation{};
    mutable Vector3 _worldScale{1, 1, 1};
};
