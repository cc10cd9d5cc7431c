// A writer killed at random moments must leave the file as one whole snapshot and lose
// nothing it reported saved: a child process rewrites every key with a new generation
// number and saves, mostly through the writer thread and every fourth time waiting for the
// disk (then telling the parent through a pipe), and is SIGKILLed after a random few
// milliseconds; the parent then loads what is on disk, the previous generation too.
#include "Platform/Core/Log.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kKeysPerType = 16;

std::string Key(char type, int i) {
    return std::string(1, type) + std::to_string(i);
}

// Text whose length changes with the generation, so a torn write cannot pass as whole.
std::string TextFor(int generation) {
    return std::to_string(generation) + std::string(static_cast<size_t>(generation % 97) * 3, '#');
}

[[noreturn]] void RunWriter(const std::string& directory, int reportFd) {
    Log::SetSink([](LogLevel, std::string_view) {});
    KeyValueStore store(directory);
    int generation = store.GetInt("generation", 0);
    for (;;) {
        ++generation;
        store.SetInt("generation", generation);
        for (int i = 0; i < kKeysPerType; ++i) {
            store.SetInt(Key('i', i), generation);
            store.SetFloat(Key('f', i), static_cast<float>(generation));
            store.SetString(Key('s', i), TextFor(generation));
        }
        if (generation % 4 != 0) {
            store.SaveAsync();
            continue;
        }
        store.Save(); // on disk when this returns
        (void)!::write(reportFd, &generation, sizeof generation);
    }
}

// Every key of the file carries the same generation; returns it (0 for no file yet).
int CheckSnapshot(const KeyValueStore& store) {
    if (store.Count() == 0) return 0;
    EXPECT_EQ(store.Count(), static_cast<size_t>(1 + 3 * kKeysPerType));
    const int generation = store.GetInt("generation", -1);
    for (int i = 0; i < kKeysPerType; ++i) {
        EXPECT_EQ(store.GetInt(Key('i', i), -1), generation) << i;
        EXPECT_EQ(store.GetFloat(Key('f', i), -1.0f), static_cast<float>(generation)) << i;
        EXPECT_EQ(store.GetString(Key('s', i)), TextFor(generation)) << i;
    }
    return generation;
}

TEST(KeyValueStoreCrashTest, KilledWriterLeavesOneWholeSnapshot) {
    TempDir dir;
    std::mt19937 rng(20240501);
    std::uniform_int_distribution<int> delayMicros(200, 12000);

    int lastGeneration = 0;
    int roundsThatSaved = 0;
    for (int round = 0; round < 100; ++round) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << "fork failed";
        if (child == 0) {
            ::close(report[0]);
            RunWriter(dir.path(), report[1]);
        }
        ::close(report[1]);

        // The kill lands a random while after the writer's first confirmed save of the round: on
        // a loaded machine a fresh process can need longer than any fixed delay to get that far,
        // and a kill before it would test nothing new.
        int confirmed = 0, reported;
        pollfd first{report[0], POLLIN, 0};
        if (::poll(&first, 1, 10000) == 1 && ::read(report[0], &reported, sizeof reported) == sizeof reported)
            confirmed = reported;
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own in round " << round;
        while (::read(report[0], &reported, sizeof reported) == sizeof reported)
            confirmed = reported;
        ::close(report[0]);

        LogCapture log;
        KeyValueStore check(dir.path());
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << "round " << round << ": " << log.Dump();
        EXPECT_EQ(check.loadSource(), lastGeneration == 0 && confirmed == 0 && check.Count() == 0
                                          ? KeyValueStore::LoadSource::Nothing
                                          : KeyValueStore::LoadSource::Current);
        EXPECT_TRUE(check.writable()) << "a killed process leaves no lock behind";
        const int generation = CheckSnapshot(check);
        // A completed rename is never undone by a later kill, and what Save reported is there.
        EXPECT_GE(generation, lastGeneration) << "round " << round;
        EXPECT_GE(generation, confirmed) << "round " << round;
        // The previous generation is whole too, and not newer.
        std::vector<uint8_t> bytes;
        std::string why;
        const std::string previous = check.filePath() + std::string(KeyValueStore::kPreviousSuffix);
        if (AtomicFile::ReadAll(previous, KeyValueStore::kMaxFileBytes, bytes, why) ==
            AtomicFile::ReadResult::Ok) {
            KeyValueMap entries;
            EXPECT_TRUE(KeyValueFile::Decode(bytes.data(), bytes.size(), entries, why)) << why;
            auto it = entries.find("generation");
            ASSERT_NE(it, entries.end());
            EXPECT_LE(std::get<int32_t>(it->second), generation);
        }
        roundsThatSaved += generation > lastGeneration;
        lastGeneration = generation;
        if (::testing::Test::HasFailure()) break;
    }
    // The kills must land both between and during saves to mean anything.
    EXPECT_GT(roundsThatSaved, 10);
    for (const auto& name : dir.List())
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
}

} // namespace
