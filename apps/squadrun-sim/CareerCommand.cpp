// squadrun-sim career --from A --to B --seeds S1-S2 --player buyer|saver|idle [--attempts K]
//                     [--jobs N] [--bot NAME] --out FILE.jsonl
// Each seed is one player: a fresh store at level A, levels played in order through the real
// screens, a lost level retried up to K times, coins spent between levels by the policy with
// taps on the menu's upgrade buttons. One JSON line per attempt. Seeds run in child processes,
// one process per seed, at most N at a time; each child starts from the same untouched parent,
// so the lines do not depend on N. The lines are written in seed order.
#include "Commands.h"
#include "Level/LevelController.h"
#include "Level/LevelGenerator.h"
#include "Level/LevelManager.h"
#include "Level/LevelRun.h"
#include "Level/RunBot.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Player/PlayerData.h"
#include "ScreenRun.h"
#include "Shell/GameTypes.h"
#include "SimCommon.h"
#include "UI/MenuUI.h"
#include "UI/ScreenFlow.h"
#include "UI/UIManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Plays whole careers headless and gathers one JSON line per attempt. The command parses its
// options, forks a child for each seed, and the child plays that seed into a part file, which the
// parent copies into the output once all children have ended. Parent and child meet only through
// the part file's name and the exit code: a nonzero code drops that seed's lines. Within a child,
// an attempt waits for the menu, clears pop-ups, spends coins if the policy says so, notes coins
// and levels, plays, then writes its line; that order decides what the numbers mean.
enum class Policy { Buyer, Saver, Idle };

struct Options {
    int from = 1, to = 10;
    uint32_t firstSeed = 1, lastSeed = 10;
    Policy policy = Policy::Buyer;
    std::string player = "buyer";
    int attempts = 3;
    // 0 stands for "not given" and is replaced by the number of hardware threads after parsing;
    // --jobs itself accepts only 1 and up.
    int jobs = 0;
    std::string bot = "seeker";
    std::string out;
    int maxFrames = 60 * 60 * 4; // per attempt, screens included
};

int Usage() {
    std::fprintf(stderr, "usage: squadrun-sim career --from A --to B --seeds S1-S2 --player buyer|saver|idle "
                         "[--attempts K] [--jobs N] [--bot straight|seeker] --out FILE.jsonl\n");
    return 2;
}

// Polled by RunUntil and asked again after the pop-ups are dismissed. The generator and controller
// may not exist yet while the scene loads, so a null instance counts as not ready.
bool LevelReady() {
    LevelGenerator* g = LevelGenerator::Instance();
    LevelController* lc = LevelController::Instance();
    UIManager& ui = UIManager::Instance();
    return g && g->isBuilt() && lc && lc->RoleNumber() > 0 && ui.IsTheUIShowing("MenuUI") &&
           !ui.IsTheUIShowing("LoadingUI");
}

// Taps the cheapest upgrade the coins pay for, again and again, through the menu's buttons.
int BuyUpgrades(HeadlessApp& app) {
    ScreenFlow screens(app);
    PlayerData& pd = PlayerData::Instance();
    int bought = 0;
    // The bound ends the loop even if the levels keep changing; normally one of the breaks below
    // ends it first.
    for (int guard = 0; guard < 500; ++guard) {
        const int fire = pd.FireRateLv, damage = pd.DamageLv;
        // A track at its top level gets cost -1, which takes it out of the choice. With both at
        // the top, cost stays -1 and the loop ends.
        const bool fireNext = fire < UpgradeGroup::MaxLevelOf(EUpgradeGroupType::FireRate);
        const bool damageNext = damage < UpgradeGroup::MaxLevelOf(EUpgradeGroupType::Damage);
        const int fireCost = fireNext ? UpgradeGroup::CostOf(EUpgradeGroupType::FireRate, fire) : -1;
        const int damageCost = damageNext ? UpgradeGroup::CostOf(EUpgradeGroupType::Damage, damage) : -1;
        // A tie goes to fire rate: costs 50 and 50 pick fire rate, -1 and 80 pick damage. Since
        // the cheaper one is picked, too little gold for it means the other is out of reach as
        // well.
        const bool pickFire = fireCost >= 0 && (damageCost < 0 || fireCost <= damageCost);
        const int cost = pickFire ? fireCost : damageCost;
        if (cost < 0 || pd.Gold < cost) break;
        if (!screens.Tap("MenuUI", pickFire ? "Center/Upgrade/FireRate" : "Center/Upgrade/Damage")) break;
        if (pd.FireRateLv == fire && pd.DamageLv == damage) break; // the button did not take it
        ++bought;
    }
    return bought;
}

// Gives the difficulty's name, a colon and the drawn segment ids after the first: ids 4, 7, 2 end
// in ":7,2". With one id or none there is no colon.
std::string Road() {
    LevelGenerator* g = LevelGenerator::Instance();
    if (!g) return "";
    std::string road = LevelGenerator::DifficultyName(g->difficulty());
    const auto& ids = g->segmentIds();
    for (size_t i = 1; i < ids.size(); ++i) // the first draw is the start segment's place
        road += (i == 1 ? ":" : ",") + std::to_string(ids[i]);
    return road;
}

// One player's career; lines go to `out`. Returns the process exit code.
int PlaySeed(const Options& opt, uint32_t seed, std::FILE* out) {
    // Seeded once per career, before the app is built, from the player's seed and the first level;
    // later levels and retries do not seed again.
    LevelRun::Seed(LevelRun::SeedOf(seed, opt.from));
    // Declared before the app so that it outlives it, also on the early return below.
    Sim::TempStore store;
    HeadlessApp::Options appOptions;
    appOptions.storeDirectory = store.path();
    auto app = std::make_unique<HeadlessApp>(appOptions);
    RegisterGameTypes();
    std::unique_ptr<RunBot> bot = RunBot::Make(opt.bot);
    {
        // The scope ends this LevelRun before the first attempt makes its own.
        LevelRun boot(*app);
        if (!boot.Launch(opt.from)) {
            std::fprintf(stderr, "squadrun-sim: scene \"Main\" did not load\n");
            return 1;
        }
    }
    // Set by a loss and cleared by a win, and the next level starts only after a win. So a saver
    // buys nothing before a first attempt, only before retries.
    bool lostLast = false;
    int code = 0;
    for (int level = opt.from; level <= opt.to && code == 0; ++level) {
        bool won = false;
        for (int attempt = 1; attempt <= opt.attempts && !won; ++attempt) {
            // Waits at most 3600 frames, one minute at 60 per second. The wait is kept because it
            // counts towards the attempt's sim_seconds.
            const int readyFrames = app->RunUntil(LevelReady, 60 * 60);
            ScreenFlow(*app).DismissDaily(); // the sign-in, the box round, a gift: as a player in a hurry
            // The level check catches a game that did not move on after a win or did not stay
            // after a loss; without it the line would carry the wrong level number.
            if (!LevelReady() || LevelManager::Instance().CurrentLevel() != level) {
                std::fprintf(stderr, "squadrun-sim: seed %u: level %d was not ready at the menu\n", seed,
                             level);
                code = 1;
                break;
            }
            if (opt.policy == Policy::Buyer || (opt.policy == Policy::Saver && lostLast)) BuyUpgrades(*app);
            PlayerData& pd = PlayerData::Instance();
            // Taken after the shopping, so coins_after minus coins_before is what the attempt
            // earned, and the upgrade levels are those it was played with.
            const int coinsBefore = pd.Gold, fireLv = pd.FireRateLv, damageLv = pd.DamageLv;
            const std::string road = Road();
            const int startFrame = app->frame();
            LevelRun run(*app);
            LevelRunResult r = PlayThroughScreens(*app, run, *bot, opt.maxFrames);
            const double frameSeconds = 1.0 / 60.0;
            // The duration stops at the frame of the result, or covers all frames when there was
            // none: a result at frame 2700 gives 45.000. sim_seconds also takes in the wait for
            // the menu and the screens after the run.
            std::fprintf(out,
                         "{\"seed\":%u,\"level\":%d,\"attempt\":%d,\"player\":\"%s\",\"bot\":\"%s\","
                         "\"result\":\"%s\",\"duration\":%.3f,\"sim_seconds\":%.3f,\"coins_before\":%d,"
                         "\"coins_after\":%d,\"fire_rate_lv\":%d,\"damage_lv\":%d,\"soldiers\":%d,"
                         "\"merges\":%d,\"skills_used\":%d,\"zombies_killed\":%d,\"road\":\"%s\"}\n",
                         seed, level, attempt, opt.player.c_str(), opt.bot.c_str(), Sim::ResultName(r.result),
                         r.resultFrame >= 0 ? r.resultFrame * frameSeconds : r.frames * frameSeconds,
                         (app->frame() - startFrame + readyFrames) * frameSeconds, coinsBefore,
                         static_cast<int>(pd.Gold), fireLv, damageLv, r.soldiersAtFinish, r.merges,
                         r.skillsUsed, r.zombiesKilled, road.c_str());
            std::fflush(out);
            // An attempt that ran out of frames has its line written already, but the code 1 makes
            // the parent drop the whole seed. Losing every attempt is different: that is a valid
            // end and leaves the code at 0.
            if (r.result == Status::None) {
                std::fprintf(stderr, "squadrun-sim: seed %u: level %d attempt %d ended without a result\n",
                             seed, level, attempt);
                code = 1;
                break;
            }
            won = r.result == Status::Victory;
            lostLast = !won;
        }
        if (!won) break; // stuck: the career ends here
    }
    // The app goes down while its store directory still exists and the seed is still set.
    app.reset();
    LevelRun::Unseed();
    return code;
}

bool CopyInto(const std::string& part, std::ofstream& out) {
    std::ifstream in(part, std::ios::binary);
    if (!in) return false;
    // Streaming an empty file would set the fail bit on `out` and spoil the parent's final check.
    // A seed that exits with 0 has written at least one line, because --from is not above --to and
    // attempts is at least 1. Write errors are not reported here but stay in the stream's state.
    out << in.rdbuf();
    return true;
}

} // namespace

int CareerCommand(int argc, char** argv) {
    Options opt;
    bool haveSeeds = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Every option takes a value, so a flag in last place is a usage error.
        if (i + 1 >= argc) return Usage();
        const char* v = argv[++i];
        // Range checks sit in the conditions below: a value out of range matches no branch and
        // falls through to the usage text. For --bot a bot is made just to test the name and is
        // dropped at once.
        long long n = 0, m = 0;
        if (a == "--from" && Sim::ParseInt(v, 1, 100000, n))
            opt.from = static_cast<int>(n);
        else if (a == "--to" && Sim::ParseInt(v, 1, 100000, n))
            opt.to = static_cast<int>(n);
        else if (a == "--seeds" && Sim::ParseRange(v, 0, 0xffffffffll, n, m)) {
            opt.firstSeed = static_cast<uint32_t>(n);
            opt.lastSeed = static_cast<uint32_t>(m);
            haveSeeds = true;
        } else if (a == "--attempts" && Sim::ParseInt(v, 1, 1000, n))
            opt.attempts = static_cast<int>(n);
        else if (a == "--jobs" && Sim::ParseInt(v, 1, 4096, n))
            opt.jobs = static_cast<int>(n);
        else if (a == "--player") {
            opt.player = v;
            if (opt.player == "buyer")
                opt.policy = Policy::Buyer;
            else if (opt.player == "saver")
                opt.policy = Policy::Saver;
            else if (opt.player == "idle")
                opt.policy = Policy::Idle;
            else
                return Usage();
        } else if (a == "--bot" && RunBot::Make(v))
            opt.bot = v;
        else if (a == "--out")
            opt.out = v;
        else
            return Usage();
    }
    if (!haveSeeds || opt.out.empty() || opt.from > opt.to) return Usage();
    // hardware_concurrency may return 0 when the count is unknown; at least one job is needed or
    // the fork loop would wait with nothing running.
    if (opt.jobs <= 0) opt.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    // Children write one part file per seed next to the output; the parent joins them in order.
    std::map<pid_t, uint32_t> running;
    std::map<uint32_t, int> codes;
    // Parent and child both derive the name here: seed 7 of out.jsonl goes to out.jsonl.part7.
    auto partOf = [&](uint32_t seed) { return opt.out + ".part" + std::to_string(seed); };
    // Blocks until one child ends and files its code under its seed. An interrupted wait changes
    // nothing, which is fine because both callers loop on the size of `running`.
    auto reap = [&] {
        int status = 0;
        pid_t pid = wait(&status);
        if (pid < 0) {
            if (errno == EINTR) return;
            for (auto& [lost, seed] : running) // no child left to wait for: count them failed
                codes[seed] = 1;
            running.clear();
            return;
        }
        auto it = running.find(pid);
        if (it == running.end()) return;
        // A child killed by a signal gets 128 plus the signal's number, as in a shell: signal 9
        // becomes 137, so it cannot pass for success.
        codes[it->second] =
            WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        running.erase(it);
    };
    // Text still buffered at the fork would be copied into each child and printed again by its
    // flush.
    std::fflush(nullptr);
    // The counter is 64 bits wide because the last seed may be 4294967295; a 32-bit one would wrap
    // to 0 and the loop would not end.
    for (uint64_t s = opt.firstSeed; s <= opt.lastSeed; ++s) {
        while (static_cast<int>(running.size()) >= opt.jobs)
            reap();
        const auto seed = static_cast<uint32_t>(s);
        pid_t pid = fork();
        // A failed fork costs only this seed; the others still run.
        if (pid < 0) {
            std::perror("squadrun-sim: fork");
            codes[seed] = 1;
            continue;
        }
        if (pid == 0) {
            std::FILE* f = std::fopen(partOf(seed).c_str(), "w");
            int code = f ? PlaySeed(opt, seed, f) : 1;
            // Closing writes out the last buffered lines, so a full disk can first show here and
            // must fail the seed.
            if (f && std::fclose(f) != 0) code = 1;
            std::fflush(nullptr);
            // _exit skips the exit handlers and static destructors inherited from the parent, and
            // flushes no stdio, hence the flush before it.
            _exit(code);
        }
        running[pid] = seed;
    }
    while (!running.empty())
        reap();

    std::ofstream out(opt.out, std::ios::binary | std::ios::trunc);
    int failed = 0;
    for (uint64_t s = opt.firstSeed; s <= opt.lastSeed; ++s) {
        const auto seed = static_cast<uint32_t>(s);
        const std::string part = partOf(seed);
        // The code is tested first, so a failed seed's partial lines stay out of the output. Its
        // part file is removed all the same.
        if (codes[seed] != 0 || !CopyInto(part, out)) {
            std::fprintf(stderr, "squadrun-sim: seed %u failed (exit %d)\n", seed, codes[seed]);
            ++failed;
        }
        std::remove(part.c_str());
    }
    // Also catches an output that could not be opened, since writes to such a stream only keep it
    // failed.
    if (!out) {
        std::fprintf(stderr, "squadrun-sim: cannot write %s\n", opt.out.c_str());
        return 1;
    }
    std::fprintf(stderr, "squadrun-sim: career of %u seeds, levels %d-%d, %s, %d jobs: %d failed\n",
                 opt.lastSeed - opt.firstSeed + 1, opt.from, opt.to, opt.player.c_str(), opt.jobs, failed);
    return failed == 0 ? 0 : 1;
}
