// The store's writer thread: the main thread hands it a finished file image and goes on; the
// thread writes it atomically (keeping the previous generation) while the game plays. Images
// handed over faster than they are written are coalesced: only the newest is written, since
// each is the whole store. Results come back to the main thread, which does all the logging.
// The browser build, which has no threads, writes each image on the spot instead.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class StoreWriter {
public:
    StoreWriter() = default;
    StoreWriter(const StoreWriter&) = delete; // owns a thread
    StoreWriter& operator=(const StoreWriter&) = delete;
    // Waits for the image in flight, then stops the thread.
    ~StoreWriter();

    // Where images go: the live file, its temporary and its previous generation.
    void SetPaths(const std::string& path, const std::string& tempPath, const std::string& previousPath);

    // Copies `image` into the writer's own buffers (the caller keeps its buffer and its room,
    // so once both sides are warm nothing is allocated, however the writes and the frames
    // interleave) and returns its sequence number. Starts the thread on first use.
    uint64_t Submit(const std::vector<uint8_t>& image);

    // Blocks until every submitted image has been written or replaced by a newer one.
    void Wait();

    // The writes finished since the last TakeResult: the newest one's sequence number and
    // whether it failed, and every message (failures' reasons, successes' warnings).
    struct Result {
        uint64_t sequence = 0;
        bool failed = false;
        std::string message;
    };
    // True when a write finished since the last call; fills `out`.
    bool TakeResult(Result& out);

private:
    void Run();
    // Keeps a finished write's outcome for TakeResult (under the mutex where there is a thread).
    void Record(uint64_t sequence, bool ok, const std::string& message);

    std::mutex _mutex;
    std::condition_variable _wake; // work arrived, or stop
    std::condition_variable _idle; // a write finished
    std::thread _thread;
    std::string _path, _tempPath, _previousPath;
    std::vector<uint8_t> _pending; // newest image not yet taken by the thread
    std::vector<uint8_t> _writing; // the image being written (thread only, outside the lock)
    uint64_t _submitted = 0;       // sequence of the newest image handed over
    bool _hasPending = false;
    bool _busy = false;
    bool _stop = false;
    bool _hasResult = false;
    Result _result;
};
