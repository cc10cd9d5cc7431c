// Loading templates (prefabs) by resource path and making objects from them, and copying
// live object trees. Every field is set and every in-template reference resolved before the
// first Awake; a failed build logs why (file and field) and leaves nothing in the scene.
#pragma once

#include "Platform/Core/AsyncOperation.h"
#include "Platform/Core/Quaternion.h"
#include "Platform/Core/Vector3.h"
#include "Platform/Resources/Template.h"

#include <memory>
#include <string>
#include <string_view>

class GameObject;
class Transform;

// A template load finishing on a later frame; `asset` is nullptr when it failed.
class TemplateRequest : public AsyncOperation {
public:
    std::string path;
    const Template* asset = nullptr;
};
using TemplateRequestPtr = std::shared_ptr<TemplateRequest>;

class Resources {
public:
    // The template at `path` ("Prefabs/Level/Column"), cached by path; nullptr (with the error
    // logged) when it is missing or malformed.
    static const Template* LoadTemplate(std::string_view path);
    // As LoadTemplate, completed on a later frame; routines can co_await the request.
    static TemplateRequestPtr LoadTemplateAsync(std::string_view path);
    // Drops every cached template and parsed scene (template pointers handed out before become
    // invalid).
    static void UnloadAll();

    // A new object tree from `asset`, under `parent` (local pose from the file) or at the
    // scene root. nullptr when anything in the file (or a nested one) was wrong.
    static GameObject* Instantiate(const Template* asset, Transform* parent = nullptr);
    // As above, placed at a world position and rotation.
    static GameObject* Instantiate(const Template* asset, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    // A deep copy of a live tree: fields of registered components are copied, and references
    // into the copied tree point at the copies. Keeps the original's local pose.
    static GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
};
