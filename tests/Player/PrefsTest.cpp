// The stored-value wrappers: read once, write through, the arithmetic and conversions, the
// flag and date-time encodings, and refused keys.
#include "Platform/Storage/PlayerPrefs.h"
#include "Player/DateTime.h"
#include "Player/NumericFormat.h"
#include "Player/PrefsBool.h"
#include "Player/PrefsDateTime.h"
#include "Player/PrefsFloat.h"
#include "Player/PrefsInt.h"
#include "Player/PrefsString.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>

namespace {

// Exercises the typed wrappers over the stored preferences, together with the date and number
// formats they rely on. A wrapper takes its value from the store when it is built and serves it
// from memory afterwards, while SetValue changes both, so the tests keep comparing the wrapper
// with the entry in PlayerPrefs. This makes order matter: a stored value has to be in place before
// the wrapper is constructed. The fixture empties the store before each test, and tests of the
// formats alone do without it.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetDirectory(dir.path());
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override { PlayerPrefs::Save(); } // before the folder goes

    TempDir dir;
};

TEST_F(PrefsTest, IntOperatorsWriteThroughOrOnlyCompute) {
    struct Case {
        const char* name;
        // Takes the wrapper by reference, so the checks after the call see whatever the operation
        // did to it.
        std::function<int(PrefsInt&)> op; // returns what the expression yields
        int result;
        int cached;
        int stored; // 10 when the operation must not write
    };
    // Plain arithmetic leaves the wrapper alone: w + 5 yields 15 while cache and store stay at 10.
    // The postfix forms differ from those of a plain int, since they return the wrapper itself and
    // so yield the new value, 11 and not 10. The -1 in that row only marks a failed identity
    // check.
    const Case cases[] = {
        {"implicit conversion", [](PrefsInt& w) -> int { return w; }, 10, 10, 10},
        {"w + 5 only computes", [](PrefsInt& w) { return w + 5; }, 15, 10, 10},
        {"w - 3 only computes", [](PrefsInt& w) { return w - 3; }, 7, 10, 10},
        {"5 + w only computes", [](PrefsInt& w) { return 5 + w; }, 15, 10, 10},
        {"prefix ++", [](PrefsInt& w) { return (++w).GetValue(); }, 11, 11, 11},
        {"postfix ++ returns the same wrapper", [](PrefsInt& w) { return &(w++) == &w ? w.GetValue() : -1; },
         11, 11, 11},
        {"prefix --", [](PrefsInt& w) { return (--w).GetValue(); }, 9, 9, 9},
        {"postfix --", [](PrefsInt& w) { return (w--).GetValue(); }, 9, 9, 9},
        {"ChangeValue(-4)",
         [](PrefsInt& w) {
             w.ChangeValue(-4);
             return w.GetValue();
         },
         6, 6, 6},
        {"Increment(w, 7)", [](PrefsInt& w) { return PrefsInt::Increment(w, 7).GetValue(); }, 17, 17, 17},
        {"SetValue(-2)",
         [](PrefsInt& w) {
             w.SetValue(-2);
             return w.GetValue();
         },
         -2, -2, -2},
        {"++ past the maximum wraps",
         [](PrefsInt& w) {
             // Starts from the upper limit; one more must give INT_MIN, in the cache and in the
             // store alike.
             w.SetValue(INT_MAX);
             return (++w).GetValue();
         },
         INT_MIN, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt("n", 10);
        // The default of 0 must lose to the stored 10, otherwise all the expected values would be
        // off by ten.
        PrefsInt w("n", 0);
        EXPECT_EQ(c.op(w), c.result);
        EXPECT_EQ(w.GetValue(), c.cached);
        EXPECT_EQ(PlayerPrefs::GetInt("n"), c.stored);
    }
}

TEST_F(PrefsTest, FloatOperatorsWriteThroughOrOnlyCompute) {
    struct Case {
        const char* name;
        std::function<float(PrefsFloat&)> op;
        float result;
        float cached;
        float stored; // 2.5 when the operation must not write
    };
    // All these values are sums of powers of two, so they are exact in binary and can be compared
    // without a tolerance.
    const Case cases[] = {
        {"implicit conversion", [](PrefsFloat& w) -> float { return w; }, 2.5f, 2.5f, 2.5f},
        {"w + 1 only computes", [](PrefsFloat& w) { return w + 1; }, 3.5f, 2.5f, 2.5f},
        {"w - 2 only computes", [](PrefsFloat& w) { return w - 2; }, 0.5f, 2.5f, 2.5f},
        {"prefix ++", [](PrefsFloat& w) { return (++w).GetValue(); }, 3.5f, 3.5f, 3.5f},
        {"postfix --", [](PrefsFloat& w) { return (w--).GetValue(); }, 1.5f, 1.5f, 1.5f},
        {"ChangeValue(0.25)",
         [](PrefsFloat& w) {
             w.ChangeValue(0.25f);
             return w.GetValue();
         },
         2.75f, 2.75f, 2.75f},
        {"Increment(w, -3)", [](PrefsFloat& w) { return PrefsFloat::Increment(w, -3).GetValue(); }, -0.5f,
         -0.5f, -0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetFloat("f", 2.5f);
        PrefsFloat w("f", 0.0f);
        EXPECT_EQ(c.op(w), c.result);
        EXPECT_EQ(w.GetValue(), c.cached);
        EXPECT_EQ(PlayerPrefs::GetFloat("f"), c.stored);
    }
}

TEST_F(PrefsTest, OperatorsGoThroughTheVirtualSetValue) {
    // Multiplying by ten leaves a trace in the value whenever the override runs, and the counter
    // shows how often it did.
    struct Counting : PrefsInt {
        using PrefsInt::PrefsInt;
        void SetValue(int value) override {
            ++sets;
            // Calls the base version by name; an unqualified call would run this override again
            // without end.
            PrefsInt::SetValue(value * 10);
        }
        int sets = 0;
    };
    Counting w("n", 1);
    ++w;
    w.ChangeValue(1);
    PrefsInt::Increment(w, 1);
    // Three operations make three calls. The constructor is not among them, as it takes the
    // initial 1 without going through SetValue.
    EXPECT_EQ(w.sets, 3);
    EXPECT_EQ(w.GetValue(), 2110); // 1 -> 2*10 -> 21*10 -> 211*10
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 2110);
}

TEST_F(PrefsTest, ConstructionReadsOnceAndNeverWrites) {
    PrefsInt level("level", 1);
    EXPECT_EQ(level.GetValue(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    // Writes the same value the wrapper already holds: the store gets an entry even though nothing
    // changed.
    level.SetValue(1);
    EXPECT_TRUE(PlayerPrefs::HasKey("level"));

    // Two wrappers on one key: each read the store once and does not see the other's writes.
    PrefsString a("name", "x");
    // Has to be built before the other wrapper writes, otherwise it would read the new text.
    PrefsString b("name", "x");
    a.SetValue("first");
    EXPECT_EQ(b.GetValue(), "x");
    EXPECT_EQ(PrefsString("name", "x").GetValue(), "first");
    EXPECT_EQ(PrefsString("missing", "default").GetValue(), "default");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

// The default counts only when the key is absent. Any stored entry other than the integer 1 reads
// as false, even with a default of true, as the rows for 2, 0 and the text "1" show.
TEST_F(PrefsTest, FlagIsTrueOnlyForTheStoredIntegerOne) {
    struct Case {
        const char* name;
        std::function<void()> store;
        bool defaultValue;
        bool expected;
    };
    const Case cases[] = {
        {"stored 1", [] { PlayerPrefs::SetInt("b", 1); }, false, true},
        {"stored 2", [] { PlayerPrefs::SetInt("b", 2); }, true, false},
        {"stored 0", [] { PlayerPrefs::SetInt("b", 0); }, true, false},
        {"stored text", [] { PlayerPrefs::SetString("b", "1"); }, true, false},
        {"absent, default true", [] {}, true, true},
        {"absent, default false", [] {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        c.store();
        EXPECT_EQ(PrefsBool("b", c.defaultValue).GetValue(), c.expected);
    }
    PrefsBool flag("b", false);
    flag.SetValue(true);
    // Falling back to -1 tells a stored 0 or 1 apart from a missing entry.
    EXPECT_EQ(PlayerPrefs::GetInt("b", -1), 1);
    flag.SetValue(false);
    EXPECT_EQ(PlayerPrefs::GetInt("b", -1), 0);
}

// A number wrapper whose key is refused logs an error and goes on working in memory: it starts
// with 5 and takes 6, but nothing reaches the store. The string wrapper accepts the same key and
// writes under it.
TEST_F(PrefsTest, EmptyKeyIsRefusedOnlyByTheNumberWrappers) {
    LogCapture log;
    PrefsInt i("", 5);
    EXPECT_TRUE(log.HasError("prefsKey must not be null or empty"));
    EXPECT_EQ(i.GetValue(), 5);
    i.SetValue(6);
    EXPECT_EQ(i.GetValue(), 6);
    EXPECT_FALSE(PlayerPrefs::HasKey(""));

    // Drops the error of the int wrapper, which carries the same text and would satisfy the next
    // check by itself.
    log.Clear();
    PrefsFloat f("", 1.5f);
    EXPECT_TRUE(log.HasError("prefsKey must not be null or empty"));
    f.SetValue(2.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey(""));

    log.Clear();
    PrefsString s("", "x");
    s.SetValue("kept");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(PlayerPrefs::GetString(""), "kept");
}

TEST_F(PrefsTest, DateTimeRoundTripsExactlyThroughTheStore) {
    // The moments cover both ends of the range, a leap day, single-digit parts and the last second
    // of a year. They are whole seconds, which is as fine as the stored text goes.
    const DateTime moments[] = {
        DateTime::MinValue(),
        *DateTime::FromParts(2024, 2, 29, 0, 0, 0),
        *DateTime::FromParts(2024, 5, 1, 9, 5, 7),
        *DateTime::FromParts(1999, 12, 31, 23, 59, 59),
        *DateTime::FromParts(9999, 12, 31, 23, 59, 59),
    };
    for (const DateTime& t : moments) {
        SCOPED_TRACE(t.ToString());
        PrefsDateTime w("when");
        w.SetValue(t);
        EXPECT_EQ(PlayerPrefs::GetString("when"), t.ToString());
        // A second wrapper reads the text back. Its default is the current time, so a failed parse
        // would show up as a different value.
        EXPECT_EQ(PrefsDateTime("when", DateTime::Now()).GetValue(), t);
    }
    // Only the minutes and seconds are padded to two digits; month, day and hour are not.
    EXPECT_EQ(DateTime::FromParts(2024, 5, 1, 9, 5, 7)->ToString(), "2024/5/1 9:05:07");
}

// Text that cannot be parsed gives the caller's default and an error with the key, the text and
// the expected type. The entry itself is not overwritten.
TEST_F(PrefsTest, UnreadableDateTimeGivesTheDefaultAndNamesTheKey) {
    PlayerPrefs::SetString("RouletteUIDate", "abc");
    const DateTime fallback = *DateTime::FromParts(2020, 1, 2);
    LogCapture log;
    PrefsDateTime w("RouletteUIDate", fallback);
    EXPECT_EQ(w.GetValue(), fallback);
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"[RouletteUIDate]", "abc", "date-time"})) << log.Dump();
    EXPECT_EQ(PlayerPrefs::GetString("RouletteUIDate"), "abc"); // left for the next SetValue

    log.Clear();
    // An absent key is no error: without a given default the value is MinValue, and nothing is
    // logged.
    EXPECT_EQ(PrefsDateTime("absent").GetValue(), DateTime::MinValue());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Leading zeros, surrounding blanks and a missing seconds part are accepted, the last as 0. The
// whole text must match, so trailing words, a T separator or a five-digit year are refused. So are
// parts out of range, such as 24:00, minute 60 or 29 February in 2023, which is no leap year.
TEST(DateTimeTest, ParseAcceptsWhatItWritesAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    const Case cases[] = {
        {"2024/5/1", DateTime::FromParts(2024, 5, 1)},
        {"2024/05/01", DateTime::FromParts(2024, 5, 1)},
        {" 2024/5/1 13:05:09 ", DateTime::FromParts(2024, 5, 1, 13, 5, 9)},
        {"2024/5/1 13:05", DateTime::FromParts(2024, 5, 1, 13, 5, 0)},
        {"0001/1/1 0:00:00", DateTime::MinValue()},
        {"2023/2/29", std::nullopt},
        {"2024/13/1", std::nullopt},
        {"2024/5/1 24:00:00", std::nullopt},
        {"2024/5/1 12:60", std::nullopt},
        {"2024-05-01", std::nullopt},
        {"12024/5/1", std::nullopt},
        {"2024/5/1 13:05:09 extra", std::nullopt},
        {"2024/5/1T13:05", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTime::Parse(c.text), c.expected) << '"' << c.text << '"';
}

TEST(DateTimeTest, CalendarPartsAndArithmetic) {
    // One second before the leap day of 2024, so a single added second carries through minutes,
    // hours and the day, and two added days pass 29 February to reach 1 March.
    const DateTime t = *DateTime::FromParts(2024, 2, 28, 23, 59, 59);
    EXPECT_EQ(t.AddSeconds(1).ToString(), "2024/2/29 0:00:00");
    EXPECT_EQ(t.AddDays(2).ToShortDateString(), "2024/3/1");
    EXPECT_EQ(t.Date().ToString(), "2024/2/28 0:00:00");
    EXPECT_EQ(t.Day(), 28);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_LT(t, t.AddSeconds(1));
    // The year is padded to four digits, the month and day are not.
    EXPECT_EQ(DateTime::MinValue().ToShortDateString(), "0001/1/1");

    // Static so that the lambda can read it without a capture.
    static DateTime fixed = *DateTime::FromParts(2030, 6, 15, 8, 0, 0);
    DateTime::Clock previous = DateTime::SetClock([] { return fixed; });
    EXPECT_EQ(DateTime::Now(), fixed);
    EXPECT_EQ(DateTime::Today(), *DateTime::FromParts(2030, 6, 15));
    // The clock is shared by the whole program; left in place, it would hold later tests in 2030.
    DateTime::SetClock(previous);
}

// Walks day by day from MinValue with two independent counters, the naive y, m, d and the
// DateTime, and demands that they agree at each step.
TEST(DateTimeTest, EveryDayOfTheFirst2400YearsFollowsTheCalendar) {
    // A naive successor with its own leap-year rule is the reference for the day arithmetic;
    // the calendar repeats every 400 years, so the first 2400 cover every pattern.
    auto daysIn = [](int y, int m) {
        // By this rule 2000 and 2400 are leap years, while 1900 is not.
        if (m == 2) return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 29 : 28;
        return m == 4 || m == 6 || m == 9 || m == 11 ? 30 : 31;
    };
    int y = 1, m = 1, d = 1;
    DateTime t = DateTime::MinValue();
    for (;;) {
        // Stops at the first mismatch; continuing could report hundreds of thousands of follow-on
        // failures.
        ASSERT_TRUE(t.Year() == y && t.Month() == m && t.Day() == d)
            << t.ToShortDateString() << " vs " << y << "/" << m << "/" << d;
        // Leaves only after the last day has been compared, and before the counters move on.
        if (y == 2400 && m == 12 && d == 31) break;
        if (++d > daysIn(y, m)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
        t = t.AddDays(1);
        // Checks the opposite direction too: building a date from the parts must give the same
        // moment as adding days one at a time.
        ASSERT_EQ(DateTime::FromParts(y, m, d), t);
    }
}

// The number after the letter means digits for D and X and decimals for N and F. The sign does not
// count as a digit, so -42 with d4 gives -0042. N without a number shows two decimals, and the
// case of X sets the case of the hex digits. A 64-bit -1 comes out as eight hex digits, as for a
// 32-bit value.
TEST(NumericFormatTest, FormatsTheDisplayForms) {
    struct IntCase {
        int64_t value;
        const char* format;
        const char* expected;
    };
    const IntCase ints[] = {
        {1234567, "", "1234567"},     {-42, "G", "-42"},         {42, "D5", "00042"}, {-42, "d4", "-0042"},
        {1234567, "N0", "1,234,567"}, {-1234, "N", "-1,234.00"}, {255, "X", "FF"},    {255, "x4", "00ff"},
        {-1, "X", "FFFFFFFF"},        {7, "F1", "7.0"},
    };
    for (const auto& c : ints)
        EXPECT_EQ(NumericFormat::Integer(c.value, c.format), c.expected) << c.value << " " << c.format;
    // An unknown letter, a negative digit count and D on a float yield no value, which leaves the
    // fallback to the caller.
    EXPECT_FALSE(NumericFormat::Integer(1, "Q"));
    EXPECT_FALSE(NumericFormat::Integer(1, "D-1"));
    EXPECT_FALSE(NumericFormat::Float(1.5f, "D"));

    EXPECT_EQ(NumericFormat::Float(1234.5f, "N1"), "1,234.5");
    // 0.125 lies exactly between 0.12 and 0.13, so only the part that does not depend on the
    // rounding of ties is compared.
    EXPECT_EQ(NumericFormat::Float(0.125f, "F2").value().substr(0, 3), "0.1");
    // The shortest text that still identifies the float: 0.1 without its binary tail, and the
    // exponent with a sign and at least two digits, as in 1E-07.
    const std::pair<float, const char*> shortest[] = {{0.5f, "0.5"},    {-1.0f, "-1"}, {100000.0f, "100000"},
                                                      {1e20f, "1E+20"}, {0.1f, "0.1"}, {1e-7f, "1E-07"}};
    for (const auto& [value, text] : shortest)
        EXPECT_EQ(NumericFormat::ShortestFloat(value), text);
}

TEST_F(PrefsTest, TextForms) {
    PrefsInt coins("coins", 1234567);
    EXPECT_EQ(coins.ToString(), "1234567");
    EXPECT_EQ(coins.ToString("N0"), "1,234,567");
    EXPECT_EQ(PrefsFloat("speed", 0.5f).ToString(), "0.5");
    EXPECT_EQ(PrefsBool("flag", true).ToString(), "True");
    LogCapture log;
    // An unusable format falls back to the plain digits, and the log names both the format and the
    // key.
    EXPECT_EQ(coins.ToString("bogus"), "1234567");
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"bogus", "coins"}));
}

} // namespace
