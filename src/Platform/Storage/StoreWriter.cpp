// The writer thread's loop and the hand-over under one mutex. The thread never logs; the
// main thread reads the results through TakeResult.
#include "Platform/Storage/StoreWriter.h"
#include "Platform/Storage/AtomicFile.h"

StoreWriter::~StoreWriter() {
    if (!_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

void StoreWriter::SetPaths(const std::string& path, const std::string& tempPath,
                           const std::string& previousPath) {
    Wait(); // images already handed over belong to the old paths
    std::lock_guard<std::mutex> lock(_mutex);
    _path = path;
    _tempPath = tempPath;
    _previousPath = previousPath;
}

uint64_t StoreWriter::Submit(const std::vector<uint8_t>& image) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads (they would need cross-origin isolation): the image is
    // written here and now, and its result waits for TakeResult as the thread's would.
    const uint64_t written = ++_submitted;
    std::string message;
    const bool ok = AtomicFile::Replace(_path, _tempPath, _previousPath, image.data(), image.size(), message);
    Record(written, ok, message);
    return written;
#endif
    uint64_t sequence;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Both buffers get room for a grown store at once (the thread's is free while it is
        // idle): the thread swaps them turn about, and the saves after the first allocate nothing.
        const size_t room = image.size() + image.size() / 4 + 256;
        if (_pending.capacity() < image.size()) _pending.reserve(room);
        if (!_busy && _writing.capacity() < image.size()) _writing.reserve(room);
        // An image not yet taken is simply replaced by the newer one.
        _pending.assign(image.begin(), image.end());
        _hasPending = true;
        sequence = ++_submitted;
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_one();
    return sequence;
}

void StoreWriter::Wait() {
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return !_hasPending && !_busy; });
}

bool StoreWriter::TakeResult(Result& out) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_hasResult) return false;
    _hasResult = false;
    out.sequence = _result.sequence;
    out.failed = _result.failed;
    out.message.swap(_result.message);
    _result.message.clear();
    return true;
}

void StoreWriter::Run() {
    std::unique_lock<std::mutex> lock(_mutex);
    std::string message;
    for (;;) {
        _wake.wait(lock, [this] { return _hasPending || _stop; });
        if (!_hasPending) return; // stopping with nothing left to write
        _writing.swap(_pending);
        _hasPending = false;
        _busy = true;
        const uint64_t sequence = _submitted;
        const std::string path = _path, tempPath = _tempPath, previousPath = _previousPath;
        lock.unlock();

        const bool ok =
            AtomicFile::Replace(path, tempPath, previousPath, _writing.data(), _writing.size(), message);

        lock.lock();
        _busy = false;
        Record(sequence, ok, message);
        _idle.notify_all();
    }
}

void StoreWriter::Record(uint64_t sequence, bool ok, const std::string& message) {
    // Results the main thread has not read yet are merged: the newest write decides whether
    // the store is saved, and every message is kept for the log.
    if (!_hasResult) _result.message.clear();
    _result.sequence = sequence;
    _result.failed = !ok;
    if (!message.empty()) {
        if (!_result.message.empty()) _result.message += "; ";
        _result.message += message;
    }
    _hasResult = true;
}
