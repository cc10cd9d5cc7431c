// State shared while one data file is applied: the file name for messages, an error count,
// and the object references inside a template that are resolved once the tree is built.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GameObject;
class Object;

class FieldContext {
public:
    explicit FieldContext(std::string file) : _file(std::move(file)) {}

    [[nodiscard]] const std::string& file() const { return _file; }
    [[nodiscard]] int errorCount() const { return _errors; }
    void CountError() { ++_errors; }

    // Object the current component belongs to; relative reference paths start there.
    void SetCurrentObject(GameObject* go) { _current = go; }
    [[nodiscard]] GameObject* currentObject() const { return _current; }
    // The root of the template instance being built ("" paths and "/" anchor here).
    void SetRoot(GameObject* root) { _root = root; }
    [[nodiscard]] GameObject* root() const { return _root; }
    // Scenes have several roots: "/Name/..." then starts at the root called Name.
    void SetRootList(const std::vector<GameObject*>* roots) { _roots = roots; }

    // The object `path` names from `from` (see DeferReference), or nullptr. ".." never leaves
    // the template root.
    [[nodiscard]] GameObject* Locate(GameObject* from, std::string_view path) const;

    // Queues `resolve` to run with the referenced object once the whole tree exists.
    // `path` is relative to the object that holds the field ("../Body", "Gun/Muzzle"),
    // or to the template root when it starts with "/".
    void DeferReference(std::string path, std::string fieldPath, std::function<bool(GameObject*)> resolve);
    // Runs the queued references; logs the ones whose path finds nothing or the wrong type.
    void ResolveReferences();

private:
    struct Pending {
        GameObject* from;
        std::string path;
        std::string fieldPath;
        std::function<bool(GameObject*)> resolve;
    };
    std::string _file;
    int _errors = 0;
    GameObject* _current = nullptr;
    GameObject* _root = nullptr;
    const std::vector<GameObject*>* _roots = nullptr;
    std::vector<Pending> _pending;
};
