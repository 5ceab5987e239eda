#include "util/UtiGeneral.h"

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "util/MyLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

using Zarn::Uti::MyLog;
using Zarn::Uti::UtiGeneral;

namespace {

// Turns the game's log on for one test and off again.
struct MyLogOn {
    MyLogOn() { MyLog::SetEnabled(true); }
    // Switches off rather than restoring an earlier state, so it relies on the log being off when
    // the test begins.
    ~MyLogOn() { MyLog::SetEnabled(false); }
};

// Sets a screen size for one test and restores the previous one.
struct ScreenSize {
    // These initialisers run before the constructor body, so they catch the previous size before
    // SetSize replaces it.
    int w = Engine::Screen::Width();
    int h = Engine::Screen::Height();
    ScreenSize(int width, int height) { Engine::Screen::SetSize(width, height); }
    ~ScreenSize() { Engine::Screen::SetSize(w, h); }
};

} // namespace

// ---- numbers ----

TEST(UtiGeneral, DisplayNumRoundsInSinglePrecisionHalvesToEven) {
    // A unit is used only above its limit: 10000 stays plain and 10001 becomes 10K, 10000000 is
    // still in K, and 1e10 is still in M. Halves go to the even neighbour, so 2.5 gives 2 and 3.5
    // gives 4, and a value that rounds to zero loses its minus sign.
    const struct {
        float num;
        const char* text;
    } cases[] = {
        {9999.f, "9999"},
        {10000.f, "10000"},
        {10001.f, "10K"},
        {15500.f, "16K"},
        {12500.f, "13K"}, // 12500 * 0.001f lies just above 12.5
        {1000.5f, "1000"},
        {1001.5f, "1002"},
        {2.5f, "2"},
        {3.5f, "4"},
        {10000000.f, "10000K"},
        {10000001.f, "10M"},
        {999999999.f, "1000M"},
        {1e10f, "10000M"},
        {2.5e10f, "25B"},
        {0.f, "0"},
        {-0.4f, "0"},
        {-7.6f, "-8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtiGeneral::DisplayNum(c.num), c.text) << "num " << c.num;
    }
    // The largest float still gives a plain count of billions.
    const std::string huge = UtiGeneral::DisplayNum(3.4e38f);
    EXPECT_EQ(huge.size(), 31u) << huge;
    EXPECT_EQ(huge.substr(0, 3), "339");
    EXPECT_EQ(huge.back(), 'B');
}

// Space around the number is accepted, but the rest must be a number to its last character. Zero
// is also the answer for bad text, so a caller cannot tell "0" from a failure by the result.
TEST(UtiGeneral, StringToNumberReadsTheWholeTextElseZero) {
    const struct {
        const char* text;
        float value;
    } floats[] = {
        {"1.5", 1.5f}, {" 2.25 ", 2.25f}, {"\t+3\n", 3.f}, {"-4.5", -4.5f}, {"1e3", 1000.f}, {".5", 0.5f},
        {"", 0.f},     {"   ", 0.f},      {"abc", 0.f},    {"1.5x", 0.f},   {"1,5", 0.f},    {"+-1", 0.f},
        {"nan", 0.f},  {"inf", 0.f},      {"1 2", 0.f},    {"0x10", 0.f},
    };
    for (const auto& c : floats) {
        EXPECT_EQ(UtiGeneral::StringToFloat(c.text), c.value) << '"' << c.text << '"';
    }
    // The integer form does not cut a number short: "4.2" and "1e3" give 0, and a value too large
    // for int gives 0 instead of wrapping.
    const struct {
        const char* text;
        int value;
    } ints[] = {
        {"42", 42}, {" -7 ", -7}, {"+8", 8},          {"2147483647", 2147483647},
        {"4.2", 0}, {"x1", 0},    {"99999999999", 0}, {"", 0},
        {"1e3", 0}, {"--1", 0},
    };
    for (const auto& c : ints) {
        EXPECT_EQ(UtiGeneral::StringToInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(UtiGeneral, ConversionFailureMessageGoesOnlyToMyLog) {
    // Quiet mode does not keep LogCapture from recording, as the second block shows, so the checks
    // on the captured lines still mean something.
    Engine::Log::SetQuiet(true);
    {
        Engine::LogCapture capture;
        EXPECT_EQ(UtiGeneral::StringToInt("abc"), 0);
        EXPECT_TRUE(capture.Lines().empty()); // MyLog is off: nothing is shown
    }
    {
        MyLogOn on;
        Engine::LogCapture capture;
        EXPECT_EQ(UtiGeneral::StringToFloat("x1"), 0.f);
        EXPECT_EQ(UtiGeneral::StringToInt("12"), 12);
        // Two conversions ran but only the bad one wrote a line; the good one stays silent even
        // with the log on.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].text, " >>数据转换异常：x1！！！");
    }
    Engine::Log::SetQuiet(false);
}

// The fourth decimal is rounded with halves to even: 0.03125 scales to 312.5 and gives 312, while
// 0.09375 scales to 937.5 and gives 938. A value as large as 1e30 must come back unchanged.
TEST(UtiGeneral, Keep4DecimalPlace) {
    const struct {
        float num;
        float kept;
    } cases[] = {
        {0.123456f, 0.1235f}, {-0.123456f, -0.1235f},    {0.03125f, 0.0312f}, // exact half: to even
        {0.09375f, 0.0938f},  {1234.56789f, 1234.5679f}, {2.f, 2.f},
        {0.f, 0.f},           {0.00004f, 0.f},           {1e30f, 1e30f}, // no overflow
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtiGeneral::Keep4DecimalPlace(c.num), c.kept) << "num " << c.num;
    }
}

// The power is taken of the absolute value and the sign put back afterwards. This gives a real
// cube root for -8, where std::pow would return NaN, but it also makes -2 squared equal to -4.
TEST(UtiGeneral, MathPowKeepsTheSignOfItsBase) {
    EXPECT_EQ(UtiGeneral::MathPow(-8.f, 1.f / 3.f), -2.f);
    EXPECT_EQ(UtiGeneral::MathPow(8.f, 1.f / 3.f), 2.f);
    EXPECT_EQ(UtiGeneral::MathPow(-27.f, 0.33333334f), -3.f);
    EXPECT_EQ(UtiGeneral::MathPow(2.f, 3.f), 8.f);
    EXPECT_EQ(UtiGeneral::MathPow(-2.f, 2.f), -4.f);
    EXPECT_EQ(UtiGeneral::MathPow(100.f, 0.5f), 10.f);
    const float zero = UtiGeneral::MathPow(0.f, 2.f);
    EXPECT_EQ(zero, 0.f);
    // The comparison above treats 0 and -0 as equal, so only the sign bit can show the difference.
    EXPECT_TRUE(std::signbit(zero)); // 0 counts as "at or below zero": negative zero
}

// ---- time ----

TEST(UtiGeneral, TimeTextsOfSeconds) {
    // Fractions are cut off, not rounded: 3725.9 s is 1 h, 2 min and 5 s. The short form leaves
    // the hours out altogether, so 360000 s reads 00:00 there, while the full form lets the hours
    // grow past two digits. A negative time shows its sign in the seconds field.
    const struct {
        float time;
        const char* full;
        const char* minutes;
    } cases[] = {
        {3725.9f, "01:02:05", "02:05"}, {3725.f, "01:02:05", "02:05"}, {360000.f, "100:00:00", "00:00"},
        {0.f, "00:00:00", "00:00"},     {59.99f, "00:00:59", "00:59"}, {7199.f, "01:59:59", "59:59"},
        {180.f, "00:03:00", "03:00"},   {-5.f, "00:00:-05", "00:-05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtiGeneral::GetTimeString(c.time), c.full) << c.time;
        EXPECT_EQ(UtiGeneral::GetTimeStr(c.time), c.minutes) << c.time;
    }
    // The overloads that take parts pad each part to at least two digits and do not cut longer
    // ones, as 123 hours shows.
    EXPECT_EQ(UtiGeneral::GetTimeString(1, 2, 3), "01:02:03");
    EXPECT_EQ(UtiGeneral::GetTimeString(123, 4, 56), "123:04:56");
    EXPECT_EQ(UtiGeneral::GetTimeString(5, 7), "05:07");
    EXPECT_EQ(UtiGeneral::GetTimeString(0, 0), "00:00");
}

TEST(UtiGeneral, TimeSpanTextShowsHoursOfTheDayWithoutSign) {
    using Engine::TimeSpan;
    // Whole days are dropped, so 30 hours reads 06:00:00 and 24 hours reads 00:00:00. The sign is
    // lost as well: -5400000 ms is one and a half hours and prints as 01:30:00.
    const struct {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {TimeSpan::FromHours(30), "06:00:00"}, {TimeSpan::FromHours(12), "12:00:00"},
        {TimeSpan::FromHours(24), "00:00:00"}, {TimeSpan{3723999}, "01:02:03"}, // milliseconds are dropped
        {TimeSpan{-5400000}, "01:30:00"},      {TimeSpan{0}, "00:00:00"},
        {TimeSpan{86399000}, "23:59:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtiGeneral::GetTimeString(c.span), c.text) << c.span.ms << " ms";
    }
}

TEST(UtiGeneral, DateTimeTextRoundTrips) {
    const Engine::DateTime t = Engine::DateTime::FromCivil(2026, 3, 4, 5, 6, 7);
    EXPECT_EQ(UtiGeneral::GetTimeString(t), "2026-03-04 05:06:07");
    EXPECT_EQ(UtiGeneral::StringToDataTime("2026-03-04 05:06:07"), t);
    EXPECT_EQ(UtiGeneral::StringToDataTime("2026-12-31 23:59:59"),
              Engine::DateTime::FromCivil(2026, 12, 31, 23, 59, 59));
    // Text that is no date gives an empty optional. The last case is well formed but names a day
    // that does not exist, so the calendar is checked too.
    EXPECT_FALSE(UtiGeneral::StringToDataTime("").has_value());
    EXPECT_FALSE(UtiGeneral::StringToDataTime("yesterday").has_value());
    EXPECT_FALSE(UtiGeneral::StringToDataTime("2026-02-30 00:00:00").has_value());
}

TEST(UtiGeneral, SubTimeSpanIsMeasuredFromLocalNow) {
    // Local time is eight hours ahead of UTC on this clock.
    Engine::ManualWallClock clock(Engine::DateTime::FromCivil(2026, 5, 1, 10, 0, 0), 8 * 3600000);
    Engine::Clock::SetSource(&clock);
    const Engine::DateTime localNow = Engine::DateTime::FromCivil(2026, 5, 1, 18, 0, 0);
    // The result is the given time minus local now: positive for a moment still to come, negative
    // for one that has passed.
    EXPECT_EQ(UtiGeneral::GetSubTimeSpan(localNow + Engine::TimeSpan{90 * 60000}).ms, 90 * 60000);
    EXPECT_EQ(UtiGeneral::GetSubTimeSpan(localNow).ms, 0);
    clock.Advance(Engine::TimeSpan::FromHours(13));
    const Engine::TimeSpan elapsed = UtiGeneral::GetSubTimeSpan(localNow);
    EXPECT_EQ(elapsed.ms, -13 * 3600000);
    // The text of a span carries no sign, so a caller must look at the span itself to tell a wait
    // from an overdue time.
    EXPECT_EQ(UtiGeneral::GetTimeString(elapsed), "13:00:00");
    // The source is a local object known to the engine by pointer, so it must be taken out before
    // this function returns.
    Engine::Clock::SetSource(nullptr);
}

// ---- colours ----

TEST(UtiGeneral, ColourTags) {
    // The colour goes into the tag as given, either a hex code or a name, and an empty text still
    // gets both tags.
    EXPECT_EQ(UtiGeneral::GetColorfulStr("#00AD43", "12:00:00"), "<color=#00AD43>12:00:00</color>");
    EXPECT_EQ(UtiGeneral::GetColorfulStr("red", ""), "<color=red></color>");
    EXPECT_EQ(UtiGeneral::GetGrayStr("锁定"), "<color=#E3E3E3>锁定</color>");
}

TEST(UtiGeneral, GetColorReadsHtmlColours) {
    using Engine::Color;
    // Builds the expected channels by dividing bytes by 255 in single precision, since the colours
    // are compared without a tolerance chosen here.
    auto c8 = [](int r, int g, int b, int a = 255) {
        return Color{static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f,
                     static_cast<float>(b) / 255.f, static_cast<float>(a) / 255.f};
    };
    // Accepted are three, six or eight hex digits after a hash, and a set of names in which "Red"
    // and "red" are the same. In the short form each digit is doubled, so #F80 means FF, 88, 00. A
    // refused text gives a transparent result, which differs from black because black has full
    // alpha.
    const struct {
        const char* text;
        Color color;
    } cases[] = {
        {"#FF0000", c8(255, 0, 0)},
        {"#00AD43", c8(0, 0xAD, 0x43)},
        {"#00ad43", c8(0, 0xAD, 0x43)},
        {"#F80", c8(0xFF, 0x88, 0)},
        {"#11223344", c8(0x11, 0x22, 0x33, 0x44)},
        {"red", c8(255, 0, 0)},
        {"Red", c8(255, 0, 0)},
        {"lightblue", c8(0xAD, 0xD8, 0xE6)},
        {"darkblue", c8(0, 0, 0xA0)},
        {"grey", c8(128, 128, 128)},
        {"gray", c8(128, 128, 128)},
        {"orange", c8(0xFF, 0xA5, 0)},
        {"magenta", c8(255, 0, 255)},
        {"black", c8(0, 0, 0)},
        // not colours: all four channels 0
        {"", Color::Clear()},
        {"#", Color::Clear()},
        {"#12", Color::Clear()},
        {"#F808", Color::Clear()}, // four digits are not one of the forms
        {"#12345", Color::Clear()},
        {"#1234567", Color::Clear()},
        {"#GGGGGG", Color::Clear()},
        {"FF0000", Color::Clear()},
        {"pink", Color::Clear()},
        {" red", Color::Clear()},
    };
    for (const auto& c : cases) {
        const Color got = UtiGeneral::GetColor(c.text);
        EXPECT_EQ(got, c.color) << '"' << c.text << "\" gave " << got.r << ' ' << got.g << ' ' << got.b << ' '
                                << got.a;
    }
}

// ---- names ----

TEST(UtiGeneral, GetShortNameCountsCharactersNotBytes) {
    // The limit applies to the characters kept and the dots come on top, so a limit of 4 can give
    // seven characters. A name exactly at the limit stays whole, and a limit of 0 leaves only the
    // dots. Bytes that do not form a valid UTF-8 sequence count one by one, so a cut never loses
    // its place.
    const struct {
        const char* name;
        int maxLength;
        const char* shortName;
    } cases[] = {
        {"abcdef", 4, "abcd..."},
        {"abcde", 4, "abcd..."},
        {"abcd", 4, "abcd"},
        {"abc", 4, "abc"},
        {"", 4, ""},
        {"abcdef", 10, "abcdef"},
        {"abcdef", 0, "..."},
        {"勇者之剑宝箱", 4, "勇者之剑..."}, // 6 characters, 18 bytes
        {"勇者之剑", 4, "勇者之剑"},
        {"a勇b", 2, "a勇..."},
        {"สวัสดีครับ", 4, "สวัส..."}, // Thai marks are characters of their own
        {"\xFF"
         "abc",
         2,
         "\xFF"
         "a..."},                       // a stray byte counts as one character
        {"ab\xE4\xBD", 3, "ab\xE4..."}, // an unfinished sequence is not a character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtiGeneral::GetShortName(c.name, c.maxLength), c.shortName)
            << c.name << " / " << c.maxLength;
    }
    // Without a second argument the limit is 4.
    EXPECT_EQ(UtiGeneral::GetShortName("勇者之剑宝箱"), "勇者之剑...");
    EXPECT_EQ(UtiGeneral::CharCount("勇者之剑宝箱"), 6u);
    EXPECT_EQ(UtiGeneral::CharCount("สวัสดี"), 6u);
    // A sequence of four bytes counts as one character, and the exclamation mark is the second.
    EXPECT_EQ(UtiGeneral::CharCount("\xF0\x9F\x98\x80!"), 2u);
}

TEST(UtiGeneral, FirstCharToUpperAndToLower) {
    // The first character is changed as a whole and not as a byte, so accented and Cyrillic
    // letters work too. Empty text, digits, characters without case and a stray byte come back
    // unchanged.
    const struct {
        const char* in;
        const char* upperFirst;
    } cases[] = {
        {"alice", "Alice"}, {"Alice", "Alice"}, {"a", "A"},           {"", ""},
        {"1abc", "1abc"},   {"élan", "Élan"},   {"ярость", "Ярость"}, {"勇者", "勇者"},
        {"ÿ", "Ÿ"},         {"ā", "Ā"},         {"\xFFx", "\xFFx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtiGeneral::FirstCharToUpper(c.in), c.upperFirst) << c.in;
    }
    EXPECT_EQ(UtiGeneral::ToLower("Alice_DollUi"), "alice_dollui");
    EXPECT_EQ(UtiGeneral::ToLower("ÉLAN Привет Ÿ Ā 勇者"), "élan привет ÿ ā 勇者");
}

// ---- random ----

TEST(UtiGeneral, RandomRangesHitBothEndsAndNothingOutside) {
    // A fixed seed keeps the RandomInt draws the same from run to run.
    Engine::Random::InitState(1234);
    std::set<int> ints, intuitive, floats;
    // With six possible values, 5000 draws leave practically no chance that one is missed, so
    // comparing whole sets checks both ends and the values between.
    for (int i = 0; i < 5000; ++i) {
        ints.insert(UtiGeneral::RandomInt(0, 6));
        intuitive.insert(UtiGeneral::RandomIntuitiveInt(0, 5));
        const float f = UtiGeneral::RandomFlot(2, 5);
        EXPECT_EQ(f, std::floor(f));
        floats.insert(static_cast<int>(f));
    }
    // The three functions treat their ends differently. RandomInt(0, 6) leaves out the lower end
    // and includes the upper, RandomIntuitiveInt(0, 5) includes both, and RandomFlot(2, 5) gives
    // whole numbers from 2 to 4.
    EXPECT_EQ(ints, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(intuitive, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(floats, (std::set<int>{2, 3, 4}));
    // A roll of the rate table: 0..10000 both included.
    std::set<int> ends;
    // There are 10001 possible values, so 200000 draws hit each about 20 times on average, enough
    // to expect both ends.
    for (int i = 0; i < 200000; ++i) {
        const int r = UtiGeneral::RandomIntuitiveInt(0, 10000);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 10000);
        if (r == 0 || r == 10000) {
            ends.insert(r);
        }
    }
    EXPECT_EQ(ends, (std::set<int>{0, 10000}));
    // Equal ends are allowed and leave a single possible value.
    EXPECT_EQ(UtiGeneral::RandomIntuitiveInt(7, 7), 7);
}

TEST(UtiGeneral, EngineRangeDrawsRepeatWithTheSeed) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) {
            v.push_back(UtiGeneral::RandomInt(0, 100));
        }
        return v;
    };
    Engine::Random::InitState(99);
    const auto a = draw();
    // Seeding again with the same number must replay the 50 draws in the same order, since the
    // vectors are compared element by element.
    Engine::Random::InitState(99);
    EXPECT_EQ(draw(), a);
}

TEST(UtiGeneral, RandomNumListIsDistinctAndRepeatableWithASeed) {
    UtiGeneral::SeedRandom(7);
    // Asks for as many numbers as the range holds, so the list must be a complete shuffle of 0 to
    // 9; the upper end is not included.
    const std::vector<int> all = UtiGeneral::GetRandomNumList(0, 10, 10);
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    UtiGeneral::SeedRandom(42);
    const std::vector<int> a = UtiGeneral::GetRandomNumList(5, 100, 20);
    ASSERT_EQ(a.size(), 20u);
    // Putting the numbers in a set drops repeats, so a size still at 20 proves that they are
    // distinct.
    EXPECT_EQ(std::set<int>(a.begin(), a.end()).size(), 20u);
    for (int v : a) {
        EXPECT_GE(v, 5);
        EXPECT_LT(v, 100);
    }
    UtiGeneral::SeedRandom(42);
    EXPECT_EQ(UtiGeneral::GetRandomNumList(5, 100, 20), a);
    UtiGeneral::SeedRandom(43);
    EXPECT_NE(UtiGeneral::GetRandomNumList(5, 100, 20), a);
    EXPECT_TRUE(UtiGeneral::GetRandomNumList(0, 10, 0).empty());
}

TEST(UtiGeneral, RandomNumListAskedForTooManyGivesEveryValueOnceWithAWarning) {
    Engine::Log::SetQuiet(true);
    Engine::LogCapture capture;
    UtiGeneral::SeedRandom(3);
    // Only four different values exist between 0 and 4 with the upper end left out, so the request
    // for six is cut to four and reported.
    const std::vector<int> v = UtiGeneral::GetRandomNumList(0, 4, 6);
    EXPECT_EQ(std::set<int>(v.begin(), v.end()), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(v.size(), 4u);
    // Counted before the empty range is tried below, so only the oversized request contributes.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "GetRandomNumList"), 1);
    EXPECT_TRUE(UtiGeneral::GetRandomNumList(3, 3, 1).empty());
    Engine::Log::SetQuiet(false);
}

TEST(UtiGeneral, RepeatableRandomNumListAllowsRepeatsInRange) {
    UtiGeneral::SeedRandom(11);
    const std::vector<int> a = UtiGeneral::GetRepeatableRandomNumList(0, 3, 60);
    ASSERT_EQ(a.size(), 60u);
    // Sixty draws from three values make a missing one very unlikely. Since the list keeps its
    // full length, repeats are certain here.
    EXPECT_EQ(std::set<int>(a.begin(), a.end()), (std::set<int>{0, 1, 2}));
    UtiGeneral::SeedRandom(11);
    EXPECT_EQ(UtiGeneral::GetRepeatableRandomNumList(0, 3, 60), a);
    EXPECT_TRUE(UtiGeneral::GetRepeatableRandomNumList(0, 3, 0).empty());
}

// ---- screen ----

TEST(UtiGeneral, ScreenRates) {
    {
        // The layout is designed for 1080 by 1920, so on this size the rates are 1 and the
        // standard rate is 1920 / 1080.
        ScreenSize size(1080, 1920);
        EXPECT_EQ(UtiGeneral::GetAdaptiveRate(), 1.f);
        EXPECT_EQ(UtiGeneral::GetViewWidthRate(), 1.f);
        EXPECT_EQ(UtiGeneral::GetViewHeightRate(), 1.f);
        EXPECT_EQ(UtiGeneral::GetStandardRate(), 1.7777778f);
    }
    {
        ScreenSize size(1080, 2340);
        EXPECT_FLOAT_EQ(UtiGeneral::GetScreenRate(), 2340.f / 1080.f);
        // The adaptive rate is the screen's height over width divided by the standard one: 2.1667
        // / 1.7778 = 1.21875. It is above 1 on screens taller than the design.
        EXPECT_FLOAT_EQ(UtiGeneral::GetAdaptiveRate(), 1.21875f);
        EXPECT_FLOAT_EQ(UtiGeneral::GetViewHeightRate(), 2340.f / 1920.f);
    }
    {
        ScreenSize size(1536, 2048); // a tablet: wider than 16:9
        // 2048 / 1536 is 1.3333, and divided by 1.7778 this gives 0.75, so the rate falls below 1
        // although the screen has more pixels in both directions.
        EXPECT_FLOAT_EQ(UtiGeneral::GetAdaptiveRate(), 0.75f);
        EXPECT_FLOAT_EQ(UtiGeneral::GetViewWidthRate(), 1536.f / 1080.f);
    }
}

TEST(UtiGeneral, AdaptiveSizeScaleAndTopDown) {
    ScreenSize size(1080, 2340);
    const float rate = UtiGeneral::GetAdaptiveRate();
    Engine::World world;
    Engine::GameObject* panel = world.CreateUIObject("panel");
    Engine::RectTransform& rect = *panel->rectTransform();
    rect.SetSizeDelta({200.f, 400.f});
    UtiGeneral::SetAdaptiveUISize(rect);
    // Width and height take the same factor, so the shape is kept: at 1.21875 the panel becomes
    // 243.75 by 487.5.
    EXPECT_EQ(rect.sizeDelta(), (Engine::Vec2{200.f * rate, 400.f * rate}));

    Engine::GameObject* road = world.CreateObject("road");
    road->transform().SetLocalScale({2.f, 1.f, 1.f});
    UtiGeneral::SetAdaptiveUIScale(*road);
    EXPECT_EQ(road->transform().localScale(), (Engine::Vec3{2.f * rate, rate, rate}));

    rect.SetLocalPosition({30.f, 0.f, -5.f});
    // Only the y values of the two points count. The panel moves to their middle, (800 - 200) / 2
    // = 300, and its height becomes the distance of 1000, while its x, z and width stay as they
    // were.
    UtiGeneral::SetAdaptiveByTopDown(rect, {0.f, 800.f, 0.f}, {10.f, -200.f, 3.f});
    EXPECT_EQ(rect.localPosition(), (Engine::Vec3{30.f, 300.f, -5.f}));
    EXPECT_EQ(rect.sizeDelta(), (Engine::Vec2{200.f * rate, 1000.f}));
}

// ---- geometry ----

TEST(UtiGeneral, BetweenPoints) {
    using Engine::Vec2;
    using Engine::Vec3;
    // Without a ratio the middle is returned; a ratio is the share of the way from the first point
    // to the second.
    EXPECT_EQ(UtiGeneral::GetBetweenPoint({0, 0, 0}, {10, 0, 0}), (Vec3{5, 0, 0}));
    EXPECT_EQ(UtiGeneral::GetBetweenPoint({0, 0, 0}, {10, 0, 0}, 0.2f), (Vec3{2, 0, 0}));
    // Two equal points have no direction between them, and the result must still be the point
    // itself and not NaN.
    EXPECT_EQ(UtiGeneral::GetBetweenPoint({1, 2, 3}, {1, 2, 3}, 0.7f), (Vec3{1, 2, 3}));
    // The ratio is not limited to 1: twice the way from the origin to (3, 4) ends at (6, 8).
    const Vec3 p = UtiGeneral::GetBetweenPoint({0, 0, 0}, {3, 4, 0}, 2.f); // beyond the end
    EXPECT_FLOAT_EQ(p.x, 6.f);
    EXPECT_FLOAT_EQ(p.y, 8.f);
    EXPECT_EQ(UtiGeneral::GetBetweenPointV2({0, 0}, {0, -8}), (Vec2{0, -4}));
    const Vec2 q = UtiGeneral::GetBetweenPointV2({1, 1}, {4, 5}, 0.4f);
    EXPECT_FLOAT_EQ(q.x, 2.2f);
    EXPECT_FLOAT_EQ(q.y, 2.6f);
}

namespace {

// A new top-level object of the world standing at pos.
Engine::Transform* PlacedObject(Engine::World& world, const char* name, Engine::Vec3 pos) {
    Engine::Transform& t = world.CreateObject(name)->transform();
    t.SetLocalPosition(pos);
    return &t;
}

} // namespace

TEST(UtiGeneral, NearestTransform) {
    Engine::World world;
    auto make = [&](const char* name, Engine::Vec3 pos) { return PlacedObject(world, name, pos); };
    Engine::Transform* deep = make("deep", {1.f, 0.f, 100.f}); // near in x/y, far in depth
    Engine::Transform* a = make("a", {5.f, 0.f, 0.f});
    Engine::Transform* tie = make("tie", {-5.f, 0.f, 0.f});
    Engine::GameObject* parent = world.CreateObject("parent");
    parent->transform().SetLocalPosition({100.f, 100.f, 0.f});
    Engine::Transform* child = make("child", {0.f, 0.f, 0.f});
    child->SetParent(&parent->transform(), false); // world position (100, 100): world, not local

    const std::vector<Engine::Transform*> all{deep, a, tie, child};
    EXPECT_EQ(UtiGeneral::GetNearestTransByV2({0.f, 0.f}, all), deep);
    EXPECT_EQ(UtiGeneral::GetNearestTransByV3({0.f, 0.f, 0.f}, all), a); // a and tie tie: earlier wins
    EXPECT_EQ(UtiGeneral::GetNearestTransByV3({0.f, 0.f, 0.f}, {deep, tie, a, child}), tie);
    EXPECT_EQ(UtiGeneral::GetNearestTransByV2({1.f, 1.f}, {child}), child);
    EXPECT_EQ(UtiGeneral::GetNearestTransByV2({99.f, 99.f}, all), child);
    EXPECT_EQ(UtiGeneral::GetNearestTransByV2({0.f, 0.f}, {nullptr, a}), a);
    EXPECT_EQ(UtiGeneral::GetNearestTransByV2({0.f, 0.f}, {}), nullptr);
    EXPECT_EQ(UtiGeneral::GetNearestTransByV3({0.f, 0.f, 0.f}, {}), nullptr);
}

// What the nearest search passes over: null entries and positions that are not numbers, in
// whichever place of the list they stand; what is left decides, the earlier of equals first.
TEST(UtiGeneral, NearestTransformPassesOverNullsAndPositionsThatAreNotNumbers) {
    Engine::World world;
    auto make = [&](const char* name, Engine::Vec3 pos) { return PlacedObject(world, name, pos); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Engine::Transform* near = make("near", {1.f, 0.f, 0.f});
    Engine::Transform* far = make("far", {9.f, 0.f, 0.f});
    Engine::Transform* also = make("also", {-1.f, 0.f, 0.f});
    Engine::Transform* lost = make("lost", {nan, 0.f, 0.f});
    Engine::Transform* sunk = make("sunk", {0.f, 0.f, nan}); // no depth: still somewhere in x/y

    struct Case {
        const char* what;
        std::vector<Engine::Transform*> objects;
        Engine::Transform* nearest3;
        Engine::Transform* nearest2;
    };
    const std::vector<Case> cases{
        {"nothing", {}, nullptr, nullptr},
        {"only nulls", {nullptr, nullptr}, nullptr, nullptr},
        {"null first", {nullptr, far}, far, far},
        {"null last", {far, nullptr}, far, far},
        {"null between", {far, nullptr, near}, near, near},
        {"equals keep the earlier", {also, nullptr, near}, also, also},
        {"not a number first", {lost, far}, far, far},
        {"not a number last", {far, lost}, far, far},
        {"only not a number", {lost}, nullptr, nullptr},
        {"no depth counts in 2D only", {far, sunk}, far, sunk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UtiGeneral::GetNearestTransByV3({0.f, 0.f, 0.f}, c.objects), c.nearest3);
        EXPECT_EQ(UtiGeneral::GetNearestTransByV2({0.f, 0.f}, c.objects), c.nearest2);
    }
}

// ---- lists ----

TEST(UtiGeneral, ElementToFirstAndLastMoveTheFirstOccurrence) {
    using V = std::vector<int>;
    // Only the first match moves and the rest keep their order, so the second 2 in {1, 2, 3, 2}
    // stays where it is. An element that is not in the list leaves it unchanged.
    const struct {
        V list;
        int element;
        V first;
        V last;
    } cases[] = {
        {{1, 2, 3, 4}, 3, {3, 1, 2, 4}, {1, 2, 4, 3}}, {{1, 2, 3, 2}, 2, {2, 1, 3, 2}, {1, 3, 2, 2}},
        {{1, 2, 3}, 1, {1, 2, 3}, {2, 3, 1}},          {{1, 2, 3}, 3, {3, 1, 2}, {1, 2, 3}},
        {{1, 2, 3}, 9, {1, 2, 3}, {1, 2, 3}},          {{}, 1, {}, {}},
    };
    for (const auto& c : cases) {
        // Both functions change the list they are given as well as returning it, so each needs its
        // own copy of the row.
        V first = c.list;
        V last = c.list;
        EXPECT_EQ(UtiGeneral::ElementToFirst(first, c.element), c.first);
        EXPECT_EQ(UtiGeneral::ElementToLast(last, c.element), c.last);
    }
    std::vector<std::string> names{"a", "b", "c"};
    UtiGeneral::ElementToFirst(names, std::string("c"));
    EXPECT_EQ(names, (std::vector<std::string>{"c", "a", "b"}));
}

// ---- engine conveniences ----

namespace {
// A component with no behaviour of its own, needed only because routines are started on one.
struct Host : Engine::Component {};

// Never finishes by itself, so a count that stands still can only mean that the routine was
// stopped. The counter is used through a pointer and must outlive the routine.
Engine::Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await Engine::NextFrame{};
    }
}
} // namespace

TEST(UtiGeneral, ResetCoroutineStopsASetRoutineAndClearsIt) {
    Engine::World world;
    Host* host = world.CreateObject("host")->AddComponent<Host>();
    int ticks = 0;
    Engine::RoutineHandle handle = host->StartCoroutine(Forever(&ticks));
    world.StepFrames(3);
    const int before = ticks;
    // Makes sure the routine really ran; otherwise an unchanged count after the reset would prove
    // nothing.
    ASSERT_GT(before, 0);
    UtiGeneral::ResetCoroutine(*host, handle);
    // The caller's handle is cleared along with the routine, which is what makes the second reset
    // below harmless.
    EXPECT_FALSE(handle);
    world.StepFrames(3);
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(world.RunningRoutineCount(), 0u);
    UtiGeneral::ResetCoroutine(*host, handle); // nothing set: nothing happens
    EXPECT_FALSE(handle);
}

TEST(UtiGeneral, DoLocalMoveTweensTheLocalPosition) {
    // With 0.1 s per frame the half-second move takes about five frames. Two frames must leave it
    // on the way and seven must have finished it.
    Engine::World world(std::make_unique<Engine::FixedStepClock>(0.1f));
    Engine::GameObject* obj = world.CreateObject("card");
    obj->transform().SetLocalPosition({0.f, 0.f, 0.f});
    UtiGeneral::DoLocalMove(*obj, {10.f, -20.f, 0.f}, 0.5f).SetEase(Engine::Ease::Linear);
    world.StepFrames(2);
    const Engine::Vec3 mid = obj->transform().localPosition();
    EXPECT_GT(mid.x, 0.f);
    EXPECT_LT(mid.x, 10.f);
    world.StepFrames(5);
    EXPECT_EQ(obj->transform().localPosition(), (Engine::Vec3{10.f, -20.f, 0.f}));

    Engine::GameObject* snapped = world.CreateObject("snapped");
    // The last argument rounds the position to whole units on each frame of the move. Twelve
    // frames run past its length of 1 s, so the end value is covered too.
    UtiGeneral::DoLocalMove(snapped->transform(), {3.f, 0.f, 0.f}, 1.f, true).SetEase(Engine::Ease::Linear);
    for (int i = 0; i < 12; ++i) {
        world.Step();
        const float x = snapped->transform().localPosition().x;
        EXPECT_EQ(x, std::round(x)) << "frame " << i;
    }
    EXPECT_EQ(snapped->transform().localPosition().x, 3.f);
}

// ---- drop-down lists ----

TEST(UtiGeneral, DropDownOperations) {
    Engine::World world;
    Engine::GameObject* go = world.CreateUIObject("Language");
    auto* dropdown = go->AddComponent<Engine::Dropdown>();
    Engine::GameObject* label = world.CreateUIObject("Label", &go->transform());
    auto* caption = label->AddComponent<Engine::Text>();
    // The drop-down must be told which text shows its choice; the caption checks and the caption
    // font size below depend on this link.
    dropdown->SetCaptionText(caption);
    {
        // An empty list is refused with the warning; nothing changes.
        Engine::LogCapture capture;
        UtiGeneral::SetDropDownItemValue(*dropdown, 2);
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "下拉列表为空，请检查"), 1);
        EXPECT_EQ(dropdown->value(), 0);
    }
    UtiGeneral::AddDropDownOption(*dropdown, "中文");
    UtiGeneral::AddDropDownOption(*dropdown, "English");
    UtiGeneral::AddDropDownOption(*dropdown, "ไทย");
    EXPECT_EQ(dropdown->options(), (std::vector<std::string>{"中文", "English", "ไทย"}));
    // Indexes outside the options are clamped, and the caption shows the choice.
    const std::pair<int, int> cases[] = {{1, 1}, {7, 2}, {-4, 0}, {2, 2}};
    for (auto [index, chosen] : cases) {
        UtiGeneral::SetDropDownItemValue(*dropdown, index);
        EXPECT_EQ(dropdown->value(), chosen) << index;
        EXPECT_EQ(caption->text(), dropdown->options()[static_cast<size_t>(chosen)]) << index;
    }
    UtiGeneral::SetDropDownCaptionFontSize(*dropdown, 30);
    EXPECT_EQ(caption->fontSize(), 30);
    UtiGeneral::SetDropDownItemFontSize(*dropdown, 22);
    EXPECT_EQ(dropdown->itemFontSize(), 22);

    // Unlike choosing, removing does not clamp: an index equal to the size or below zero leaves
    // the options alone, so a wrong index cannot delete a neighbouring entry.
    UtiGeneral::RemoveDropDownOption(*dropdown, 3); // no such option
    UtiGeneral::RemoveDropDownOption(*dropdown, -1);
    EXPECT_EQ(dropdown->options().size(), 3u);
    UtiGeneral::RemoveDropDownOption(*dropdown, 0);
    EXPECT_EQ(dropdown->options(), (std::vector<std::string>{"English", "ไทย"}));
    UtiGeneral::ClearDropDownOptions(*dropdown);
    EXPECT_TRUE(dropdown->options().empty());
}

// What --seed does for the game: one seed, and every source the game draws from repeats (the
// summon's ten draws come from the number lists, the rate rolls from the engine's range).
TEST(UtiGeneral, OneSeedRepeatsEveryRandomSource) {
    auto draws = [] {
        std::vector<int> v = UtiGeneral::GetRepeatableRandomNumList(0, 1000, 10);
        const std::vector<int> distinct = UtiGeneral::GetRandomNumList(0, 1000, 5);
        v.insert(v.end(), distinct.begin(), distinct.end());
        for (int i = 0; i < 10; ++i) {
            v.push_back(UtiGeneral::RandomIntuitiveInt(0, 1000));
        }
        return v;
    };
    UtiGeneral::SeedAllRandom(2027);
    const std::vector<int> first = draws();
    // Whatever ran before the second run draws from both sources.
    (void)draws();
    UtiGeneral::SeedAllRandom(2027);
    EXPECT_EQ(draws(), first);
    UtiGeneral::SeedAllRandom(2028);
    EXPECT_NE(draws(), first);
}
