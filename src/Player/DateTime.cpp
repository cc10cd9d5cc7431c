// Calendar arithmetic (days from a civil date and back), the local clock and the fixed
// text form. Parsing accepts exactly what the formatting writes, plus a missing seconds part.
#include "Player/DateTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace {

// Keeps a moment as one count of seconds since 0001-01-01 and converts to year, month and day only
// when asked. FromParts checks the parts and builds the count through DaysFromCivil; the accessors
// and the text functions go back through CivilFromDays. Parse only splits text and leaves the
// range checks to FromParts. Now takes its value from this pointer when one is installed and from
// the system's local time when it is null.
DateTime::Clock installedClock = nullptr;

// Days from 0001-01-01 to the given date (proleptic Gregorian), month 1..12.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // The year is counted from March, which puts the leap day last. January and February therefore
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = y / 400; // y >= 0 throughout: years 1..9999 only
    const int64_t yoe = y - era * 400;
    // Day within the March-based year: 1 March gives 0 and 1 January gives 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // For 2024/3/1 the year of the era is 24, so this is 24 * 365 + 6 = 8766, and the result below
    // is 5 * 146097 + 8766 - 306 = 738945.
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306; // day 0 = 0001-01-01 (0000-03-01 is day -306)
}

struct Civil {
    int year, month, day;
};

// Inverse of DaysFromCivil. The divisions truncate towards zero, so the day count must not be
// below -306.
Civil CivilFromDays(int64_t days) {
    const int64_t z = days + 306;
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. Day 1460 is a 29 February: (1460
    // - 1) / 365 gives year 3, where a bare division would give 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months run from March = 0, so 10 and 11 are January and February of the next calendar year.
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
    return {year, month, day};
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month is used as an index, so it must already be 1..12.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads 1..maxDigits decimal digits at `pos`.
bool Number(std::string_view text, size_t& pos, int maxDigits, int& out) {
    size_t end = pos;
    while (end < text.size() && end - pos < static_cast<size_t>(maxDigits) && text[end] >= '0' &&
           text[end] <= '9')
        ++end;
    // A longer run of digits is refused and not cut: "20245" with a limit of 4 fails. On failure
    // neither pos nor out changes.
    if (end == pos || (end < text.size() && text[end] >= '0' && text[end] <= '9')) return false;
    std::from_chars(text.data() + pos, text.data() + end, out);
    pos = end;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

DateTime SystemNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0.
    auto t = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                 local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec); // leap second
    return t ? *t : DateTime();
}

} // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    // The order matters: the month is checked before DaysInMonth indexes its table with it.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    return DateTime(DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::Now() {
    return installedClock ? installedClock() : SystemNow();
}

DateTime::Clock DateTime::SetClock(Clock clock) {
    Clock previous = installedClock;
    installedClock = clock;
    return previous;
}

int DateTime::Year() const {
    return CivilFromDays(_seconds / kSecondsPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(_seconds / kSecondsPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(_seconds / kSecondsPerDay).day;
}

// The month and day carry no leading zero. The profile compares stored sign-in days as these
// strings, so another format would stop it recognising days already claimed.
std::string DateTime::ToShortDateString() const {
    const Civil c = CivilFromDays(_seconds / kSecondsPerDay);
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%d/%d", c.year, c.month, c.day);
    return text;
}

std::string DateTime::ToLongTimeString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", Hour(), Minute(), Second());
    return text;
}

std::string DateTime::ToString() const {
    return ToShortDateString() + " " + ToLongTimeString();
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);

    size_t pos = 0;
    // The date parts need no initial value because a failed read returns before they are used; the
    // time parts default to midnight.
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!Number(text, pos, 4, year) || !Expect(text, pos, '/') || !Number(text, pos, 2, month) ||
        !Expect(text, pos, '/') || !Number(text, pos, 2, day))
        return std::nullopt;
    if (pos < text.size()) {
        if (!Expect(text, pos, ' ')) return std::nullopt;
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (!Number(text, pos, 2, hour) || !Expect(text, pos, ':') || !Number(text, pos, 2, minute))
            return std::nullopt;
        // Seconds may be missing, but whatever follows the minutes must be a colon and a number.
        if (pos < text.size() && (!Expect(text, pos, ':') || !Number(text, pos, 2, second)))
            return std::nullopt;
        if (pos != text.size()) return std::nullopt;
    }
    // "2024/2/30" gets this far and is turned down here.
    return FromParts(year, month, day, hour, minute, second);
}
