/*
 * Holds callbacks until Complete is first called, then runs each once.
 */
#include "Platform/Core/AsyncOperation.h"

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (isDone) {
        callback(*this);
        return;
    }
    _completed.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (isDone) return;
    isDone = true;
    progress = 1;
    // Moved out first, so the callbacks run from a list that no longer belongs to the operation.
    auto callbacks = std::move(_completed);
    _completed.clear();
    for (auto& cb : callbacks)
        cb(*this);
}
