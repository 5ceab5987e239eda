/*
 * Builds rarity markup and frame names, cuts hero and file names out of longer names, readies hero
 * display objects for a screen and animates an experience bar. The text helpers keep no state and
 * share two internal helpers, one for the rarity index and one for cutting out a substring. The
 * bar animation is a chain of tweens in which the end of one segment starts the next. It holds the
 * bar by reference object and looks it up again at each step, so the chain stops once the bar is
 * gone.
 */
#include "util/CommonUti.h"

#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Slider.h"
#include "util/UtiGeneral.h"

#include <array>

namespace Zarn::Uti {
namespace {

using Zarn::Data::Consts;

// Index 0 holds the default of qualities outside 1..7.
constexpr std::array<std::string_view, 8> kRareColor{
    Consts::WHITE_STR,  Consts::GREEN_STR, Consts::BLUE_STR, Consts::PURPLE_STR,
    Consts::ORANGE_STR, Consts::GOLD_STR,  Consts::RED_STR,  Consts::PLATINUM_STR};
// Parallel to kRareColor: one RareIndex result serves both tables, so their entries must stay in
// the same quality order.
constexpr std::array<std::string_view, 8> kRareBg{
    Consts::GRAY_ITEM_BG,   Consts::GREEN_ITEM_BG, Consts::BLUE_ITEM_BG, Consts::PURPLE_ITEM_BG,
    Consts::ORANGE_ITEM_BG, Consts::GOLD_ITEM_BG,  Consts::RED_ITEM_BG,  Consts::PLATINUM_ITEM_BG};

// Qualities such as 0, -1 and 8 all give 0, so the result stays within 0..7 and the tables can be
// indexed without another check.
size_t RareIndex(int quality) {
    return quality >= 1 && quality <= 7 ? static_cast<size_t>(quality) : 0u;
}

// Every non-overlapping occurrence of what, left to right, removed (one pass, like a replace).
std::string RemoveAll(std::string_view text, std::string_view what) {
    // An empty pattern matches at every position without moving from forward, so the loop below
    // would never end.
    if (what.empty()) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, from)) {
        out.append(text.substr(from, at - from));
        // The search goes on in the source text, not in the result, so a match formed by a removal
        // stays: "ab" taken out of "aabb" leaves "ab".
        from = at + what.size();
    }
    return out.append(text.substr(from));
}

} // namespace

std::string CommonUti::GetRareStr(std::string_view str, int quality) {
    std::string out("<color=");
    return out.append(kRareColor[RareIndex(quality)]).append(">").append(str).append("</color>");
}

std::string_view CommonUti::GetItemRareBg(int quality) {
    return kRareBg[RareIndex(quality)];
}

std::string CommonUti::GetCharaName(std::string_view charaPrefabNam) {
    // Without an underscore find gives npos, which substr takes as "up to the end". A leading
    // underscore gives an empty name.
    return std::string(charaPrefabNam.substr(0, charaPrefabNam.find('_')));
}

std::string CommonUti::RemoveCloneSuffix(std::string_view objName) {
    return RemoveAll(objName, Consts::CloneSuffix);
}

std::string CommonUti::GetLowerCharaNameByUi(std::string_view charaUiName) {
    // The suffix contains capitals, so it has to go before the text is lowered: "Alice_DollUi"
    // becomes "Alice", then "alice".
    return UtiGeneral::ToLower(RemoveAll(charaUiName, Consts::CharaUiSuffix));
}

std::string CommonUti::GetSelectName(std::string_view location, std::string_view suffix) {
    const size_t sep = location.find_last_of("\\/");
    // A location that ends in a separator leaves an empty file name, since substr accepts a start
    // equal to the size.
    const std::string_view file = sep == std::string_view::npos ? location : location.substr(sep + 1);
    return RemoveAll(file, suffix);
}

void CommonUti::SetCharacterUi(Engine::GameObject* object, bool isDoll) {
    if (object == nullptr) {
        return;
    }
    Engine::Transform& t = object->transform();
    if (Engine::Transform* figure = t.GetChild(0)) {
        if (auto* skeleton = figure->gameObject()->GetComponentInChildren<Engine::SkeletonAnimation>()) {
            skeleton->SetUnscaledTime(!isDoll);
        }
    }
    if (Engine::Transform* plate = t.GetChild(1)) {
        plate->gameObject()->SetActive(false);
    }
    // Scale, position and rotation are set outright, not relative to the present values, so
    // repeated calls do not add up and an object can switch between both uses.
    const float scale = isDoll ? 1.2f : 1.f;
    t.SetLocalScale({scale, scale, scale});
    t.SetLocalPosition(isDoll ? Consts::OriDollPos : Engine::Vec3{});
    t.SetLocalEulerAngles({});
}

void CommonUti::ShowAllObj(const std::vector<Engine::GameObject*>& lst) {
    for (Engine::GameObject* obj : lst) {
        if (obj != nullptr && !obj->activeSelf()) {
            obj->SetActive(true);
        }
    }
}

int CommonUti::DrawIntuitive(const RandomRange& random, int minInclusive, int maxInclusive) {
    // Calling an empty std::function would throw, hence the test before the call.
    return random ? random(minInclusive, maxInclusive)
                  : UtiGeneral::RandomIntuitiveInt(minInclusive, maxInclusive);
}

int CommonUti::FitCount(int64_t value, int itemId) {
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    // The comparison is made in 64 bits, before narrowing: 2147483647 + 5 arrives as 2147483652
    // and is kept as 2147483647.
    if (value > kMax || value < kMin) {
        Engine::Log::Warning("item " + std::to_string(itemId) + ": a stack cannot hold " +
                             std::to_string(value) + " units; it keeps " +
                             std::to_string(value > kMax ? kMax : kMin));
        return static_cast<int>(value > kMax ? kMax : kMin);
    }
    return static_cast<int>(value);
}

namespace {

// Tweens the bar from `from` to `to` over one segment, then runs the next step.
void SliderSegment(const Engine::ObjectRef<Engine::Slider>& slider, float from, float to, float seconds,
                   std::function<void()> next) {
    // Looked up again here because a later segment starts long after SliderAni returned. When the
    // bar is gone next is dropped too, which ends the whole chain.
    Engine::Slider* s = slider.Get();
    if (s == nullptr) {
        return;
    }
    // Puts the bar at the segment's start at once; between two fills this is the jump from full
    // back to empty.
    s->SetValue(from);
    Engine::Tween t = Engine::Tweens::DoValue(
                          from, to, seconds,
                          [slider](float v) {
                              if (Engine::Slider* bar = slider.Get()) {
                                  bar->SetValue(v);
                              }
                          },
                          s->gameObject())
                          .SetUpdate(true);
    if (next) {
        t.OnComplete(std::move(next));
    }
}

} // namespace

void CommonUti::SliderAni(Engine::Slider& slider, int levels, float percent, float aniTime) {
    if (levels < 0) {
        return;
    }
    // Negative levels have returned already, so the divisor is at least 1. With levels = 2 and
    // aniTime = 1.5 each of the three segments takes 0.5 seconds.
    const float segment = aniTime / static_cast<float>(levels + 1);
    const Engine::ObjectRef<Engine::Slider> bar(&slider);
    if (levels == 0) {
        SliderSegment(bar, slider.value(), percent, segment, {});
        return;
    }
    // Full fills, one per level gained (the first from where the bar stands), then the share.
    auto fills = std::make_shared<std::function<void(int)>>();
    *fills = [bar, percent, segment, levels, weak = std::weak_ptr(fills)](int done) {
        // The function holds only a weak reference to itself, as a strong one would be a cycle
        // that never frees it. The lock succeeds because the completion callback that calls it
        // owns a strong reference.
        auto self = weak.lock();
        if (done == levels) {
            SliderSegment(bar, 0.f, percent, segment, {});
            return;
        }
        // Capturing self hands ownership to the next callback, which keeps the function alive
        // until that segment ends.
        SliderSegment(bar, 0.f, 1.f, segment, [self, done] { (*self)(done + 1); });
    };
    // Counts as fill 1. With levels = 2, a bar at 0.3 and percent 0.6 the segments run 0.3 to 1, 0
    // to 1 and 0 to 0.6.
    SliderSegment(bar, slider.value(), 1.f, segment, [fills] { (*fills)(1); });
}

} // namespace Zarn::Uti
