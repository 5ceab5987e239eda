/*
 * Reads wall-clock time through a replaceable source and converts between a millisecond count and
 * calendar fields. Clock asks the current IWallClock for UTC milliseconds, and Now adds the local
 * offset to get a local DateTime. The DateTime getters work out their fields from ms on each call
 * through the day and time-of-day helpers, which also handle counts before 1970. FromCivil goes
 * the other way, and Parse checks its text before calling it.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Engine {
namespace {

using namespace std::chrono;

class SystemWallClock final : public IWallClock {
public:
    double UtcMilliseconds() override {
        const auto now = system_clock::now().time_since_epoch();
        return static_cast<double>(duration_cast<microseconds>(now).count()) / 1000.0;
    }
    int64_t LocalOffsetMs(double utcMs) override {
        const auto secs = static_cast<std::time_t>(utcMs / 1000.0);
        std::tm local{};
        localtime_r(&secs, &local);
        // tm_gmtoff is in seconds east of UTC, daylight saving included, so a zone two hours ahead
        // gives 7200 * 1000 = 7200000.
        return static_cast<int64_t>(local.tm_gmtoff) * 1000;
    }
};

SystemWallClock g_system;
IWallClock* g_source = &g_system;

sys_days DaysOf(int64_t ms) {
    // floor, not a truncating cast: -1 ms belongs to 1969-12-31, while truncation toward zero
    // would give 1970-01-01.
    return sys_days{floor<days>(milliseconds{ms})};
}

year_month_day YmdOf(int64_t ms) {
    return year_month_day{DaysOf(ms)};
}

int64_t MsOfDay(int64_t ms) {
    const int64_t d = 86400000;
    // Adding d after the first remainder brings negative counts into 0..86399999: -1 becomes
    // 86399999, which is 23:59:59.999.
    return ((ms % d) + d) % d;
}

} // namespace

DateTime DateTime::FromCivil(int y, int mo, int d, int h, int mi, int s, int msec) {
    const sys_days date =
        year{y} / month{static_cast<unsigned>(mo)} / std::chrono::day{static_cast<unsigned>(d)};
    const int64_t base = duration_cast<milliseconds>(date.time_since_epoch()).count();
    return {base + ((static_cast<int64_t>(h) * 60 + mi) * 60 + s) * 1000 + msec};
}

int DateTime::Year() const {
    return static_cast<int>(YmdOf(ms).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(YmdOf(ms).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(YmdOf(ms).day()));
}
int DateTime::Hour() const {
    return static_cast<int>(MsOfDay(ms) / 3600000);
}
int DateTime::Minute() const {
    return static_cast<int>(MsOfDay(ms) / 60000 % 60);
}
int DateTime::Second() const {
    return static_cast<int>(MsOfDay(ms) / 1000 % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(MsOfDay(ms) % 1000);
}
int DateTime::DayOfWeek() const {
    return static_cast<int>(weekday{DaysOf(ms)}.c_encoding());
}

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(),
                  Second());
    return buf;
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep1 = 0, sep2 = 0;
    int consumed = 0;
    const int n = std::sscanf(text.c_str(), " %d%c%d%c%d%n", &y, &sep1, &mo, &sep2, &d, &consumed);
    // %n is not counted, so 5 means three numbers and both separators were read. Comparing the
    // separators refuses mixed forms such as 2026-01/02.
    if (n < 5 || sep1 != sep2 || (sep1 != '-' && sep1 != '/')) {
        return std::nullopt;
    }
    const char* rest = text.c_str() + consumed;
    int tail = 0;
    if (std::sscanf(rest, " %d:%d:%d %n", &h, &mi, &s, &tail) == 3 ||
        (s = 0, std::sscanf(rest, " %d:%d %n", &h, &mi, &tail) == 2)) {
        rest += tail;
    } else {
        // No time matched: the fields go back to midnight and just spaces may follow, so a lone
        // hour as in "2026-01-02 12" is refused below.
        h = mi = s = 0;
        while (*rest == ' ') {
            ++rest;
        }
    }
    if (*rest != '\0') {
        return std::nullopt;
    }
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) {
        return std::nullopt;
    }
    return FromCivil(y, mo, d, h, mi, s);
}

DateTime Clock::Now() {
    // One reading serves both terms, so the offset belongs to the same instant.
    const double utc = g_source->UtcMilliseconds();
    return {static_cast<int64_t>(utc) + g_source->LocalOffsetMs(utc)};
}

DateTime Clock::UtcNow() {
    return {static_cast<int64_t>(g_source->UtcMilliseconds())};
}

double Clock::UtcMilliseconds() {
    return g_source->UtcMilliseconds();
}

void Clock::SetSource(IWallClock* clock) {
    g_source = clock ? clock : &g_system;
}

IWallClock& Clock::Source() {
    return *g_source;
}

} // namespace Engine
