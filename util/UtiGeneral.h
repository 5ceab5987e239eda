// General helpers shared by the whole game: number and time texts, coloured rich text, names,
// random draws, screen adaptation, small geometry and list moves.
//
// Sections: numbers | time | colours | names | random | screen | geometry | lists | engine
//
// Number and time texts are computed in single precision with halves going to the even
// neighbour, so that what a player sees is the same on every machine.
#pragma once

#include "core/Enums.h"
#include "engine/Clock.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class Component;
class Dropdown;
class GameObject;
class RectTransform;
class Rng;
class Transform;
} // namespace Engine

namespace Zarn::Uti {

class UtiGeneral {
public:
    // ---- numbers ----

    // Short count text: above 1e10 "{n}B" (n = num * 1e-9), above 1e7 "{n}M", above 1e4 "{n}K",
    // else "{n}"; n rounded to a whole number, halves to even ("15500" -> "16K").
    static std::string DisplayNum(float num);
    // A damage number as inline sprite tags of the digit sheet: a prefix tag, then one tag per
    // character of the decimal text, digit base + digit (a non-digit counts as 0). Critical:
    // prefix 48, base 38; Healing: 24, 27; Normal and any other value: 23, 13.
    // Normal 305 -> "<sprite=23><sprite=16><sprite=13><sprite=18>".
    static std::string GetDmgString(int dmg, Data::DmgType dmgType);
    // The number the whole text holds (blanks around it allowed), else 0.
    static float StringToFloat(std::string_view str);
    static int StringToInt(std::string_view str);
    // The value rounded to four decimals (as if written with four decimals and read back).
    static float Keep4DecimalPlace(float num);
    // |oriVal| ^ powers, negated when oriVal <= 0: a power that keeps the sign of its base.
    // MathPow(0, x) is therefore -0.
    static float MathPow(float oriVal, float powers);

    // ---- time ----

    // "hh:mm:ss" of whole seconds (fraction dropped); hours may exceed 99.
    static std::string GetTimeString(float time);
    // "mm:ss" of the seconds within the hour (whole hours dropped).
    static std::string GetTimeStr(float time);
    static std::string GetTimeString(int hour, int minute, int second);
    static std::string GetTimeString(int minute, int second);
    // "yyyy-MM-dd HH:mm:ss", the form in which the game stores instants as text.
    static std::string GetTimeString(Engine::DateTime dateTime);
    // "hh:mm:ss" of the hours of the day (0..23), minutes and seconds; days and the sign are not
    // shown (a negative span shows its absolute components).
    static std::string GetTimeString(Engine::TimeSpan timeSpan);
    // Reads a text written by GetTimeString(DateTime) (and the other forms DateTime::Parse knows);
    // nothing when the text is not a date and time.
    static std::optional<Engine::DateTime> StringToDataTime(std::string_view timeStr);
    // dateTime minus the current local time (Engine::Clock::Now()).
    static Engine::TimeSpan GetSubTimeSpan(Engine::DateTime dateTime);

    // ---- colours ----

    // "<color=" + htmlStr + ">" + desc + "</color>"
    static std::string GetColorfulStr(std::string_view htmlStr, std::string_view desc);
    // desc in the grey of disabled texts ("#E3E3E3").
    static std::string GetGrayStr(std::string_view desc);
    // "#" with 3, 6 or 8 hex digits ("#RGB", "#RRGGBB", "#RRGGBBAA") or a colour name ("red",
    // "lightblue", ...; any letter case). Anything else, "#RGBA" too, gives all four channels 0.
    static Engine::Color GetColor(std::string_view htmlStr);

    // ---- names (UTF-8; lengths count characters, never bytes) ----

    // The first maxLength characters + "..." when the name is longer, else the name.
    static std::string GetShortName(std::string_view name, int maxLength = 4);
    // The text with its first character in upper case (Latin, Greek and Cyrillic letters).
    static std::string FirstCharToUpper(std::string_view inputStr);
    // Number of characters (code points) of a UTF-8 text; a stray byte counts as one.
    static size_t CharCount(std::string_view text);
    // The text in lower case (same scripts as FirstCharToUpper).
    static std::string ToLower(std::string_view text);

    // ---- random ----

    // Reseeds the shared generator behind the two number lists, so draws can be replayed.
    // Until then it is seeded once from the clocks.
    static void SeedRandom(uint64_t seed);
    // Seeds every random source the game draws from (the engine's shared range and the generator
    // behind the number lists) with one seed, so a seeded run repeats whatever it draws from.
    static void SeedAllRandom(uint64_t seed);
    // The same from the clocks, for play.
    static void SeedAllRandomFromTime();
    // Uniform whole number from min + 1 to max, both included (engine's range).
    static int RandomInt(int min, int max);
    // Uniform whole number from min to max, both included (engine's range).
    static int RandomIntuitiveInt(int min, int max);
    // The engine's integer range [min, max) as a float.
    static float RandomFlot(int min, int max);
    // count draws from [minVal, maxVal) of the shared generator, repeats allowed, in order.
    static std::vector<int> GetRepeatableRandomNumList(int minVal, int maxVal, int count);
    // count distinct values from [minVal, maxVal) of the shared generator, in drawing order.
    // A count above the number of values in the range is cut to that number (with a warning).
    static std::vector<int> GetRandomNumList(int minVal, int maxVal, int count);

    // ---- screen (reference screen 1080 x 1920, portrait) ----

    static float GetViewWidthRate();  // screen width / 1080
    static float GetViewHeightRate(); // screen height / 1920
    static float GetStandardRate();   // 16 / 9
    static float GetScreenRate();     // screen height / screen width
    // (screen height / screen width) / (16 / 9): 1 on a 16:9 screen, above 1 on taller ones.
    static float GetAdaptiveRate();
    // Size times the adaptive rate.
    static void SetAdaptiveUISize(Engine::RectTransform& rect);
    // Local scale times the adaptive rate.
    static void SetAdaptiveUIScale(Engine::Transform& trans);
    static void SetAdaptiveUIScale(Engine::GameObject& obj);
    // Local y = middle of the two markers' y (x and depth kept); height = topPos.y - bottomPos.y
    // (width kept).
    static void SetAdaptiveByTopDown(Engine::RectTransform& rect, Engine::Vec3 topPos,
                                     Engine::Vec3 bottomPos);

    // ---- geometry ----

    // start + unit direction (start -> end) * (distance * percent); start when the two coincide.
    static Engine::Vec3 GetBetweenPoint(Engine::Vec3 start, Engine::Vec3 end, float percent = 0.5f);
    static Engine::Vec2 GetBetweenPointV2(Engine::Vec2 start, Engine::Vec2 end, float percent = 0.5f);
    // The transform whose world position (2D: x and y only) is nearest; ties keep the earlier
    // one. Null entries and positions that are not numbers are skipped; nullptr when no
    // transform is left.
    static Engine::Transform* GetNearestTransByV2(Engine::Vec2 position,
                                                  const std::vector<Engine::Transform*>& objects);
    static Engine::Transform* GetNearestTransByV3(Engine::Vec3 position,
                                                  const std::vector<Engine::Transform*>& objects);

    // ---- lists ----

    // Moves the first occurrence of element to the front; the ones before it move back by one.
    template <class T> static std::vector<T>& ElementToFirst(std::vector<T>& list, const T& element) {
        auto it = std::find(list.begin(), list.end(), element);
        if (it != list.end()) {
            std::rotate(list.begin(), it, it + 1);
        }
        return list;
    }
    // Moves the first occurrence of element to the back; the ones after it move forward by one.
    template <class T> static std::vector<T>& ElementToLast(std::vector<T>& list, const T& element) {
        auto it = std::find(list.begin(), list.end(), element);
        if (it != list.end()) {
            std::rotate(it, it + 1, list.end());
        }
        return list;
    }

    // ---- engine conveniences ----

    // The name and the length (seconds) of the clip the animator plays on layer 0; "" and 0 when
    // its state has no clip.
    static std::string_view GetCurrentAniName(const Engine::Animator& animator);
    static float GetCurrentAniLength(const Engine::Animator& animator);
    // Whether the animator's current state on layer 0 has that name.
    static bool IsCurrentAniName(const Engine::Animator& animator, std::string_view name);

    // Stops the routine on its host when one is set, and clears the handle.
    static void ResetCoroutine(Engine::Component& host, Engine::RoutineHandle& routine);
    // ---- drop-down lists ----

    // Selects the option at index, clamped to the options (past the end: the last; negative: the
    // first). A list without options is left alone with the warning "下拉列表为空，请检查".
    static void SetDropDownItemValue(Engine::Dropdown& dropdown, int index);
    // The font size of the caption, and of the option texts of the open list.
    static void SetDropDownCaptionFontSize(Engine::Dropdown& dropdown, int fontSize);
    static void SetDropDownItemFontSize(Engine::Dropdown& dropdown, int fontSize);
    static void AddDropDownOption(Engine::Dropdown& dropdown, std::string text);
    // Removes the option at index; an index outside the options changes nothing.
    static void RemoveDropDownOption(Engine::Dropdown& dropdown, int index);
    static void ClearDropDownOptions(Engine::Dropdown& dropdown);

    // A tween of the local position on game time (positions rounded to whole units when snapping).
    static Engine::Tween DoLocalMove(Engine::Transform& trans, Engine::Vec3 target, float duration,
                                     bool snapping = false);
    static Engine::Tween DoLocalMove(Engine::GameObject& obj, Engine::Vec3 target, float duration,
                                     bool snapping = false);

private:
    // The generator behind the number lists; created on first use.
    static Engine::Rng& SharedRandom();
};

} // namespace Zarn::Uti
