// Scenes: "Scenes/<name>" files with settings and root objects. Loading replaces the active
// scene (objects marked DontDestroyOnLoad stay); each module reads its own settings section.
#pragma once

#include "Platform/Core/AsyncOperation.h"
#include "Platform/Resources/CallbackList.h"

#include <functional>
#include <string>
#include <string_view>

class FieldNode;
class Scene;

class SceneManager {
public:
    // Replaces the active scene now with the one in "Scenes/<name>". When the file is missing
    // or malformed the current scene stays; when its objects fail to build, the new scene is
    // left empty. Returns true when the scene was fully built.
    static bool LoadScene(std::string_view name);
    // As LoadScene, on a later frame; the active scene is replaced only then.
    static AsyncOperationPtr LoadSceneAsync(std::string_view name);
    [[nodiscard]] static const std::string& activeSceneName();

    // `handler` reads the "settings" member called `section` of every scene that has one,
    // before the scene's objects are built. Re-registering a section replaces its handler.
    static void RegisterSettingsHandler(std::string section, std::function<void(const FieldNode&)> handler);

    // Raised after a scene was built (and its objects woken).
    static inline CallbackList<Scene&> sceneLoaded;
};
