// A local calendar date and time of day to the second, with the one text form the game
// writes and reads back ("2024/5/1" short date, "2024/5/1 13:05:09" general form).
// Now() reads the system clock unless a replacement clock is installed (tests, replays).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DateTime {
public:
    using Clock = DateTime (*)();

    // The smallest date-time: year 1, January 1, 00:00:00.
    constexpr DateTime() = default;
    // Empty when the parts do not name a real moment (month 13, February 30, hour 24...).
    [[nodiscard]] static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                                           int minute = 0, int second = 0);
    [[nodiscard]] static constexpr DateTime MinValue() { return DateTime(); }

    [[nodiscard]] static DateTime Now();
    [[nodiscard]] static DateTime Today() { return Now().Date(); }
    // Installs a clock for Now(); nullptr restores the system clock. Returns the previous one.
    static Clock SetClock(Clock clock);

    [[nodiscard]] int Year() const;
    [[nodiscard]] int Month() const;
    [[nodiscard]] int Day() const; // day of the month, 1..31
    [[nodiscard]] int Hour() const { return static_cast<int>(SecondOfDay() / 3600); }
    [[nodiscard]] int Minute() const { return static_cast<int>(SecondOfDay() / 60 % 60); }
    [[nodiscard]] int Second() const { return static_cast<int>(SecondOfDay() % 60); }
    [[nodiscard]] DateTime Date() const { return DateTime(_seconds - SecondOfDay()); } // midnight
    [[nodiscard]] DateTime AddDays(int days) const {
        return DateTime(_seconds + int64_t{days} * kSecondsPerDay);
    }
    [[nodiscard]] DateTime AddSeconds(int64_t seconds) const { return DateTime(_seconds + seconds); }

    [[nodiscard]] std::string ToShortDateString() const; // "2024/5/1"
    [[nodiscard]] std::string ToLongTimeString() const;  // "13:05:09"
    [[nodiscard]] std::string ToString() const;          // "2024/5/1 13:05:09"

    // Reads the short date or the general form (seconds optional); surrounding blanks are
    // ignored. Empty when the text is neither or names no real moment.
    [[nodiscard]] static std::optional<DateTime> Parse(std::string_view text);

    auto operator<=>(const DateTime&) const = default;

private:
    static constexpr int64_t kSecondsPerDay = 86400;
    constexpr explicit DateTime(int64_t seconds) : _seconds(seconds) {}
    [[nodiscard]] int64_t SecondOfDay() const { return _seconds % kSecondsPerDay; }

    int64_t _seconds = 0; // since 0001-01-01 00:00:00, proleptic Gregorian calendar
};
