/*
 * Stores local position, rotation and scale as the source of truth and derives world values from
 * them on demand. Setters write the local value and mark the subtree dirty; world getters first
 * refresh the chain of parents, then this node. World-space setters convert through the parent
 * into local values, so both routes end in the same fields. SetParent keeps parent links, child
 * lists, scene roots, cached pose and active state in step. Edits to watched transforms are also
 * recorded in static state shared by all transforms.
 */
#include "Platform/Core/Transform.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SameBits.h"
#include "Platform/Core/Scene.h"

#include <algorithm>

namespace {
float SafeDiv(float a, float b) {
    // A parent flattened to zero scale on an axis yields 0 there instead of infinity or NaN.
    return b == 0 ? 0 : a / b;
}
} // namespace

void Transform::NoteMove(Transform* t) {
    if (!t || !t->_watched || t->_movedListed) return;
    // With 32 entries listed, a 33rd distinct transform only raises the overflow flag. Its own
    // listed flag stays false, so that flag keeps matching real presence in the list.
    if (s_movedCount == kMovedMax) {
        s_movedOverflow = true;
        return;
    }
    t->_movedListed = true;
    s_moved[s_movedCount++] = t;
}

void Transform::ClearMoved() {
    // The flags must be cleared while the count still covers the entries; a flag left set would
    // keep that transform from being listed again.
    for (int i = 0; i < s_movedCount; ++i)
        s_moved[i]->_movedListed = false;
    s_movedCount = 0;
    s_movedOverflow = false;
}

Transform::~Transform() {
    if (!_movedListed) return;
    for (int i = 0; i < s_movedCount; ++i)
        if (s_moved[i] == this) {
            // The last entry fills the gap, so list order is not kept. Leaving the entry would let
            // ClearMoved write through a dangling pointer.
            s_moved[i] = s_moved[--s_movedCount];
            break;
        }
}

void Transform::MarkDirty() {
    // Counted before the early return, so repeated writes to a dirty node still change its
    // version.
    ++_version;
    if (_dirty) return; // a dirty node's subtree is dirty already
    _dirty = true;
    for (Transform* c : _children)
        c->MarkDirty();
}

void Transform::Refresh() const {
    // A clean node has only clean ancestors, since dirtying walks down and refreshing goes up
    // first. The recursion can therefore stop here.
    if (!_dirty) return;
    if (_parent) {
        _parent->Refresh();
        _worldScale = Vector3::Scale(_parent->_worldScale, _localScale);
        _worldRotation = _parent->_worldRotation * _localRotation;
        // The parent's scale applies first, then its rotation, then its position. With an
        // unrotated parent at x = 10 and scale 2, a local x of 3 becomes 16.
        _worldPosition = _parent->_worldPosition +
                         _parent->_worldRotation * Vector3::Scale(_parent->_worldScale, _localPosition);
    } else {
        _worldScale = _localScale;
        _worldRotation = _localRotation;
        _worldPosition = _localPosition;
    }
    _dirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    // Must compare before the store below, or the old value is gone. Rewriting identical bits
    // lists no move but still marks the node dirty.
    if (_watched && !SameBits(p, _localPosition)) NoteMove(this);
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    if (_watched && !SameBits(q, _localRotation)) NoteMove(this);
    _localRotation = q;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    if (_watched && !SameBits(s, _localScale)) NoteMove(this);
    _localScale = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    Refresh();
    return _worldPosition;
}
Quaternion Transform::rotation() const {
    Refresh();
    return _worldRotation;
}
Vector3 Transform::lossyScale() const {
    Refresh();
    return _worldScale;
}

void Transform::SetPosition(const Vector3& p) {
    if (!_parent) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(_parent->InverseTransformPoint(p));
}

void Transform::SetRotation(const Quaternion& q) {
    // Normalizing keeps rounding errors from building up over repeated conversions.
    SetLocalRotation(_parent ? (_parent->rotation().Inverse() * q).normalized() : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Refresh();
    return _worldPosition + _worldRotation * Vector3::Scale(_worldScale, p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Refresh();
    // Undoes TransformPoint in reverse order: position, rotation, then scale. For an unrotated
    // transform at x = 10 with scale 2, world x = 14 gives 4 / 2 = 2.
    Vector3 local = _worldRotation.Inverse() * (p - _worldPosition);
    return {SafeDiv(local.x, _worldScale.x), SafeDiv(local.y, _worldScale.y),
            SafeDiv(local.z, _worldScale.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Refresh();
    return Matrix4x4::TRS(_worldPosition, _worldRotation, _worldScale);
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // A local delta is turned by the rotation but not scaled, so its length stays in world units.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vector3& e, bool worldSpace) {
    Quaternion q = Quaternion::Euler(e);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(_localRotation * q);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& upVector) {
    Vector3 d = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, upVector));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Errorf("[Core] GetChild(%d) out of range on \"%s\"", index, gameObject()->name.c_str());
        return nullptr;
    }
    return _children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    // An empty path returns this transform. Each step takes the first match in sibling order and
    // never backs up: with two children named "BG", only the first is searched for "Content".
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->gameObject()->name == part && c->gameObject()->IsAlive()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // self-parenting.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

void Transform::RemoveChild(Transform* child) {
    NoteChange(this);
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) _children.erase(it);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    GameObject* go = gameObject();
    // A cycle would make the parent walks in root() and IsChildOf endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Errorf("[Core] cannot parent \"%s\" under its own descendant \"%s\"", go->name.c_str(),
                    newParent->gameObject()->name.c_str());
        return;
    }
    NoteChange(this);
    NoteChange(_parent);
    NoteChange(newParent);
    // The world pose must be read before the links change, because it derives from the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();

    if (_parent) {
        _parent->RemoveChild(this);
    } else if (go->_scene) {
        auto& roots = go->_scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    _parent = newParent;
    // An object detached to the root stays in the scene it was in.
    Scene* scene = newParent ? newParent->gameObject()->_scene : go->_scene;
    if (newParent)
        newParent->_children.push_back(this);
    else if (scene)
        scene->_roots.push_back(go);
    if (scene != go->_scene) {
        // Each object holds its own scene pointer, so the whole subtree has to be updated.
        struct Local {
            static void Set(GameObject* g, Scene* s) {
                g->_scene = s;
                for (Transform* c : g->_transform->_children)
                    Set(c->gameObject(), s);
            }
        };
        Local::Set(go, scene);
    }

    if (worldPositionStays) {
        if (_parent) {
            Vector3 ps = _parent->lossyScale();
            // Solves for the local values that reproduce the saved pose: world scale 6 under a
            // parent of scale 2 gives 3.
            _localScale = {SafeDiv(ws.x, ps.x), SafeDiv(ws.y, ps.y), SafeDiv(ws.z, ps.z)};
            _localRotation = (_parent->rotation().Inverse() * wr).normalized();
            _localPosition = _parent->InverseTransformPoint(wp);
        } else {
            _localScale = ws;
            _localRotation = wr;
            _localPosition = wp;
        }
    }
    _dirty = false; // force the subtree walk below
    MarkDirty();

    bool was = go->_activeInHierarchy;
    // A root has no parent that could switch it off, hence true.
    go->RefreshHierarchyActive(_parent ? _parent->gameObject()->_activeInHierarchy : true);
    // Callbacks run only if the effective state flipped, and last, when links, scene and pose are
    // settled.
    if (was != go->_activeInHierarchy && !go->_building && !go->_destroyRequested) {
        if (go->_activeInHierarchy)
            go->Activate();
        else
            go->Deactivate(true);
    }
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    if (_parent) {
        auto& list = _parent->_children;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    if (!go->_scene) return 0;
    auto& roots = go->_scene->_roots;
    return static_cast<int>(std::find(roots.begin(), roots.end(), go) - roots.begin());
}

namespace {
template <class T> void MoveTo(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
} // namespace

void Transform::SetSiblingIndex(int index) {
    if (_parent)
        MoveTo(_parent->_children, this, index);
    else if (gameObject()->_scene)
        MoveTo(gameObject()->_scene->_roots, gameObject(), index);
    NoteChange(this);
    NoteChange(_parent);
    ++_version;
}

void Transform::SetAsLastSibling() {
    // MoveTo clamps this to the end of the list.
    SetSiblingIndex(1 << 30);
}

void Transform::DetachChildren() {
    // Each SetParent call removes the child from this list, which ends the loop; taking the last
    // one avoids shifting the others.
    while (!_children.empty())
        _children.back()->SetParent(nullptr, true);
}

Transform::Transform() {
    SkipFrameCallbacks();
    _started = true; // nothing to start; keeps transforms out of the start queue
}
