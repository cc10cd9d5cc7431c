// An operation that finishes on a later frame (scene and template loads). Routines can
// co_await it; `completed` runs once when it finishes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

class AsyncOperation {
public:
    bool isDone = false;
    float progress = 0;
    // Callbacks to run when done (run in the order added, on the main thread).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    // Marks done and runs the callbacks; called by the engine.
    void Complete();

private:
    std::vector<std::function<void(AsyncOperation&)>> _completed;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;
