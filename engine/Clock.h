// Wall-clock date and time. The source is injectable so that idle rewards and schedulers can be
// tested over days in milliseconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

// A span of time in milliseconds.
struct TimeSpan {
    int64_t ms = 0;

    static constexpr TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * 1000.0)}; }
    static constexpr TimeSpan FromHours(double h) { return {static_cast<int64_t>(h * 3600000.0)}; }
    double TotalSeconds() const { return static_cast<double>(ms) / 1000.0; }
    double TotalMinutes() const { return static_cast<double>(ms) / 60000.0; }
    double TotalHours() const { return static_cast<double>(ms) / 3600000.0; }
    // Components of the span (sign kept): whole days, then hours 0..23, minutes, seconds.
    int64_t Days() const { return ms / 86400000; }
    int Hours() const { return static_cast<int>((ms / 3600000) % 24); }
    int Minutes() const { return static_cast<int>((ms / 60000) % 60); }
    int Seconds() const { return static_cast<int>((ms / 1000) % 60); }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

// A civil date and time (no zone attached), in milliseconds since 1970-01-01 00:00:00 of the
// same calendar. Local times and UTC times are both held this way.
struct DateTime {
    int64_t ms = 0;

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    int Year() const;
    int Month() const; // 1..12
    int Day() const;   // 1..31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const; // 0 = Sunday
    // "yyyy-MM-dd HH:mm:ss"
    std::string ToString() const;
    // Reads "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd" or "yyyy/MM/dd HH:mm:ss" (the time may also lack
    // seconds); nothing for any other text or an impossible date.
    static std::optional<DateTime> Parse(const std::string& text);

    DateTime operator+(TimeSpan s) const { return {ms + s.ms}; }
    TimeSpan operator-(DateTime o) const { return {ms - o.ms}; }
    constexpr auto operator<=>(const DateTime&) const = default;
};

// What the wall clock reads. The system one is used unless a test installs another.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    // Milliseconds since 1970-01-01 00:00:00 UTC, with fraction.
    virtual double UtcMilliseconds() = 0;
    // Offset of local time from UTC at that instant, in milliseconds.
    virtual int64_t LocalOffsetMs(double utcMs) = 0;
};

// A clock for tests: starts where it is told and moves only when told.
class ManualWallClock final : public IWallClock {
public:
    explicit ManualWallClock(DateTime utcStart = DateTime::FromCivil(2026, 1, 1), int64_t localOffsetMs = 0)
        : utcMs_(static_cast<double>(utcStart.ms)), offsetMs_(localOffsetMs) {}
    double UtcMilliseconds() override { return utcMs_; }
    int64_t LocalOffsetMs(double) override { return offsetMs_; }
    void Advance(TimeSpan s) { utcMs_ += static_cast<double>(s.ms); }
    void AdvanceMs(double ms) { utcMs_ += ms; }
    void SetUtc(DateTime t) { utcMs_ = static_cast<double>(t.ms); }

private:
    double utcMs_;
    int64_t offsetMs_;
};

// Another clock moved by an offset: what a script reads after moving the time forward or back.
class ShiftedWallClock final : public IWallClock {
public:
    explicit ShiftedWallClock(IWallClock& base) : base_(base) {}
    double UtcMilliseconds() override { return base_.UtcMilliseconds() + offsetMs_; }
    int64_t LocalOffsetMs(double utcMs) override { return base_.LocalOffsetMs(utcMs); }
    void Shift(double ms) { offsetMs_ += ms; }
    double offsetMs() const { return offsetMs_; }
    IWallClock& base() const { return base_; }

private:
    IWallClock& base_;
    double offsetMs_ = 0.0;
};

// A clock that moves only with the frames: what a fixed-step run reads, so that the same seed and
// input take the same way however fast or slow the machine runs the frames.
class SteppedWallClock final : public IWallClock {
public:
    SteppedWallClock(IWallClock& base, double stepMs)
        : base_(base), utcMs_(base.UtcMilliseconds()), stepMs_(stepMs) {}
    double UtcMilliseconds() override { return utcMs_; }
    int64_t LocalOffsetMs(double utcMs) override { return base_.LocalOffsetMs(utcMs); }
    void Step() { utcMs_ += stepMs_; }

private:
    IWallClock& base_;
    double utcMs_;
    double stepMs_;
};

class Clock {
public:
    // Local date and time now.
    static DateTime Now();
    static DateTime UtcNow();
    static double UtcMilliseconds();
    // Installs a clock (not owned; must outlive its use); nullptr restores the system clock.
    static void SetSource(IWallClock* clock);
    static IWallClock& Source();
};

} // namespace Engine
