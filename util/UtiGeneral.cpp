#include "util/UtiGeneral.h"

#include "engine/HtmlColor.h"

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "util/MyLog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <unordered_set>

namespace Zarn::Uti {
namespace {

// ---- geometry ----

// The first of the transforms nearest by `distance`. Null entries, and those whose distance is
// not a number (a position that is not a number is near nothing), are passed over; nullptr when
// none is left.
template <class Distance>
Engine::Transform* NearestBy(const std::vector<Engine::Transform*>& objects, Distance distance) {
    Engine::Transform* best = nullptr;
    float bestDist = 0.f;
    for (Engine::Transform* t : objects) {
        if (t == nullptr) {
            continue;
        }
        const float d = distance(*t);
        if (std::isnan(d)) {
            continue;
        }
        if (best == nullptr || d < bestDist) {
            best = t;
            bestDist = d;
        }
    }
    return best;
}

// ---- UTF-8 ----

bool IsCont(unsigned char c) {
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx.
    return (c & 0xC0u) == 0x80u;
}

// Length in bytes of the well-formed sequence starting at s[i] and its code point; a byte that
// does not start one is taken alone (cp = the byte), so no sequence is ever cut in half.
size_t DecodeAt(std::string_view s, size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    const size_t left = s.size() - i;
    // Does no bounds check; the conditions below test left before they read further bytes.
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    cp = b0;
    if (b0 < 0x80u) {
        return 1;
    }
    // C0 and C1 are left out because they could only begin overlong forms of ASCII. Bytes C3 A9
    // give 3 shifted by 6, plus 29 hex, which is U+00E9.
    if (b0 >= 0xC2u && b0 <= 0xDFu && left >= 2 && IsCont(at(1))) {
        cp = (char32_t{b0} & 0x1Fu) << 6u | (at(1) & 0x3Fu);
        return 2;
    }
    if (b0 >= 0xE0u && b0 <= 0xEFu && left >= 3 && IsCont(at(1)) && IsCont(at(2))) {
        // No overlong forms, no surrogates.
        if ((b0 == 0xE0u && at(1) < 0xA0u) || (b0 == 0xEDu && at(1) > 0x9Fu)) {
            return 1;
        }
        // Bytes E4 B8 AD give 4000 + E00 + 2D hex, which is U+4E2D.
        cp = (char32_t{b0} & 0x0Fu) << 12u | char32_t{at(1) & 0x3Fu} << 6u | (at(2) & 0x3Fu);
        return 3;
    }
    if (b0 >= 0xF0u && b0 <= 0xF4u && left >= 4 && IsCont(at(1)) && IsCont(at(2)) && IsCont(at(3))) {
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
        // U+10FFFF, the last code point.
        if ((b0 == 0xF0u && at(1) < 0x90u) || (b0 == 0xF4u && at(1) > 0x8Fu)) {
            return 1;
        }
        cp = (char32_t{b0} & 0x07u) << 18u | char32_t{at(1) & 0x3Fu} << 12u | char32_t{at(2) & 0x3Fu} << 6u |
             (at(3) & 0x3Fu);
        return 4;
    }
    // Reached by stray continuation bytes, invalid lead bytes and cut-off sequences. Callers
    // recognise the case by length 1 with a cp of 80 hex or more.
    return 1;
}

// The reverse of DecodeAt. It does not validate, so cp must be a real code point. U+0178 becomes
// the bytes C5 B8.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80u) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800u) {
        out += static_cast<char>(0xC0u | (cp >> 6u));
        out += static_cast<char>(0x80u | (cp & 0x3Fu));
    } else if (cp < 0x10000u) {
        out += static_cast<char>(0xE0u | (cp >> 12u));
        out += static_cast<char>(0x80u | ((cp >> 6u) & 0x3Fu));
        out += static_cast<char>(0x80u | (cp & 0x3Fu));
    } else {
        out += static_cast<char>(0xF0u | (cp >> 18u));
        out += static_cast<char>(0x80u | ((cp >> 12u) & 0x3Fu));
        out += static_cast<char>(0x80u | ((cp >> 6u) & 0x3Fu));
        out += static_cast<char>(0x80u | (cp & 0x3Fu));
    }
}

// Simple one-to-one case mappings of the scripts whose letters have case in our languages'
// neighbourhood: ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic. Other characters (Chinese,
// Thai) have no case and stay as they are.
char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20u;
    }
    // F7 is the division sign and has no case. 3C2, the final sigma, is handled below, since
    // subtracting 20 hex would give the unassigned 3A2.
    if ((c >= 0xE0u && c <= 0xFEu && c != 0xF7u) || (c >= 0x3B1u && c <= 0x3CBu && c != 0x3C2u) ||
        (c >= 0x430u && c <= 0x44Fu)) {
        return c - 0x20u;
    }
    // This letter's capital lies outside Latin-1, so the fixed distance does not apply.
    if (c == 0xFFu) {
        return 0x178u;
    }
    // Must come before the pair rule, which would turn the dotless i into 130 hex, the dotted
    // capital.
    if (c == 0x131u) {
        return U'I';
    }
    // Both small sigmas share one capital, so lowering the result gives the ordinary sigma 3C3,
    // not the final one.
    if (c == 0x3C2u) {
        return 0x3A3u;
    }
    if (c >= 0x450u && c <= 0x45Fu) {
        return c - 0x50u;
    }
    // Latin Extended-A stores capital and small letter side by side, but which of them is even
    // changes between blocks: 101 goes to 100, and 13A goes to 139. Codes 138 and 149 belong to no
    // pair, and 178 was paired with FF above, so the ranges leave them out.
    const bool oddLower = (c >= 0x100u && c <= 0x137u) || (c >= 0x14Au && c <= 0x177u);
    const bool evenLower = (c >= 0x139u && c <= 0x148u) || (c >= 0x179u && c <= 0x17Eu);
    if ((oddLower && (c & 1u) == 1u) || (evenLower && (c & 1u) == 0u)) {
        return c - 1u;
    }
    return c;
}

char32_t LowerOf(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 0x20u;
    }
    // D7 is the multiplication sign, and 3A2 is an unassigned gap among the Greek capitals.
    if ((c >= 0xC0u && c <= 0xDEu && c != 0xD7u) || (c >= 0x391u && c <= 0x3ABu && c != 0x3A2u) ||
        (c >= 0x410u && c <= 0x42Fu)) {
        return c + 0x20u;
    }
    if (c == 0x178u) {
        return 0xFFu;
    }
    // Has to precede the pair rule, which would give 131 hex, the dotless i. The result is one
    // byte where the input had two, so lowering can shorten a string.
    if (c == 0x130u) {
        return U'i';
    }
    if (c >= 0x400u && c <= 0x40Fu) {
        return c + 0x50u;
    }
    // The same blocks as in UpperOf with the parity reversed.
    const bool evenUpper = (c >= 0x100u && c <= 0x137u) || (c >= 0x14Au && c <= 0x177u);
    const bool oddUpper = (c >= 0x139u && c <= 0x148u) || (c >= 0x179u && c <= 0x17Eu);
    if ((evenUpper && (c & 1u) == 0u) || (oddUpper && (c & 1u) == 1u)) {
        return c + 1u;
    }
    return c;
}

// ---- numbers ----

// Blanks that may stand around a number.
bool IsBlank(char c) {
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Returns a view into the caller's text, so that text must outlive it. Text made only of blanks
// gives an empty view.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// from_chars reads no leading '+'; people type one.
std::string_view DropPlus(std::string_view s) {
    // A second sign is left in place so that "+-5" still fails to parse instead of being read as
    // -5.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') {
        s.remove_prefix(1);
    }
    return s;
}

void ReportConversion(std::string_view text) {
    if (MyLog::IsEnabled()) {
        MyLog::LogWarning(std::string(" >>数据转换异常：").append(text).append("！！！"));
    }
}

// Whole seconds of a float time, fraction dropped toward zero; saturates instead of overflowing.
int64_t TruncSeconds(float time) {
    // Converting NaN or an out-of-range float to an integer is undefined, so these cases are
    // settled before the cast.
    if (std::isnan(time)) {
        return 0;
    }
    constexpr float kLimit = 9.2233720e18f; // 2^63
    if (time >= kLimit) {
        return std::numeric_limits<int64_t>::max();
    }
    if (time <= -kLimit) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(time);
}

// At least two digits, the sign in front ("-05").
std::string Pad2(int64_t v) {
    // Negating as unsigned also works for the smallest int64_t, whose magnitude does not fit the
    // signed type.
    const uint64_t mag = v < 0 ? 0u - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(mag);
    if (digits.size() < 2) {
        digits.insert(0, 1, '0');
    }
    return v < 0 ? "-" + digits : digits;
}

std::string JoinTime(std::initializer_list<int64_t> parts) {
    std::string out;
    for (int64_t p : parts) {
        if (!out.empty()) {
            out += ':';
        }
        out += Pad2(p);
    }
    return out;
}

} // namespace

// ---- numbers ----

std::string UtiGeneral::DisplayNum(float num) {
    float scaled = num;
    const char* suffix = "";
    // The limits are strict, and a unit starts only above ten of it: 10000 stays "10000", 15600
    // becomes "16K" and 10000000 still reads "10000K". Negative numbers match no branch and are
    // written in full.
    if (num > 10000000000.f) {
        scaled = num * 1e-9f;
        suffix = "B";
    } else if (num > 10000000.f) {
        scaled = num * 1e-6f;
        suffix = "M";
    } else if (num > 10000.f) {
        scaled = num * 0.001f;
        suffix = "K";
    }
    // nearbyint rounds halves to even under the default rounding mode; + 0 turns -0 into 0.
    const float whole = std::nearbyint(scaled) + 0.f;
    // Enough for any float here: the longest, a large negative one left unscaled, needs 40
    // characters.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
    return std::string(buf, res.ptr).append(suffix);
}

std::string UtiGeneral::GetDmgString(int dmg, Data::DmgType dmgType) {
    // The prefix is the sprite placed in front, and base is the sprite of digit 0, with the other
    // digits following it in order. With the default pair, 105 becomes sprites 23, 14, 13 and 18.
    int prefix = 23;
    int base = 13;
    if (dmgType == Data::DmgType::Critical) {
        prefix = 48;
        base = 38;
    } else if (dmgType == Data::DmgType::Healing) {
        prefix = 24;
        base = 27;
    }
    const auto tag = [](std::string& out, int sprite) {
        out += "<sprite=";
        out += std::to_string(sprite);
        out += '>';
    };
    std::string text;
    tag(text, prefix);
    for (const char c : std::to_string(dmg)) {
        tag(text, base + (c >= '0' && c <= '9' ? c - '0' : 0));
    }
    return text;
}

float UtiGeneral::StringToFloat(std::string_view str) {
    // The views point into str, and the whole trimmed text has to be consumed: " +2.5 " gives 2.5,
    // while "2.5x" is reported and gives 0. A caller cannot tell a failure from a real zero by the
    // result.
    const std::string_view s = DropPlus(TrimBlanks(str));
    float value = 0.f;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    // "nan" and "inf" are not numbers a player or designer means.
    if (s.empty() || res.ec != std::errc{} || res.ptr != s.data() + s.size() || !std::isfinite(value)) {
        ReportConversion(str);
        return 0.f;
    }
    return value;
}

int UtiGeneral::StringToInt(std::string_view str) {
    const std::string_view s = DropPlus(TrimBlanks(str));
    int value = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check rejects "3.5", where parsing stops at the point, and a number too large for
    // int comes back as an error code.
    if (s.empty() || res.ec != std::errc{} || res.ptr != s.data() + s.size()) {
        ReportConversion(str);
        return 0;
    }
    return value;
}

float UtiGeneral::Keep4DecimalPlace(float num) {
    // Infinity and NaN have no decimals to cut and are passed through.
    if (!std::isfinite(num)) {
        return num;
    }
    // Written with four decimals (exact decimal rounding of the float, halves to even) and read
    // back; no float product, so large values neither overflow nor drift.
    char buf[64];
    // The largest float has 39 digits before the point, so sign, point and four decimals fit the
    // buffer. 1.23456 is written as "1.2346".
    const auto written = std::to_chars(buf, buf + sizeof buf, num, std::chars_format::fixed, 4);
    float value = num;
    const auto read = written.ec == std::errc{} ? std::from_chars(buf, written.ptr, value)
                                                : std::from_chars_result{buf, std::errc::invalid_argument};
    if (read.ec != std::errc{}) {
        if (MyLog::IsEnabled()) {
            MyLog::LogWarning("保留小数时转换格式失败：" + std::to_string(num));
        }
        return num;
    }
    return value;
}

float UtiGeneral::MathPow(float oriVal, float powers) {
    // The power is taken of the absolute value and the sign put back afterwards, because pow of a
    // negative base with a fractional exponent is NaN. So -2 to the power 2 gives -4, not 4.
    const auto magnitude =
        static_cast<float>(std::pow(static_cast<double>(std::fabs(oriVal)), static_cast<double>(powers)));
    return oriVal > 0.f ? magnitude : -magnitude;
}

// ---- time ----

std::string UtiGeneral::GetTimeString(float time) {
    // 3725.9 gives "01:02:05". Hours are not wrapped at a day, so 90000 gives "25:00:00".
    const int64_t t = TruncSeconds(time);
    return JoinTime({t / 3600, t % 3600 / 60, t % 60});
}

std::string UtiGeneral::GetTimeStr(float time) {
    // Whole hours are dropped, not added to the minutes: 3725 gives "02:05".
    const int64_t t = TruncSeconds(time) % 3600;
    return JoinTime({t / 60, t % 60});
}

std::string UtiGeneral::GetTimeString(int hour, int minute, int second) {
    // Values are shown as given, with no carry: 90 seconds stay "90".
    return JoinTime({hour, minute, second});
}

std::string UtiGeneral::GetTimeString(int minute, int second) {
    return JoinTime({minute, second});
}

std::string UtiGeneral::GetTimeString(Engine::DateTime dateTime) {
    return dateTime.ToString();
}

std::string UtiGeneral::GetTimeString(Engine::TimeSpan timeSpan) {
    // The sign is discarded, so a span of the same length in the past or the future reads the
    // same.
    const uint64_t ms =
        timeSpan.ms < 0 ? 0u - static_cast<uint64_t>(timeSpan.ms) : static_cast<uint64_t>(timeSpan.ms);
    const auto seconds = static_cast<int64_t>(ms / 1000u);
    // Whole days are dropped: 90061000 ms is 25 h 1 min 1 s and gives "01:01:01".
    return JoinTime({seconds / 3600 % 24, seconds / 60 % 60, seconds % 60});
}

std::optional<Engine::DateTime> UtiGeneral::StringToDataTime(std::string_view timeStr) {
    return Engine::DateTime::Parse(std::string(timeStr));
}

Engine::TimeSpan UtiGeneral::GetSubTimeSpan(Engine::DateTime dateTime) {
    // Positive while dateTime lies ahead, negative once it has passed.
    return dateTime - Engine::Clock::Now();
}

// ---- colours ----

std::string UtiGeneral::GetColorfulStr(std::string_view htmlStr, std::string_view desc) {
    std::string out;
    // The 16 covers the fixed parts of the two tags, 8 characters each, so the appends need no
    // second allocation.
    out.reserve(htmlStr.size() + desc.size() + 16);
    return out.append("<color=").append(htmlStr).append(">").append(desc).append("</color>");
}

std::string UtiGeneral::GetGrayStr(std::string_view desc) {
    return GetColorfulStr("#E3E3E3", desc);
}

Engine::Color UtiGeneral::GetColor(std::string_view htmlStr) {
    // Also the result for text that does not parse, so a caller cannot tell failure from a fully
    // transparent black.
    constexpr Engine::Color kNone{0.f, 0.f, 0.f, 0.f};
    // The engine's parser also reads the short form with alpha ("#RGBA"), which this does not.
    if (htmlStr.size() == 5 && htmlStr.front() == '#') {
        return kNone;
    }
    return Engine::ParseHtmlColor(htmlStr).value_or(kNone);
}

// ---- names ----

size_t UtiGeneral::CharCount(std::string_view text) {
    size_t count = 0;
    char32_t cp = 0;
    // Counts code points, not visible glyphs: a combining mark counts separately, and so does each
    // malformed byte.
    for (size_t i = 0; i < text.size(); i += DecodeAt(text, i, cp)) {
        ++count;
    }
    return count;
}

std::string UtiGeneral::GetShortName(std::string_view name, int maxLength) {
    // Zero and negative limits keep nothing, so a non-empty name becomes just "...".
    const size_t keep = maxLength > 0 ? static_cast<size_t>(maxLength) : 0u;
    size_t bytes = 0;
    size_t chars = 0;
    char32_t cp = 0;
    while (bytes < name.size() && chars < keep) {
        bytes += DecodeAt(name, bytes, cp);
        ++chars;
    }
    // The end was reached within the limit, so nothing was cut. The dots come on top of the limit:
    // "abcdef" with 3 gives "abc...", and with 6 it stays whole.
    if (bytes >= name.size()) {
        return std::string(name);
    }
    return std::string(name.substr(0, bytes)).append("...");
}

std::string UtiGeneral::FirstCharToUpper(std::string_view inputStr) {
    if (inputStr.empty()) {
        return {};
    }
    char32_t cp = 0;
    const size_t len = DecodeAt(inputStr, 0, cp);
    const char32_t upper = len == 1 && cp >= 0x80u ? cp : UpperOf(cp); // a stray byte stays as it is
    std::string out;
    out.reserve(inputStr.size() + 1);
    // Unchanged characters are copied as their original bytes, which also carries a malformed byte
    // through; AppendUtf8 would turn it into a two-byte character.
    if (upper == cp) {
        out.append(inputStr.substr(0, len));
    } else {
        AppendUtf8(out, upper);
    }
    return out.append(inputStr.substr(len));
}

std::string UtiGeneral::ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t cp = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t len = DecodeAt(text, i, cp);
        // A malformed byte has a cp that looks like a Latin-1 letter, so it must not reach
        // LowerOf.
        const char32_t lower = len == 1 && cp >= 0x80u ? cp : LowerOf(cp);
        if (lower == cp) {
            out.append(text.substr(i, len));
        } else {
            AppendUtf8(out, lower);
        }
        i += len;
    }
    return out;
}

// ---- random ----

Engine::Rng& UtiGeneral::SharedRandom() {
    return Engine::Random::Generator();
}

void UtiGeneral::SeedRandom(uint64_t seed) {
    // Makes the two list functions repeatable. The single-value helpers below call Engine::Random
    // instead of this generator.
    SharedRandom().Seed(seed);
}

void UtiGeneral::SeedAllRandom(uint64_t seed) {
    Engine::Random::SeedAll(seed);
}

void UtiGeneral::SeedAllRandomFromTime() {
    Engine::Random::SeedAllFromTime();
}

// The lower end is excluded and the upper included: 0 and 6 give 1 to 6.
int UtiGeneral::RandomInt(int min, int max) {
    // [min, max) shifted by one: no overflow when max is the largest int.
    return Engine::Random::Range(min, max) + 1;
}

int UtiGeneral::RandomIntuitiveInt(int min, int max) {
    // Both ends are included: 1 and 6 give 1 to 6. max must be below the largest int, since one is
    // added to it.
    return Engine::Random::Range(min, max + 1);
}

float UtiGeneral::RandomFlot(int min, int max) {
    // Drawn between int bounds, so the result is a whole number in float form, and max is not
    // reached.
    return static_cast<float>(Engine::Random::Range(min, max));
}

std::vector<int> UtiGeneral::GetRepeatableRandomNumList(int minVal, int maxVal, int count) {
    std::vector<int> out;
    if (count <= 0) {
        return out;
    }
    out.reserve(static_cast<size_t>(count));
    Engine::Rng& rng = SharedRandom();
    for (int i = 0; i < count; ++i) {
        // Values may repeat, and maxVal itself is not drawn.
        out.push_back(rng.Range(minVal, maxVal));
    }
    return out;
}

std::vector<int> UtiGeneral::GetRandomNumList(int minVal, int maxVal, int count) {
    std::vector<int> out;
    // Computed in 64 bits, because the distance between two ints can exceed an int. A reversed
    // range counts as empty.
    const int64_t available = std::max<int64_t>(0, static_cast<int64_t>(maxVal) - minVal);
    if (count > available) {
        // Drawing more distinct values than exist would never end.
        Engine::Log::Warning("GetRandomNumList: " + std::to_string(count) + " distinct values asked from [" +
                             std::to_string(minVal) + ", " + std::to_string(maxVal) + "), which holds only " +
                             std::to_string(available) + "; giving " + std::to_string(available));
        count = static_cast<int>(available);
    }
    if (count <= 0) {
        return out;
    }
    out.reserve(static_cast<size_t>(count));
    std::unordered_set<int> seen;
    Engine::Rng& rng = SharedRandom();
    // Draws again on a duplicate, so the work grows as count nears the size of the range: taking
    // all 100 of 100 values needs about 519 draws on average. The list keeps the order of drawing.
    while (static_cast<int>(out.size()) < count) {
        const int v = rng.Range(minVal, maxVal);
        if (seen.insert(v).second) {
            out.push_back(v);
        }
    }
    return out;
}

// ---- screen ----

float UtiGeneral::GetViewWidthRate() {
    // Relative to a portrait layout 1080 wide; GetViewHeightRate uses its height of 1920.
    return static_cast<float>(Engine::Screen::Width()) / 1080.f;
}

float UtiGeneral::GetViewHeightRate() {
    return static_cast<float>(Engine::Screen::Height()) / 1920.f;
}

float UtiGeneral::GetStandardRate() {
    return 16.f / 9.f;
}

float UtiGeneral::GetScreenRate() {
    // Height over width, so a portrait screen gives more than 1, in line with the 16:9 standard
    // above.
    return static_cast<float>(Engine::Screen::Height()) / static_cast<float>(Engine::Screen::Width());
}

float UtiGeneral::GetAdaptiveRate() {
    // A 1080 by 2400 screen gives 2.222 / 1.778 = 1.25, and a 1080 by 1920 one gives 1.
    return GetScreenRate() / GetStandardRate();
}

void UtiGeneral::SetAdaptiveUISize(Engine::RectTransform& rect) {
    // Scales the current size, not a stored original, so call it once per layout: at a rate of
    // 1.25 a second call would make it 1.5625.
    rect.SetSizeDelta(rect.sizeDelta() * GetAdaptiveRate());
}

void UtiGeneral::SetAdaptiveUIScale(Engine::Transform& trans) {
    // Multiplies the present scale, so repeated calls add up here too.
    trans.SetLocalScale(trans.localScale() * GetAdaptiveRate());
}

void UtiGeneral::SetAdaptiveUIScale(Engine::GameObject& obj) {
    SetAdaptiveUIScale(obj.transform());
}

void UtiGeneral::SetAdaptiveByTopDown(Engine::RectTransform& rect, Engine::Vec3 topPos,
                                      Engine::Vec3 bottomPos) {
    const Engine::Vec3 pos = rect.localPosition();
    // Centres the rect between the two heights and makes it as tall as the gap: 300 and -100 give
    // y 100 and height 400. topPos must be the higher one, or the height turns negative. x, z and
    // width are kept.
    rect.SetLocalPosition({pos.x, (topPos.y + bottomPos.y) / 2.f, pos.z});
    rect.SetSizeDelta({rect.sizeDelta().x, topPos.y - bottomPos.y});
}

// ---- geometry ----

Engine::Vec3 UtiGeneral::GetBetweenPoint(Engine::Vec3 start, Engine::Vec3 end, float percent) {
    const Engine::Vec3 dir = (end - start).Normalized();
    // percent is a fraction, not clamped: 0.25 of the way from x 0 to x 10 is 2.5, and values
    // below 0 or above 1 land outside the segment.
    return start + dir * (Engine::Vec3::Distance(start, end) * percent);
}

Engine::Vec2 UtiGeneral::GetBetweenPointV2(Engine::Vec2 start, Engine::Vec2 end, float percent) {
    const Engine::Vec2 dir = (end - start).Normalized();
    return start + dir * (Engine::Vec2::Distance(start, end) * percent);
}

Engine::Transform* UtiGeneral::GetNearestTransByV2(Engine::Vec2 position,
                                                   const std::vector<Engine::Transform*>& objects) {
    return NearestBy(objects, [position](const Engine::Transform& t) {
        return Engine::Vec2::Distance(position, t.position().XY());
    });
}

Engine::Transform* UtiGeneral::GetNearestTransByV3(Engine::Vec3 position,
                                                   const std::vector<Engine::Transform*>& objects) {
    return NearestBy(objects, [position](const Engine::Transform& t) {
        return Engine::Vec3::Distance(position, t.position());
    });
}

// ---- engine conveniences ----

std::string_view UtiGeneral::GetCurrentAniName(const Engine::Animator& animator) {
    const Engine::AnimationClip* clip = animator.CurrentClip();
    // The view refers to the clip's own name, so copy it if it must outlast the clip. With no clip
    // it is empty.
    return clip != nullptr ? std::string_view(clip->name) : std::string_view();
}

float UtiGeneral::GetCurrentAniLength(const Engine::Animator& animator) {
    const Engine::AnimationClip* clip = animator.CurrentClip();
    // Zero means that no clip is current, so check before dividing by it.
    return clip != nullptr ? clip->length : 0.f;
}

bool UtiGeneral::IsCurrentAniName(const Engine::Animator& animator, std::string_view name) {
    // Asks by state name, whereas GetCurrentAniName returns the clip's name; the two need not
    // match.
    return animator.IsInState(name);
}

void UtiGeneral::ResetCoroutine(Engine::Component& host, Engine::RoutineHandle& routine) {
    if (routine) {
        host.StopCoroutine(routine);
        // Emptying the caller's handle makes a second call do nothing.
        routine = {};
    }
}

Engine::Tween UtiGeneral::DoLocalMove(Engine::Transform& trans, Engine::Vec3 target, float duration,
                                      bool snapping) {
    return Engine::Tweens::DoLocalMove(trans, target, duration, snapping);
}

Engine::Tween UtiGeneral::DoLocalMove(Engine::GameObject& obj, Engine::Vec3 target, float duration,
                                      bool snapping) {
    return DoLocalMove(obj.transform(), target, duration, snapping);
}

// ---- drop-down lists ----

void UtiGeneral::SetDropDownItemValue(Engine::Dropdown& dropdown, int index) {
    const int count = static_cast<int>(dropdown.options().size());
    // Has to return here, because the clamp below would get an upper bound of -1, under its lower
    // one, which std::clamp does not allow.
    if (count == 0) {
        Engine::Log::Warning("下拉列表为空，请检查");
        return;
    }
    // With 3 options, index 7 selects 2 and index -1 selects 0.
    dropdown.SetValue(std::clamp(index, 0, count - 1));
    dropdown.RefreshShownValue();
}

void UtiGeneral::SetDropDownCaptionFontSize(Engine::Dropdown& dropdown, int fontSize) {
    // A drop-down without a caption text is left alone.
    if (Engine::Text* caption = dropdown.captionText()) {
        caption->SetFontSize(fontSize);
    }
}

void UtiGeneral::SetDropDownItemFontSize(Engine::Dropdown& dropdown, int fontSize) {
    dropdown.SetItemFontSize(fontSize);
}

void UtiGeneral::AddDropDownOption(Engine::Dropdown& dropdown, std::string text) {
    dropdown.AddOptions({std::move(text)});
}

void UtiGeneral::RemoveDropDownOption(Engine::Dropdown& dropdown, int index) {
    // Works on a copy and hands the whole list back through SetOptions. An index out of range
    // changes nothing and logs nothing.
    std::vector<std::string> options = dropdown.options();
    if (index < 0 || index >= static_cast<int>(options.size())) {
        return;
    }
    options.erase(options.begin() + index);
    dropdown.SetOptions(std::move(options));
}

void UtiGeneral::ClearDropDownOptions(Engine::Dropdown& dropdown) {
    dropdown.ClearOptions();
}

} // namespace Zarn::Uti
