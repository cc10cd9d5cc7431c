// Template files: loading and checking their structure, building object trees from them
// (nested instances with overrides), copying live trees, and scene files on the same builder.
#include "Platform/Resources/Resources.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Transform.h"
#include "Platform/Resources/FieldCodec.h"
#include "Platform/Resources/FieldContext.h"
#include "Platform/Resources/JsonReader.h"
#include "Platform/Resources/Layers.h"
#include "Platform/Resources/ResourceFiles.h"
#include "Platform/Resources/SceneManager.h"
#include "Platform/Resources/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <unordered_map>
#include <unordered_set>

using json = nlohmann::json;

// Defined here and not in the header, so code that includes the header does not need the JSON
// library.
struct Template::Document {
    json root;
};

Template::Template(std::string path, std::unique_ptr<Document> document)
    : _path(std::move(path)), _document(std::move(document)) {}
// The destructor is defaulted here because deleting the unique_ptr needs the complete Document
// type.
Template::~Template() = default;

namespace {

// ---------------------------------------------------------------------------------------
// Structure checks, run once when a file is loaded, so building only meets value errors.

constexpr const char* kNodeKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                     "rotation", "scale", "components", "children"};
// An instance has no "components" or "children" of its own: both come from the template, and
// changes to them go through "overrides".
constexpr const char* kInstanceKeys[] = {"template", "name",     "tag",   "layer",    "active",
                                         "position", "rotation", "scale", "overrides"};
// An override can change an object that the template made, but "children" and "template" are
// absent, so it cannot add objects or swap in another template.
constexpr const char* kOverrideKeys[] = {"name",     "tag",   "layer",      "active",
                                         "rotation", "scale", "components", "position"};

// Bounds on what one file may hold, so a hostile or broken file fails with an error instead
// of exhausting the stack or memory (docs/formats.md lists them).
constexpr int kMaxDepth = 64;           // levels of children below a file's root
// Some limits are also spelled out in error texts: "64 levels" and "64 components" in
// Checker::Node, "4096" there and in CheckSceneFile. Change the number and the text together.
constexpr size_t kMaxChildren = 4096;   // children of one node (and root objects of a scene)
constexpr size_t kMaxComponents = 64;   // components of one object
constexpr size_t kMaxInstanceDepth = 8; // templates inside templates inside...

// N is deduced from the array, so a key list can grow without any count to update. The match is
// exact and case-sensitive.
template <size_t N> bool Allowed(const std::string& key, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// Where a checked node sits, spelled out only for an error: most files have none.
struct NodePath {
    // Each link points to a NodePath in the caller's stack frame, and the views point into the
    // JSON being checked. A path is only valid while the check that made it is running, so do not
    // store one.
    const NodePath* parent = nullptr;
    std::string_view name; // "children", "objects", "overrides"; empty at a file's root
    size_t index = 0;      // children[i] and objects[i]
    std::string_view key;  // overrides["key"]

    [[nodiscard]] std::string Str() const {
        // A file's root has no name and gives an empty string, which keeps a leading dot out of
        // its children's paths. The third child of the first scene object reads
        // "objects[0].children[2]", while the same child under a template root reads just
        // "children[2]".
        if (name.empty()) return {};
        std::string part(name);
        // An override key may be the empty string, so the name is tested as well. Such an entry
        // still prints as overrides[""] and not as an index.
        if (!key.empty() || name == "overrides")
            part.append("[\"").append(key).append("\"]");
        else
            part.append("[").append(std::to_string(index)).append("]");
        if (!parent) return part;
        std::string up = parent->Str();
        return up.empty() ? part : up + "." + part;
    }
};

// Walks a parsed file and logs every structural problem it meets with its path, instead of
// stopping at the first. Builder relies on the result: it calls get<std::string>() on names,
// templates and component types without testing them, and that call throws on any other JSON type.
// Values such as poses, layers and component fields are left for the build to judge.
class Checker {
public:
    explicit Checker(const std::string& file) : _file(file) {}

    bool Node(const json& node, const NodePath& at, int depth = 0) {
        // The remaining checks look up members by key, so anything but an object has to be turned
        // away first.
        if (!node.is_object()) return Fail(at.Str(), "expected an object node");
        // Checked before going down: a file nested thousands deep must not recurse that far.
        if (depth > kMaxDepth) return Fail(at.Str(), "nodes nested deeper than 64 levels");
        // The presence of "template" alone decides which key list applies and which half of this
        // method runs. A node that has both "template" and "children" is judged as an instance, so
        // "children" is reported as an unknown member.
        bool instance = node.contains("template");
        bool ok = true;
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!(instance ? Allowed(it.key(), kInstanceKeys) : Allowed(it.key(), kNodeKeys)))
                ok = Fail(Join(at.Str(), it.key()), instance ? "unknown member of a template instance"
                                                             : "unknown member of an object node");
        }
        // The call stands to the left of && so that it runs, and logs, even when an earlier check
        // has already failed. The same order is used for the overrides and children below.
        ok = Text(node, "name", at) && ok;
        ok = Text(node, "tag", at) && ok;
        if (auto it = node.find("active"); it != node.end() && !it->is_boolean())
            ok = Fail(Join(at.Str(), "active"), "expected true or false");
        if (instance) {
            if (!node["template"].is_string())
                ok = Fail(Join(at.Str(), "template"), "expected a template path");
            if (auto it = node.find("overrides"); it != node.end()) {
                if (!it->is_object()) return Fail(Join(at.Str(), "overrides"), "expected an object");
                for (auto o = it->begin(); o != it->end(); ++o)
                    ok = Override(*o, NodePath{&at, "overrides", 0, o.key()}) && ok;
            }
            // Components and children need no look here, because the key check above has already
            // reported them on an instance.
            return ok;
        }
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) {
                ok = Fail(Join(at.Str(), "components"), "expected a list of components");
            } else if (it->size() > kMaxComponents) {
                ok = Fail(Join(at.Str(), "components"), "more than 64 components on one object");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    const json& c = (*it)[i];
                    // The tests run in this order because contains and the lookup by key only make
                    // sense on an object. Only the shape of "type" is checked here; whether such a
                    // type is registered is found out in Builder::AddComponent.
                    const char* problem = !c.is_object() ? "expected an object"
                                          : !c.contains("type") || !c["type"].is_string()
                                              ? "a component needs a \"type\""
                                              : nullptr;
                    if (problem) ok = Fail(Join(at.Str(), "components[" + std::to_string(i) + "]"), problem);
                }
            }
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) {
                ok = Fail(Join(at.Str(), "children"), "expected a list of nodes");
            } else if (it->size() > kMaxChildren) {
                ok = Fail(Join(at.Str(), "children"), "more than 4096 children on one node");
            } else {
                for (size_t i = 0; i < it->size(); ++i)
                    ok = Node((*it)[i], NodePath{&at, "children", i, {}}, depth + 1) && ok;
            }
        }
        return ok;
    }

    static std::string Join(const std::string& path, const std::string& name) {
        return path.empty() ? name : path + "." + name;
    }
    // Returns false every time, so a caller can log and record the failure in one statement.
    bool Fail(const std::string& path, const char* message) {
        Log::Errorf("[Resources] %s: %s: %s", _file.c_str(), path.empty() ? "(root)" : path.c_str(), message);
        return false;
    }

private:
    // A missing member passes: names and tags are optional, and only a present value of the wrong
    // type is an error.
    bool Text(const json& node, const char* key, const NodePath& at) {
        auto it = node.find(key);
        if (it != node.end() && !it->is_string()) return Fail(Join(at.Str(), key), "expected text");
        return true;
    }
    // Checks one entry of "overrides". Whether its key leads to an object cannot be known from
    // this file alone, so that is left to BuildInstance, which has the built tree to search.
    bool Override(const json& o, const NodePath& at) {
        if (!o.is_object()) return Fail(at.Str(), "expected an object");
        bool ok = true;
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!Allowed(it.key(), kOverrideKeys))
                ok = Fail(Join(at.Str(), it.key()), "unknown member of an override");
        ok = Text(o, "name", at) && ok;
        ok = Text(o, "tag", at) && ok;
        if (auto it = o.find("active"); it != o.end() && !it->is_boolean())
            ok = Fail(Join(at.Str(), "active"), "expected true or false");
        if (auto it = o.find("components"); it != o.end()) {
            if (!it->is_object())
                return Fail(Join(at.Str(), "components"), "expected an object of component types");
            // Component keys such as "Type#1" are not parsed here; OverrideComponent does that
            // while building. This only makes sure each value is an object whose members can be
            // read as fields.
            for (auto c = it->begin(); c != it->end(); ++c)
                if (!c->is_object())
                    ok = Fail(Join(at.Str(), "components." + c.key()), "expected an object of fields");
        }
        return ok;
    }
    const std::string& _file;
};

// Parses `path` as JSON (logging why not); `hint` is the extension tried first.
bool ParseFile(std::string_view path, json& out) {
    std::string text;
    if (!ResourceFiles::LoadText(path, text, ".json")) return false;
    if (!JsonReader::Parse(text, out)) {
        Log::Errorf("[Resources] \"%.*s\" is not valid JSON", static_cast<int>(path.size()), path.data());
        return false;
    }
    return true;
}

std::string TypeNameOf(const Component* c) {
    // Dereferencing gives the dynamic type, so the message in CloneTree names the actual component
    // class and not Component.
    const char* raw = typeid(*c).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : raw;
    // The demangler returns a buffer from malloc, so it is released with free and not delete. When
    // demangling fails the pointer is null, which free accepts, and the raw name is used.
    std::free(demangled);
    return name;
}

// Child by a path of names below `from`; no "..": overrides reach only into the instance.
GameObject* FindBelow(GameObject* from, std::string_view path) {
    GameObject* at = from;
    // Takes one name per round. "Arm/Hand" first looks for a child "Arm" with "Hand" left over,
    // then for "Hand" below it. An empty path skips the loop and returns `from` itself, so the
    // override key "" addresses the root of the instance. A name that is not found makes `at` null
    // and ends the search.
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        GameObject* next = nullptr;
        Transform* t = at->transform();
        // Among children that share a name the first living one wins, so later ones with the same
        // name cannot be reached by an override path.
        for (int i = 0, n = t->childCount(); i < n && !next; ++i)
            if (GameObject* c = t->GetChild(i)->gameObject(); c->IsAlive() && c->name == part) next = c;
        at = next;
    }
    return at;
}

// Removes a tree that failed to build. Nothing in it was woken, so a deferred destroy is
// enough and leaves other objects' end-of-frame lifetime alone.
void Discard(GameObject* root) {
    if (!root) return;
    // Detached first because the destroy is deferred: until it happens the failed tree would
    // otherwise still be listed among its parent's children.
    root->transform()->SetParent(nullptr, false);
    Object::Destroy(root);
}

// ---------------------------------------------------------------------------------------
// Building trees from nodes.

class Builder {
public:
    // Builds an instance of `asset` under `parent`; its own references are resolved at once
    // (they only point inside the instance), before any outer override touches it.
    GameObject* BuildTemplate(const Template& asset, Transform* parent, FieldContext* outer,
                              const std::string& outerPath) {
        // Counts the templates open at this moment, not the total in the file: eight may be nested
        // inside each other, and the ninth is refused. Siblings do not add up, because each one is
        // popped from _open when it is done.
        if (_open.size() >= kMaxInstanceDepth) {
            Log::Errorf("[Resources] %s: %s: templates nested more than %zu deep (at \"%s\")",
                        outer ? outer->file().c_str() : asset.path().c_str(),
                        outerPath.empty() ? "(root)" : outerPath.c_str(), kMaxInstanceDepth,
                        asset.path().c_str());
            // The error is also counted in the enclosing file's context, which is null only when
            // the template is instantiated directly.
            if (outer) outer->CountError();
            failed = true;
            return nullptr;
        }
        // Finds a template that is already being built further out. If A holds an instance of B
        // and B holds one of A, _open is {A, B} when A comes up again, and the message shows "A ->
        // B -> A". Paths are compared as text.
        for (const std::string& open : _open)
            if (open == asset.path()) {
                std::string chain;
                for (const std::string& s : _open)
                    chain += s + " -> ";
                chain += asset.path();
                Log::Errorf("[Resources] %s: %s: the template includes itself (%s)",
                            outer ? outer->file().c_str() : asset.path().c_str(),
                            outerPath.empty() ? "(root)" : outerPath.c_str(), chain.c_str());
                if (outer) outer->CountError();
                failed = true;
                return nullptr;
            }
        _open.push_back(asset.path());
        // Each template gets a context of its own, so its errors carry its own path and its
        // references are kept apart from those of the file that includes it.
        FieldContext context(asset.path());
        const json& root = asset.document().root;
        GameObject* go = BuildNode(root, parent, context, NodeName(root, "GameObject"));
        // The root must be set before references are resolved, since it is the tree they are
        // looked up in. It is null when the template's root is itself an instance that could not
        // be built.
        context.SetRoot(go);
        if (go) context.ResolveReferences();
        // Errors counted only in this context would be lost when it goes out of scope, so they are
        // carried over into the flag shared by the whole build.
        if (context.errorCount() > 0) failed = true;
        // Must match the push above on every way out after it; a path left behind would make a
        // later sibling instance of the same template look like a cycle.
        _open.pop_back();
        return go;
    }

    // A plain node or a template instance. Returns the object made (even when some of its
    // fields were wrong: `failed` tells the caller to discard the tree).
    GameObject* BuildNode(const json& node, Transform* parent, FieldContext& context,
                          const std::string& path) {
        FieldNode here(&node, &context, path);
        if (auto it = node.find("template"); it != node.end())
            return BuildInstance(node, parent, context, path);

        // The object is created under its parent at once and stays in the building state until
        // FinishBuilding is called on the root, which happens only after the whole tree has
        // succeeded.
        GameObject* go = GameObject::CreateForBuilding(NodeName(node, "GameObject"), parent);
        // The name was already given at creation, so it is not applied a second time.
        ApplyProperties(go, here, false);
        if (auto it = node.find("components"); it != node.end()) {
            for (size_t i = 0; i < it->size(); ++i)
                AddComponent(go, (*it)[i], context, path);
        }
        if (auto it = node.find("children"); it != node.end()) {
            for (size_t i = 0; i < it->size(); ++i) {
                const json& child = (*it)[i];
                // The result is not needed: the child is already attached to its parent, and a
                // failed one has set `failed`, which makes the caller discard the whole tree.
                // Building goes on so that errors in later children are reported in the same run.
                BuildNode(child, go->transform(), context, path + "/" + NodeName(child, ChildDefault(child)));
            }
        }
        return go;
    }

    bool failed = false;

private:
    // Stands in for a missing name in error paths. An unnamed instance of "Units/Orc" is shown as
    // "Orc". Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept. The object itself is not renamed by this.
    static std::string ChildDefault(const json& child) {
        if (auto t = child.find("template"); t != child.end()) {
            std::string p = t->get<std::string>();
            return p.substr(p.rfind('/') + 1);
        }
        return "GameObject";
    }
    static std::string NodeName(const json& node, std::string fallback) {
        auto it = node.find("name");
        return it != node.end() ? it->get<std::string>() : std::move(fallback);
    }

    GameObject* BuildInstance(const json& node, Transform* parent, FieldContext& context,
                              const std::string& path) {
        FieldNode here(&node, &context, path);
        std::string templatePath = node["template"].get<std::string>();
        // Comes from the cache after the first use, so many instances of one template read and
        // check its file once.
        const Template* asset = Resources::LoadTemplate(templatePath);
        if (!asset) {
            here.Member("template").Error("cannot load the template \"" + templatePath + "\"");
            failed = true;
            return nullptr;
        }
        // On return the instance is complete and its inner references are resolved. The outer
        // node's own members and then its overrides go on top, so they win over the template's
        // values.
        GameObject* go = BuildTemplate(*asset, parent, &context, path);
        if (!go) return nullptr;
        ApplyProperties(go, here, true);
        if (auto it = node.find("overrides"); it != node.end()) {
            FieldNode overrides = here.Member("overrides");
            for (auto o = it->begin(); o != it->end(); ++o) {
                // Override entries are read with the outer file's context. Errors therefore name
                // the file that holds the override, and references are resolved along with the
                // rest of that file, not with the template.
                FieldNode entry(&*o, &context, overrides.path() + "[\"" + o.key() + "\"]");
                // The search runs on the tree as it is now, after earlier overrides. An entry that
                // renames an object changes the path under which later entries find it.
                GameObject* target = FindBelow(go, o.key());
                if (!target) {
                    entry.Error("the override path \"" + o.key() + "\" finds no object in " + asset->path());
                    failed = true;
                    // A wrong path does not end the loop, so the other overrides are still applied
                    // and checked before the tree is discarded.
                    continue;
                }
                ApplyProperties(target, entry, true);
                if (auto comps = o->find("components"); comps != o->end()) {
                    for (auto c = comps->begin(); c != comps->end(); ++c)
                        OverrideComponent(target, c.key(), *c, context, entry.Member("components").path());
                }
            }
        }
        return go;
    }

    // name (instances and overrides only: plain nodes are named at creation), tag, layer,
    // active flag and the local pose.
    void ApplyProperties(GameObject* go, const FieldNode& n, bool allowName) {
        // One pass over the members present: most nodes set only a name and a position.
        for (size_t i = 0, count = n.Size(); i < count; ++i) {
            // Members that are not handled here, such as "components" or "overrides", are passed
            // over silently. That hides no typing errors, because Checker has already refused
            // unknown keys.
            std::string_view key = n.MemberName(i);
            if (key == "name") {
                if (allowName) go->name = n.MemberAt(i).GetString();
            } else if (key == "tag") {
                go->tag = n.MemberAt(i).GetString();
            } else if (key == "layer") {
                ApplyLayer(go, n.MemberAt(i));
            } else if (key == "active") {
                go->SetActive(n.MemberAt(i).GetBool());
            } else if (key == "position") {
                // The three pose members are local to the parent. A world pose passed to
                // Instantiate is set later, on the root only, and replaces the root's position and
                // rotation.
                ApplyPose(go->transform(), n.MemberAt(i), &Transform::SetLocalPosition);
            } else if (key == "rotation") {
                ApplyPose(go->transform(), n.MemberAt(i), &Transform::SetLocalRotation);
            } else if (key == "scale") {
                ApplyPose(go->transform(), n.MemberAt(i), &Transform::SetLocalScale);
            }
        }
    }

    // A pose value that does not read leaves the transform as it was.
    template <typename T> void ApplyPose(Transform* t, const FieldNode& v, void (Transform::*set)(const T&)) {
        T value;
        if (FieldCodec<T>::Read(v, value))
            (t->*set)(value);
        else
            failed = true;
    }

    void ApplyLayer(GameObject* go, const FieldNode& v) {
        // Stays -1 when the value is wrong, so the object keeps the layer it had while the error
        // is recorded.
        int layer = -1;
        if (v.IsString()) {
            // Names are looked up when the object is built, so a scene's "layers" section has to
            // be read before its objects, as LoadScene does.
            layer = Layers::NameToLayer(v.GetString());
            if (layer < 0) Fail(v, "unknown layer \"" + v.GetString() + "\"");
        } else if (v.IsInteger() && v.GetInt() >= 0 && v.GetInt() < Layers::kCount) {
            layer = static_cast<int>(v.GetInt());
        } else {
            Fail(v, "expected a layer name or a number from 0 to 31");
        }
        if (layer >= 0) go->layer = layer;
    }

    void AddComponent(GameObject* go, const json& c, FieldContext& context, const std::string& path) {
        std::string type = c["type"].get<std::string>();
        // The component's path is the object's path, a colon and the type, as in
        // "Tank/Turret:Light".
        FieldNode node(&c, &context, path + ":" + type);
        const TypeInfo* info = TypeRegistry::Find(type);
        if (!info || !info->create) {
            Fail(node, "unknown component type \"" + type + "\"");
            return;
        }
        Component* comp = go->AddComponent(info->create());
        if (!comp) {
            Fail(node, "the component could not be added");
            return;
        }
        // Tells the context which object the fields read next belong to. It has to be set again
        // for every component, because children and nested instances use contexts too.
        context.SetCurrentObject(go);
        ReadComponent(*info, comp, node, true);
    }

    // "Type" is the first component of that type on the target, "Type#2" the third.
    void OverrideComponent(GameObject* target, const std::string& key, const json& fields,
                           FieldContext& context, const std::string& path) {
        FieldNode node(&fields, &context, path + "." + key);
        std::string type = key;
        int wanted = 0;
        if (size_t hash = key.find('#'); hash != std::string::npos) {
            type = key.substr(0, hash);
            char* end = nullptr;
            long n = std::strtol(key.c_str() + hash + 1, &end, 10);
            // strtol alone does not tell a missing number from 0, so "Type#" is caught by its
            // length. A non-empty rest, as in "Type#1x", leaves `end` before the terminator and is
            // refused as well.
            if (hash + 1 == key.size() || *end != '\0' || n < 0) {
                Fail(node, "expected \"Type\" or \"Type#N\"");
                return;
            }
            wanted = static_cast<int>(n);
        }
        const TypeInfo* info = TypeRegistry::Find(type);
        if (!info || !info->isInstance) {
            Fail(node, "unknown component type \"" + type + "\"");
            return;
        }
        Component* found = nullptr;
        int seen = 0;
        for (Component* c : target->components())
            if (c->IsAlive() && info->isInstance(c) && seen++ == wanted) {
                found = c;
                break;
            }
        if (!found) {
            Fail(node, "\"" + target->name + "\" has no component " + key);
            return;
        }
        context.SetCurrentObject(target);
        ReadComponent(*info, found, node, false);
    }

    void ReadComponent(const TypeInfo& info, Component* comp, const FieldNode& node, bool skipType) {
        // The field readers take an untyped pointer, so the component must first be turned into a
        // pointer to the type that `info` describes. Passing `comp` directly could give the wrong
        // address for a class with several bases.
        void* object = info.fromComponent(comp);
        for (size_t i = 0, n = node.Size(); i < n; ++i) {
            std::string_view member = node.MemberName(i);
            FieldNode value = node.MemberAt(i);
            // In a plain node "type" sits among the fields and has been used already. In an
            // override the type is the key, so a member called "type" is treated as an ordinary
            // field there.
            if (skipType && member == "type") continue;
            // Registered fields are looked up first, so a type with its own field named "enabled"
            // receives the value instead of the component's enabled flag.
            if (const TypeInfo::Field* f = info.FindField(member)) {
                if (!f->read(object, value)) failed = true;
            } else if (member == "enabled") {
                if (value.IsBool())
                    comp->SetEnabled(value.GetBool());
                else
                    Fail(value, "expected true or false");
            } else {
                Fail(value, "unknown field of " + info.name);
            }
        }
    }

    void Fail(const FieldNode& n, const std::string& message) {
        n.Error(message);
        failed = true;
    }

    std::vector<std::string> _open; // templates being built, outermost first
};

// A static inside a function is created on first use, which avoids depending on the order of
// static initialisation. std::less<> lets a string_view be looked up without building a string.
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> cache;
    return cache;
}

// Holds parsed scene files that passed CheckSceneFile, keyed by file path including "Scenes/".
std::map<std::string, json, std::less<>>& SceneCache() {
    static std::map<std::string, json, std::less<>> cache;
    return cache;
}

GameObject* FinishInstance(GameObject* go, bool failed, const std::string& what) {
    // The flag is tested as well as the pointer, because a tree with bad fields is still returned
    // by the builder and has to be removed here. Discard accepts null.
    if (failed || !go) {
        Discard(go);
        Log::Errorf("[Resources] %s: not instantiated", what.c_str());
        return nullptr;
    }
    // Last step for both templates and copies: by now fields, references and the world pose are in
    // place, so code that runs on waking sees the finished object.
    go->FinishBuilding();
    return go;
}

// ---------------------------------------------------------------------------------------
// Copies of live trees.

struct PendingCopy {
    const TypeInfo* info;
    Component* src;
    Component* dst;
};

// The original's objects as they are before copying: a copy placed inside its own original
// must not be copied again.
void CollectTree(GameObject* go, std::unordered_set<const GameObject*>& out) {
    // Destroyed children are left out together with everything below them, so the copy does not
    // contain them either.
    out.insert(go);
    Transform* t = go->transform();
    for (int i = 0, n = t->childCount(); i < n; ++i)
        if (GameObject* c = t->GetChild(i)->gameObject(); c->IsAlive()) CollectTree(c, out);
}

GameObject* CloneTree(GameObject* src, Transform* parent, const std::unordered_set<const GameObject*>& source,
                      CloneMap& map, std::vector<PendingCopy>& copies, bool& failed) {
    GameObject* go = GameObject::CreateForBuilding(src->name, parent);
    go->tag = src->tag;
    go->layer = src->layer;
    go->SetActive(src->activeSelf());
    Transform* from = src->transform();
    Transform* to = go->transform();
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    // Object, transform and components are all entered, since a field may point at any of the
    // three and needs the copy's counterpart.
    map.Add(src, go);
    map.Add(from, to);
    for (Component* c : src->components()) {
        // The new object already has its own transform, whose pose was copied above, so creating a
        // second one must be avoided.
        if (c == from || !c->IsAlive()) continue;
        const TypeInfo* info = TypeRegistry::FindFor(c);
        if (!info || !info->create || !info->fromComponent) {
            Log::Errorf("[Resources] cannot copy \"%s\": component type %s is not registered",
                        src->name.c_str(), TypeNameOf(c).c_str());
            failed = true;
            // Goes on with the remaining components so that every unregistered type is logged in
            // one run; the tree is discarded afterwards.
            continue;
        }
        Component* copy = go->AddComponent(info->create());
        if (!copy) {
            failed = true;
            continue;
        }
        copy->SetEnabled(c->enabled());
        map.Add(c, copy);
        copies.push_back(PendingCopy{info, c, copy});
    }
    // Children are read by index each time: the copy may be landing among them.
    for (int i = 0; i < from->childCount(); ++i) {
        GameObject* child = from->GetChild(i)->gameObject();
        // Example: copying A with A as the parent makes the new object a child of A before this
        // loop runs. The loop then meets it, but it is not in `source`, so it is skipped. Without
        // that test the copy would be copied again without end.
        if (child->IsAlive() && source.contains(child)) CloneTree(child, to, source, map, copies, failed);
    }
    return go;
}

// ---------------------------------------------------------------------------------------
// Scene settings.

std::unordered_map<std::string, std::function<void(const FieldNode&)>>& SettingsHandlers() {
    static std::unordered_map<std::string, std::function<void(const FieldNode&)>> handlers;
    return handlers;
}

// "layers": {"Enemy": 8, "Player": 9} names layers for the scene and everything after it.
void ReadLayerSettings(const FieldNode& n) {
    if (!n.IsObject()) return n.Error("expected an object of layer names and numbers");
    for (size_t i = 0; i < n.Size(); ++i) {
        FieldNode v = n.MemberAt(i);
        if (!v.IsInteger() || v.GetInt() < 0 || v.GetInt() >= Layers::kCount) {
            v.Error("expected a layer number from 0 to 31");
            // One bad entry does not keep the other layers in the section from being registered.
            continue;
        }
        Layers::Register(static_cast<int>(v.GetInt()), std::string(n.MemberName(i)));
    }
}

// Both members are optional, so an empty object is a valid scene with nothing in it. Anything else
// at the top level is an error, which catches a misspelt "objects" instead of loading an empty
// scene.
bool CheckSceneFile(const json& doc, const std::string& file) {
    Checker check(file);
    if (!doc.is_object()) return check.Fail("", "expected an object with \"settings\" and \"objects\"");
    bool ok = true;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "settings" && it.key() != "objects")
            ok = check.Fail(it.key(), "unknown member of a scene");
    if (auto it = doc.find("settings"); it != doc.end() && !it->is_object())
        ok = check.Fail("settings", "expected an object of sections");
    if (auto it = doc.find("objects"); it != doc.end()) {
        if (!it->is_array()) return check.Fail("objects", "expected a list of nodes");
        if (it->size() > kMaxChildren) return check.Fail("objects", "more than 4096 root objects");
        for (size_t i = 0; i < it->size(); ++i)
            ok = check.Node((*it)[i], NodePath{nullptr, "objects", i, {}}) && ok;
    }
    return ok;
}

// Where a new instance is placed in the world before it wakes; none keeps what it was built with.
struct Pose {
    // References, not copies: a Pose lives in the frame of an Instantiate overload and must not
    // outlive that call.
    const Vector3& position;
    const Quaternion& rotation;
};

GameObject* InstantiateTemplate(const Template* asset, Transform* parent, const Pose* pose) {
    if (!asset) {
        Log::Error("[Resources] Instantiate: no template (it failed to load)");
        return nullptr;
    }
    Builder builder;
    GameObject* go = builder.BuildTemplate(*asset, parent, nullptr, "");
    // Set before FinishInstance wakes the tree. This is a world pose, so it holds whatever
    // transform the parent has.
    if (go && pose) go->transform()->SetPositionAndRotation(pose->position, pose->rotation);
    return FinishInstance(go, builder.failed, asset->path());
}

GameObject* InstantiateCopy(GameObject* original, Transform* parent, const Pose* pose) {
    if (!original || !original->IsAlive()) {
        Log::Error("[Resources] Instantiate: the original is missing or destroyed");
        return nullptr;
    }
    CloneMap map;
    std::vector<PendingCopy> copies;
    bool failed = false;
    std::unordered_set<const GameObject*> source;
    // Must be taken before CloneTree adds anything, because the copy may land inside the original.
    CollectTree(original, source);
    GameObject* go = CloneTree(original, parent, source, map, copies, failed);
    if (!failed) {
        // A second pass, run only when every object and component has its counterpart in the map.
        // A field that points from the first child to a component on the last one could not be
        // matched during cloning.
        for (const PendingCopy& c : copies)
            c.info->CopyFields(c.info->fromComponent(c.dst), c.info->fromComponent(c.src), map);
        if (pose) go->transform()->SetPositionAndRotation(pose->position, pose->rotation);
    }
    return FinishInstance(go, failed, "copy of \"" + original->name + "\"");
}

} // namespace

// -------------------------------------------------------------------------------------------
// Resources

const Template* Resources::LoadTemplate(std::string_view path) {
    auto& cache = Cache();
    // The path is used as given, so two spellings of one file become two entries. Failures are not
    // stored: a file that could not be loaded is read again on the next call.
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    auto doc = std::make_unique<Template::Document>();
    if (!ParseFile(path, doc->root)) return nullptr;
    std::string key(path);
    Checker check(key);
    // Only checked documents enter the cache, which is why Builder can read them without testing
    // member types again.
    if (!check.Node(doc->root, NodePath{})) {
        Log::Errorf("[Resources] \"%s\" is not a usable template", key.c_str());
        return nullptr;
    }
    auto asset = std::make_unique<Template>(key, std::move(doc));
    // Taken before the move below. The cache owns the Template, and the pointer stays good while
    // other entries are added, until UnloadAll.
    const Template* result = asset.get();
    cache.emplace(std::move(key), std::move(asset));
    return result;
}

TemplateRequestPtr Resources::LoadTemplateAsync(std::string_view path) {
    auto request = std::make_shared<TemplateRequest>();
    // The path is copied because the caller's view may be gone by the time the load runs.
    request->path = std::string(path);
    TemplateRequest* raw = request.get(); // the pending entry keeps the request alive
    Engine::Current().CompleteLater(request, 1, [raw] {
        // The load happens here, in the deferred callback, with the same cache as the direct call.
        // If it fails, asset is null and progress still reaches 1, so callers test asset and not
        // progress.
        raw->asset = LoadTemplate(raw->path);
        raw->progress = 1;
    });
    return request;
}

// Destroys the templates themselves, so pointers from LoadTemplate, including those held in
// finished requests, must not be used afterwards. Objects already instantiated are separate and
// stay.
void Resources::UnloadAll() {
    Cache().clear();
    SceneCache().clear();
}

GameObject* Resources::Instantiate(const Template* asset, Transform* parent) {
    return InstantiateTemplate(asset, parent, nullptr);
}

GameObject* Resources::Instantiate(const Template* asset, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent) {
    Pose pose{position, rotation};
    return InstantiateTemplate(asset, parent, &pose);
}

GameObject* Resources::Instantiate(GameObject* original, Transform* parent) {
    return InstantiateCopy(original, parent, nullptr);
}

GameObject* Resources::Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent) {
    Pose pose{position, rotation};
    return InstantiateCopy(original, parent, &pose);
}

// -------------------------------------------------------------------------------------------
// SceneManager

bool SceneManager::LoadScene(std::string_view name) {
    std::string file = "Scenes/" + std::string(name);
    // Parsed once: every level loads the same scenes again.
    auto& cache = SceneCache();
    auto cached = cache.find(file);
    if (cached == cache.end()) {
        json parsed;
        // Everything that can fail on reading or structure is done before the active scene is
        // replaced, so such an error costs nothing. Value errors are found only while building,
        // when the old scene is already gone, and show up again on each load of the cached file.
        if (name.empty() || !ParseFile(file, parsed) || !CheckSceneFile(parsed, file)) {
            Log::Errorf("[Resources] scene \"%.*s\" not loaded; the current scene stays",
                        static_cast<int>(name.size()), name.data());
            return false;
        }
        cached = cache.emplace(file, std::move(parsed)).first;
    }
    const json& doc = cached->second;
    Engine& engine = Engine::Current();
    // The name is copied into a string before the old scene goes. From here on only `file` is
    // used, so a caller may pass a view of the old scene's own name.
    Scene& scene = engine.ReplaceActiveScene(std::string(name));

    FieldContext context(file);
    // Settings come before objects, because building an object can depend on them, for instance on
    // a layer name.
    if (auto it = doc.find("settings"); it != doc.end()) {
        FieldNode settings(&*it, &context, "settings");
        for (size_t i = 0; i < settings.Size(); ++i) {
            std::string section(settings.MemberName(i));
            FieldNode value = settings.MemberAt(i);
            // Handled first and directly, so a handler registered under "layers" is never called.
            if (section == "layers") {
                ReadLayerSettings(value);
                continue;
            }
            auto& handlers = SettingsHandlers();
            // A section without a handler only gives a warning and the scene still loads. An empty
            // function counts as no handler.
            if (auto h = handlers.find(section); h != handlers.end() && h->second) {
                h->second(value);
            } else {
                Log::Warningf("[Resources] %s: settings.%s: no module reads this section", file.c_str(),
                              section.c_str());
            }
        }
    }

    Builder builder;
    std::vector<GameObject*> roots;
    // The context gets the address of the list before it is filled, so the list must live until
    // ResolveReferences has run, when it holds every root.
    context.SetRootList(&roots);
    if (auto it = doc.find("objects"); it != doc.end()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const json& node = (*it)[i];
            std::string rootName = node.contains("name") ? node["name"].get<std::string>() : "GameObject";
            if (GameObject* go = builder.BuildNode(node, nullptr, context, rootName)) roots.push_back(go);
        }
    }
    // Runs once after all roots are built, so a reference in the first object can point to the
    // last.
    context.ResolveReferences();
    if (builder.failed || context.errorCount() > 0) {
        // Only the objects are taken back. The scene stays replaced, settings already handed out
        // keep their effect, and sceneLoaded is not raised.
        for (GameObject* go : roots)
            Discard(go);
        Log::Errorf("[Resources] scene \"%s\" has errors; it was left empty", file.c_str());
        return false;
    }
    for (GameObject* go : roots)
        if (go->IsAlive()) go->FinishBuilding();
    sceneLoaded.Invoke(scene);
    return true;
}

AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    AsyncOperation* raw = op.get();
    // The name is captured as a string because the view may not last until the callback runs. The
    // operation keeps no success flag: progress becomes 1 whether or not LoadScene returned true.
    Engine::Current().CompleteLater(op, 1, [raw, sceneName = std::string(name)] {
        LoadScene(sceneName);
        raw->progress = 1;
    });
    return op;
}

const std::string& SceneManager::activeSceneName() {
    // The text belongs to the active scene, so copy it if it is needed after another scene is
    // loaded.
    return Engine::Current().activeScene().name;
}

void SceneManager::RegisterSettingsHandler(std::string section,
                                           std::function<void(const FieldNode&)> handler) {
    // A second handler for the same section replaces the first. It has to be registered before
    // LoadScene runs, since sections are not kept for later.
    SettingsHandlers()[std::move(section)] = std::move(handler);
}
