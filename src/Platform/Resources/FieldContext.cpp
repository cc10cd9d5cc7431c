// Deferred object references of one data file: queued while the tree is read, looked up by
// path once every object exists, and reported with the file and field when they miss.
#include "Platform/Resources/FieldContext.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"

namespace {
// Looks at direct children only; the first live match in child order wins when names repeat.
GameObject* ChildNamed(GameObject* go, std::string_view name) {
    Transform* t = go->transform();
    for (int i = 0, n = t->childCount(); i < n; ++i) {
        GameObject* c = t->GetChild(i)->gameObject();
        if (c->IsAlive() && c->name == name) return c;
    }
    return nullptr;
}
} // namespace

// Walks the path one part at a time and gives nullptr as soon as a part has no match. An empty
// path yields the starting object itself.
GameObject* FieldContext::Locate(GameObject* from, std::string_view path) const {
    GameObject* at = from;
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) {
        path.remove_prefix(1);
        // A single root takes precedence over the list, and its own name is not part of the path.
        // "/Gun/Muzzle" looks for a child Gun under _root, but with a root list it starts at the
        // root called Gun.
        if (_root) {
            at = _root;
        } else if (_roots) {
            std::string_view first = path.substr(0, path.find('/'));
            at = nullptr;
            for (GameObject* r : *_roots)
                if (r->IsAlive() && r->name == first) {
                    at = r;
                    break;
                }
            if (!at) return nullptr;
            // Drops the root's name and the slash after it: "Gun/Muzzle" leaves "Muzzle", and
            // "Gun" leaves nothing, so the root is the answer.
            path.remove_prefix(first.size());
            if (!path.empty()) path.remove_prefix(1);
        } else {
            return nullptr;
        }
    }
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) return nullptr; // "A//B" or a trailing slash
        if (part == ".") continue;
        if (part == "..") {
            // Without a _root this test never matches; climbing then ends at an object with no
            // parent, which also gives nullptr.
            if (at == _root) return nullptr;
            Transform* p = at->transform()->parent();
            at = p ? p->gameObject() : nullptr;
            continue;
        }
        at = ChildNamed(at, part);
    }
    return at;
}

// Stores _current now, since it may be another object by the time the queue runs. The resolver
// made by FieldCodec<Ref<T>> keeps a raw pointer to its field, so that field must stay in place
// until ResolveReferences.
void FieldContext::DeferReference(std::string path, std::string fieldPath,
                                  std::function<bool(GameObject*)> resolve) {
    _pending.push_back(Pending{_current, std::move(path), std::move(fieldPath), std::move(resolve)});
}

// Goes on after a miss, so one pass reports each bad reference. Resolvers are called only with a
// non-null object.
void FieldContext::ResolveReferences() {
    for (Pending& p : _pending) {
        GameObject* target = p.from ? Locate(p.from, p.path) : nullptr;
        if (!target) {
            ++_errors;
            Log::Errorf("[Resources] %s: %s: the reference \"%s\" finds no object", _file.c_str(),
                        p.fieldPath.c_str(), p.path.c_str());
            continue;
        }
        if (!p.resolve(target)) {
            ++_errors;
            Log::Errorf("[Resources] %s: %s: \"%s\" has no component of the field's type", _file.c_str(),
                        p.fieldPath.c_str(), p.path.c_str());
        }
    }
    _pending.clear();
}
