// squadrun-sim report FILE.jsonl... --out report.html
// Reads career lines (squadrun-sim career) and writes one self-contained HTML page: per level
// and policy the first-attempt win rate with its 95 % interval, attempts to clear, run
// duration, coins earned and upgrade levels; the career's time to reach levels 10, 30 and 60.
// Charts are inline SVG; nothing is loaded from anywhere. A damaged line is reported with its
// file and line number and skipped.
#include "Commands.h"
#include "Platform/Serialization/JsonValue.h"
#include "SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Turns attempt lines into statistics and renders them as charts and tables. ReadLines appends
// every usable line to one vector in file order; the command then groups it by policy and level,
// and derives career clocks, win intervals and final losses from it. Charts and tables both read
// those groups, with Quantile supplying medians and bands. The order within a seed matters: the
// clock adds up attempts as they come, and the last one seen decides where a career ended. The
// page is built in one string and written at the end.
struct Attempt {
    std::string player;
    uint32_t seed = 0;
    int level = 0, attempt = 0;
    bool won = false;
    double duration = 0, simSeconds = 0;
    int coinsBefore = 0, coinsAfter = 0, fireLv = 0, damageLv = 0, soldiers = 0;
};

// Reads one file; false when it cannot be read at all.
bool ReadLines(const std::string& file, std::vector<Attempt>& out, int& skipped) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    // Blank lines are skipped but still counted, so the number in a message matches the one an
    // editor shows.
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty()) continue;
        std::string error;
        std::optional<JsonValue> doc = JsonValue::Parse(line, &error);
        // Both helpers give nothing when the line did not parse, the key is absent or the value
        // has another type, so one test further down covers all these cases.
        auto num = [&](const char* key) -> std::optional<double> {
            const JsonValue* v = doc ? doc->Find(key) : nullptr;
            return v ? v->AsDouble() : std::nullopt;
        };
        auto str = [&](const char* key) -> std::optional<std::string> {
            const JsonValue* v = doc ? doc->Find(key) : nullptr;
            auto s = v ? v->AsString() : std::nullopt;
            return s ? std::optional<std::string>(std::string(*s)) : std::nullopt;
        };
        Attempt a;
        auto player = str("player"), result = str("result");
        auto seed = num("seed"), level = num("level"), attempt = num("attempt"), duration = num("duration");
        // These fields are required. The ones read with value_or below may be absent, and then
        // count as 0, or as the run's duration for sim_seconds.
        if (!doc || !player || !result || !seed || !level || !attempt || !duration || *level < 1 ||
            *attempt < 1) {
            std::fprintf(stderr, "%s:%d: error: not a career line%s%s; skipped\n", file.c_str(), n,
                         error.empty() ? "" : ": ", error.c_str());
            ++skipped;
            continue;
        }
        a.player = *player;
        a.seed = static_cast<uint32_t>(*seed);
        a.level = static_cast<int>(*level);
        a.attempt = static_cast<int>(*attempt);
        // Any result other than "Victory" counts as a loss.
        a.won = *result == "Victory";
        a.duration = *duration;
        a.simSeconds = num("sim_seconds").value_or(*duration);
        a.coinsBefore = static_cast<int>(num("coins_before").value_or(0));
        a.coinsAfter = static_cast<int>(num("coins_after").value_or(0));
        a.fireLv = static_cast<int>(num("fire_rate_lv").value_or(0));
        a.damageLv = static_cast<int>(num("damage_lv").value_or(0));
        a.soldiers = static_cast<int>(num("soldiers").value_or(0));
        out.push_back(a);
    }
    return true;
}

// Takes its own copy to sort, so the caller's samples keep their order. It interpolates between
// neighbours: for 10, 20, 40 and q 0.9 the position is 1.8, giving 20 * 0.2 + 40 * 0.8 = 36. No
// samples give 0, so callers that must tell "none" from zero test for empty themselves.
double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    const double pos = q * static_cast<double>(v.size() - 1);
    const auto i = static_cast<size_t>(pos);
    const double f = pos - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

// Wilson score interval at 95 %: honest at small counts and at 0 % or 100 %.
void Wilson(int wins, int n, double& lo, double& hi) {
    // Without attempts nothing is known about the rate: the interval is all of 0 to 1, and the
    // division by n is avoided.
    if (n == 0) {
        lo = 0;
        hi = 1;
        return;
    }
    // z is the normal quantile that leaves 2.5 % on each side; z2 is its square already divided by
    // n. For 8 wins of 10, p is 0.8, the centre 0.717 and half the width 0.227, so the interval is
    // 0.49 to 0.94. For 10 of 10 it still reaches down to 0.72.
    const double z = 1.959964, p = static_cast<double>(wins) / n, z2 = z * z / n;
    const double centre = (p + z2 / 2) / (1 + z2);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4.0 * n)) / (1 + z2);
    lo = std::max(0.0, centre - half);
    hi = std::min(1.0, centre + half);
}

// One level under one policy. The first-attempt counts and the upgrade samples take one entry per
// first attempt, while durations and coins take one for every attempt, retries included.
struct LevelStats {
    int firstN = 0, firstWins = 0;
    double winLo = 0, winHi = 1;
    std::vector<double> clearAttempts; // of the seeds that cleared it
    int stuck = 0;                     // seeds whose career ended here
    std::vector<double> durations, coins, fire, damage;
};

// Everything known about one policy. The level map is ordered, so the table rows come out by
// rising level.
struct PolicyStats {
    std::map<int, LevelStats> levels;
    std::set<uint32_t> seeds;
    // Per seed: simulated seconds spent before the first attempt at each level.
    std::map<uint32_t, std::map<int, double>> reachedAt;
};

// Known policies keep their colour whatever else is in the input. For others the index is the
// place among all policies by name, known ones included, and wraps after three.
const char* ColorOf(const std::string& player, int index) {
    if (player == "buyer") return "#2a6fdb";
    if (player == "saver") return "#e08a1e";
    if (player == "idle") return "#3a9d4a";
    static const char* kOthers[] = {"#8a3ab9", "#b93a6a", "#3ab9b0"};
    return kOthers[index % 3];
}

// For short numbers: snprintf cuts anything beyond 63 characters. The format must take exactly one
// double, and a literal percent sign is written twice.
std::string Fmt(const char* format, double v) {
    char b[64];
    std::snprintf(b, sizeof b, format, v);
    return b;
}

} // namespace

int ReportCommand(int argc, char** argv) {
    std::vector<std::string> inputs;
    std::string outFile;
    for (int i = 2; i < argc; ++i) {
        // An unknown option, or --out in last place, empties the inputs and ends the loop, so it
        // lands in the usage check below.
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            outFile = argv[++i];
        else if (!a.empty() && a[0] != '-')
            inputs.push_back(a);
        else
            inputs.clear(), i = argc;
    }
    if (inputs.empty() || outFile.empty()) {
        std::fprintf(stderr, "usage: squadrun-sim report FILE.jsonl... --out report.html\n");
        return 2;
    }
    std::vector<Attempt> all;
    int skipped = 0;
    // An unreadable file stops the whole report, unlike a damaged line, which is only counted.
    for (const std::string& f : inputs)
        if (!ReadLines(f, all, skipped)) {
            std::fprintf(stderr, "squadrun-sim: cannot read %s\n", f.c_str());
            return 1;
        }
    // Everything below relies on at least one attempt, beginning with all.front() for the level
    // range.
    if (all.empty()) {
        std::fprintf(stderr, "squadrun-sim: no career lines in the input\n");
        return 1;
    }

    // Ordered by name, which fixes the order of policies in the charts, the summary and the
    // tables.
    std::map<std::string, PolicyStats> policies;
    int minLevel = all.front().level, maxLevel = all.front().level;
    // Attempts of one seed are consecutive and in order (career writes them so).
    for (const Attempt& a : all) {
        PolicyStats& p = policies[a.player];
        LevelStats& l = p.levels[a.level];
        minLevel = std::min(minLevel, a.level);
        maxLevel = std::max(maxLevel, a.level);
        p.seeds.insert(a.seed);
        if (a.attempt == 1) {
            ++l.firstN;
            l.firstWins += a.won ? 1 : 0;
            l.fire.push_back(a.fireLv);
            l.damage.push_back(a.damageLv);
        }
        // The number of the winning attempt is the count needed to clear: a win on the third try
        // adds 3. Seeds that did not clear the level add nothing and show up under `stuck`
        // instead.
        if (a.won) l.clearAttempts.push_back(a.attempt);
        l.durations.push_back(a.duration);
        l.coins.push_back(a.coinsAfter - a.coinsBefore);
    }
    // The clock of each career: the simulated time before its first attempt at each level; a
    // career that cleared the last level reached the one after it.
    for (auto& [name, p] : policies) {
        std::map<uint32_t, double> clock;
        for (const Attempt& a : all) {
            if (a.player != name) continue;
            double& t = clock[a.seed];
            // emplace keeps the first entry, so retries do not move the time. If level 1 takes 50
            // s for a loss and 60 s for a win, level 1 is reached at 0 and level 2 at 110. The
            // time must be stored before this attempt is added to the clock.
            p.reachedAt[a.seed].emplace(a.level, t);
            t += a.simSeconds;
            // No attempt exists beyond the highest level, so the win itself marks the next one as
            // reached. For levels 1 to 9 this supplies the entry for level 10.
            if (a.won && a.level == maxLevel) p.reachedAt[a.seed].emplace(maxLevel + 1, t);
        }
        // Intervals need the finished counts, so they are computed only after all attempts have
        // been grouped.
        for (auto& [lv, l] : p.levels) {
            Wilson(l.firstWins, l.firstN, l.winLo, l.winHi);
            (void)lv;
        }
        // A seed whose last attempt at a level lost has its career end there.
        std::map<uint32_t, const Attempt*> last;
        // Later attempts overwrite earlier ones, leaving each seed's final attempt. The pointers
        // stay valid because `all` no longer changes.
        for (const Attempt& a : all)
            if (a.player == name) last[a.seed] = &a;
        for (auto& [seed, a] : last)
            if (!a->won) ++p.levels[a->level].stuck;
    }

    // Holds every level from lowest to highest, also those nobody played, so that all series share
    // one axis.
    std::vector<int> xs;
    for (int lv = minLevel; lv <= maxLevel; ++lv)
        xs.push_back(lv);
    // Builds one series per policy. `value` gives a level's point and `band` its lower and upper
    // edge; each may be empty. A level the policy did not play gets empty entries, so y, lo and hi
    // keep the same length as xs.
    auto series = [&](auto value, auto band) {
        std::vector<SvgSeries> out;
        int index = 0;
        for (auto& [name, p] : policies) {
            SvgSeries s;
            s.name = name;
            s.color = ColorOf(name, index++);
            bool anyBand = false;
            for (int lv : xs) {
                auto it = p.levels.find(lv);
                if (it == p.levels.end()) {
                    s.y.push_back(std::nullopt);
                    s.lo.push_back(std::nullopt);
                    s.hi.push_back(std::nullopt);
                    continue;
                }
                s.y.push_back(value(it->second));
                auto [lo, hi] = band(it->second);
                s.lo.push_back(lo);
                s.hi.push_back(hi);
                // This tests whether a lower edge exists, not its value: an edge at 0.0 still
                // counts as a band.
                anyBand = anyBand || lo;
            }
            // A series without any edge drops both lists instead of carrying lists of empty
            // entries.
            if (!anyBand) s.lo.clear(), s.hi.clear();
            out.push_back(std::move(s));
        }
        return out;
    };
    using Opt = std::optional<double>;
    auto noBand = [](const LevelStats&) { return std::pair<Opt, Opt>{}; };
    // Median line and 10th-90th percentile band of one of the per-level samples.
    auto spread = [&](std::vector<double> LevelStats::*sample) {
        return series(
            [sample](const LevelStats& l) -> Opt {
                // The empty test comes first because Quantile would return 0 and draw a point
                // where there is no data.
                return (l.*sample).empty() ? Opt() : Opt(Quantile(l.*sample, 0.5));
            },
            [sample](const LevelStats& l) {
                if ((l.*sample).empty()) return std::pair<Opt, Opt>{};
                return std::pair<Opt, Opt>{Quantile(l.*sample, 0.1), Quantile(l.*sample, 0.9)};
            });
    };

    std::vector<SvgChart> charts;
    {
        SvgChart c;
        c.title = "First-attempt win rate (band: 95 % interval)";
        c.yLabel = "wins";
        c.x = xs;
        c.percent = true;
        c.series = series(
            [](const LevelStats& l) -> Opt { return l.firstN ? Opt(double(l.firstWins) / l.firstN) : Opt(); },
            [](const LevelStats& l) {
                return std::pair<Opt, Opt>{l.winLo, l.winHi};
            });
        // The goal is a step: 0.8 up to level 10 and 0.45 from 11 on. With levels 1 to 30 two
        // lines are drawn and only the second carries the label; if the range ends by level 10,
        // the first one gets it.
        c.targets.push_back({double(xs.front()), std::min(10.0, double(xs.back())), 0.8, ""});
        if (xs.back() > 10)
            c.targets.push_back({std::max(11.0, double(xs.front())), double(xs.back()), 0.45, "target"});
        else
            c.targets.back().label = "target";
        charts.push_back(c);
    }
    // The starting values are lower limits for the axis tops, so tiny or empty samples do not
    // flatten a chart. Durations and coins use the 90th percentile, which is where their band
    // ends, so a single outlier does not squeeze the rest.
    double maxAttempts = 1, maxDuration = 10, maxCoins = 10, maxUpgrade = 1;
    for (auto& [name, p] : policies)
        for (auto& [lv, l] : p.levels) {
            for (double v : l.clearAttempts)
                maxAttempts = std::max(maxAttempts, v);
            maxDuration = std::max(maxDuration, Quantile(l.durations, 0.9));
            maxCoins = std::max(maxCoins, Quantile(l.coins, 0.9));
            for (double v : l.fire)
                maxUpgrade = std::max(maxUpgrade, v);
            for (double v : l.damage)
                maxUpgrade = std::max(maxUpgrade, v);
        }
    {
        SvgChart c;
        c.title = "Attempts to clear (median; band: 10th-90th percentile)";
        c.yLabel = "attempts";
        c.x = xs;
        c.yMin = 0;
        c.yMax = std::ceil(maxAttempts) + 0.5;
        c.series = spread(&LevelStats::clearAttempts);
        c.targets.push_back({double(xs.front()), double(xs.back()), 3, "at most"});
        charts.push_back(c);
    }
    {
        SvgChart c;
        c.title = "Run duration, start to result (median; band: 10th-90th percentile)";
        c.yLabel = "seconds";
        c.x = xs;
        // Rounds up to full tens with at least 70, which keeps the 60 s line in view: 83.2 gives
        // 90, and 41 gives 70.
        c.yMax = std::ceil(std::max(maxDuration, 70.0) / 10) * 10;
        c.series = spread(&LevelStats::durations);
        c.targets.push_back({double(xs.front()), double(xs.back()), 30, "30 s"});
        c.targets.push_back({double(xs.front()), double(xs.back()), 60, "60 s"});
        charts.push_back(c);
    }
    {
        SvgChart c;
        c.title = "Coins earned per attempt (median; band: 10th-90th percentile)";
        c.yLabel = "coins";
        c.x = xs;
        c.yMax = maxCoins * 1.1;
        c.series = spread(&LevelStats::coins);
        charts.push_back(c);
    }
    {
        SvgChart c;
        c.title = "Upgrade levels at the first attempt (median; solid: damage, light: fire rate)";
        c.yLabel = "upgrade level";
        c.x = xs;
        c.yMax = std::ceil(maxUpgrade) + 1;
        // No bands here, since each policy already draws two lines, damage first and fire rate
        // after it.
        c.series = series(
            [](const LevelStats& l) -> Opt {
                return l.damage.empty() ? Opt() : Opt(Quantile(l.damage, 0.5));
            },
            noBand);
        for (auto& s : c.series)
            s.name += " damage";
        // Runs over the same policies in the same order, so each gets the colour it had for
        // damage, which is then swapped for a lighter one.
        auto fire = series(
            [](const LevelStats& l) -> Opt { return l.fire.empty() ? Opt() : Opt(Quantile(l.fire, 0.5)); },
            noBand);
        for (auto& s : fire) {
            s.name += " fire rate";
            // Matches the literal colours from ColorOf, so a change there must be repeated here.
            // Every colour but the first two, idle's included, becomes the same light green.
            s.color = s.color == "#2a6fdb" ? "#8fb4f0" : s.color == "#e08a1e" ? "#f0c68f" : "#9bd3a4";
            c.series.push_back(s);
        }
        charts.push_back(c);
    }

    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
                       "<title>Squad Run balance report</title>\n<style>\n"
                       "body{font-family:sans-serif;margin:24px;color:#222;max-width:980px}\n"
                       "table{border-collapse:collapse;margin:8px 0 24px;font-size:13px}\n"
                       "th,td{border:1px solid #ccc;padding:3px 7px;text-align:right}\n"
                       "th{background:#f0f0f0}td.l{text-align:left}.bad{background:#fbe0e0}\n"
                       "svg{display:block;margin:10px 0}\n</style></head><body>\n"
                       "<h1>Squad Run balance report</h1>\n<p>";
    html += std::to_string(all.size()) + " attempts from " + std::to_string(inputs.size()) +
            " file(s), levels " + std::to_string(minLevel) + "&ndash;" + std::to_string(maxLevel) + ".";
    // Policy names come from the input lines, so they are escaped wherever they enter the page.
    for (auto& [name, p] : policies)
        html += " <b>" + XmlEscape(name) + "</b>: " + std::to_string(p.seeds.size()) + " seeds.";
    if (skipped) html += " " + std::to_string(skipped) + " damaged line(s) skipped.";
    html += "</p>\n";

    html += "<h2>Career: time to reach a level</h2>\n<table><tr><th>policy</th>";
    const int milestones[] = {10, 30, 60};
    for (int m : milestones)
        html += "<th>level " + std::to_string(m) + ": reached</th><th>median</th><th>90th pct</th>";
    html += "</tr>\n";
    for (auto& [name, p] : policies) {
        html += "<tr><td class=\"l\">" + XmlEscape(name) + "</td>";
        for (int m : milestones) {
            std::vector<double> t;
            // Careers that did not get as far as the milestone have no entry and are left out, so
            // median and 90th percentile describe only those that reached it. Seconds become
            // minutes here.
            for (auto& [seed, levels] : p.reachedAt)
                if (auto it = levels.find(m); it != levels.end()) t.push_back(it->second / 60);
            // One level past the highest still counts, because clearing the last level reaches it.
            // A milestone outside the range shows a dash, one inside that nobody reached shows 0
            // out of the seeds.
            const bool inRange = m >= minLevel && m <= maxLevel + 1;
            if (!inRange || t.empty()) {
                html += "<td>" + std::string(inRange ? "0/" + std::to_string(p.seeds.size()) : "&mdash;") +
                        "</td><td>&mdash;</td><td>&mdash;</td>";
                continue;
            }
            html += "<td>" + std::to_string(t.size()) + "/" + std::to_string(p.seeds.size()) + "</td><td>" +
                    Fmt("%.1f min", Quantile(t, 0.5)) + "</td><td>" + Fmt("%.1f min", Quantile(t, 0.9)) +
                    "</td>";
        }
        html += "</tr>\n";
    }
    html +=
        "</table>\n<p>Time is simulated play from the first menu: every attempt's run and its screens.</p>\n";

    html += "<h2>Per level</h2>\n";
    for (const SvgChart& c : charts)
        html += c.Render();

    for (auto& [name, p] : policies) {
        html += "<h3>" + XmlEscape(name) +
                "</h3>\n<table><tr><th>level</th><th>first-attempt wins</th><th>95 % interval</th>"
                "<th>median attempts to clear</th><th>careers ended here</th><th>median run (s)</th>"
                "<th>median coins earned</th><th>fire rate / damage (median)</th></tr>\n";
        for (auto& [lv, l] : p.levels) {
            // A level without first attempts gets rate 0 and is therefore shaded. The goals must
            // stay in step with the target lines of the win-rate chart.
            const double rate = l.firstN ? double(l.firstWins) / l.firstN : 0;
            const double goal = lv <= 10 ? 0.8 : 0.45;
            const double dur = Quantile(l.durations, 0.5);
            html += "<tr><td>" + std::to_string(lv) + "</td><td" + (rate < goal ? " class=\"bad\"" : "") +
                    ">" + std::to_string(l.firstWins) + "/" + std::to_string(l.firstN) + " (" +
                    Fmt("%.0f %%", rate * 100) + ")</td><td>" + Fmt("%.0f", l.winLo * 100) + "&ndash;" +
                    Fmt("%.0f %%", l.winHi * 100) + "</td><td";
            // A level nobody cleared shows a dash and is shaded, just like a median above 3;
            // exactly 3 still meets the target.
            const double med = l.clearAttempts.empty() ? 0 : Quantile(l.clearAttempts, 0.5);
            html += std::string(l.clearAttempts.empty() || med > 3 ? " class=\"bad\"" : "") + ">" +
                    (l.clearAttempts.empty() ? std::string("&mdash;") : Fmt("%.1f", med)) + "</td><td>" +
                    std::to_string(l.stuck) + "</td><td" + (dur < 30 || dur > 60 ? " class=\"bad\"" : "") +
                    ">" + Fmt("%.1f", dur) + "</td><td>" + Fmt("%.0f", Quantile(l.coins, 0.5)) + "</td><td>" +
                    Fmt("%.0f", Quantile(l.fire, 0.5)) + " / " + Fmt("%.0f", Quantile(l.damage, 0.5)) +
                    "</td></tr>\n";
        }
        html += "</table>\n";
    }
    html +=
        "<p>Targets: a buyer wins the first attempt of levels 1&ndash;10 in at least 80 % of seeds and of "
        "every "
        "later level in at least 45 %; no level's median attempts above 3; runs of 30&ndash;60 s. Cells that "
        "miss a target are shaded.</p>\n</body></html>\n";

    // Opened only once the page is complete, so the error exits above leave an existing report
    // untouched. A failed open is noticed by the check after the write.
    std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
    out << html;
    if (!out) {
        std::fprintf(stderr, "squadrun-sim: cannot write %s\n", outFile.c_str());
        return 1;
    }
    return 0;
}
