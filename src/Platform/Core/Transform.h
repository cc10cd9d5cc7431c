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

    // Watched transforms: a system that keeps what it computed from a subtree (the UI layout)
    // marks every transform it read. A change to what hangs where (a watched transform's
    // children or sibling order, its object's activation or components, an enabled flag there)
    // bumps one shared count. A move (local position, rotation, scale, or a layout field kept
    // next to them, see NoteMove) lists the transform instead, so the system can redo just
    // that subtree. A mark stays for the transform's life: a stale one costs a needless redo.
    void Watch() { _watched = true; }
    [[nodiscard]] bool watched() const { return _watched; }
    [[nodiscard]] static uint64_t watchedChanges() { return s_watchedChanges; }
    static void NoteChange(const Transform* t) {
        if (t && t->_watched) ++s_watchedChanges;
    }
    static void NoteMove(Transform* t);
    // Watched transforms moved since ClearMoved, each once; past kMovedMax only the overflow
    // is known. A destroyed transform leaves the list.
    static constexpr int kMovedMax = 32;
    [[nodiscard]] static int movedCount() { return s_movedCount; }
    [[nodiscard]] static Transform* moved(int i) { return s_moved[i]; }
    [[nodiscard]] static bool movedOverflow() { return s_movedOverflow; }
    [[nodiscard]] bool movedListed() const { return _movedListed; }
    static void ClearMoved();

    ~Transform() override;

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
    bool _watched = false;
    bool _movedListed = false;
    static inline uint64_t s_watchedChanges = 0;
    static inline Transform* s_moved[kMovedMax] = {};
    static inline int s_movedCount = 0;
    static inline bool s_movedOverflow = false;

    mutable bool _dirty = true;
    mutable Vector3 _worldPosition{};
    mutable Quaternion _worldRotation{};
    mutable Vector3 _worldScale{1, 1, 1};
};
