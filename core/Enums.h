// The enumerations the whole game shares. Each is written once as an X-macro list of
// (member, value) so that the enumeration and its name function cannot drift apart.
// ToString(e) gives the member's name ("English"); a value that names no member gives "".
#pragma once

#include <string_view>

// clang-format off
#define ZARN_CAMP_TYPE(X) X(Companion, 0) X(Enemy, 1)
#define ZARN_RANGE_TYPE(X) X(Melee, 0) X(Range, 1)
#define ZARN_CHAR_STATE(X) \
    X(Enter, 0) X(Search, 1) X(Idle, 2) X(Attack, 3) X(Skill, 4) X(UniqueSkill, 5) X(Hit, 6) \
    X(Out, 7) X(LayRun, 8) X(LaySearch, 9)
#define ZARN_WAVE_STATE(X) X(Ready, 0) X(Start, 1) X(End, 2)
// Normal is a stage battle, Lay the idle battle road.
#define ZARN_BATTLE_TYPE(X) X(Normal, 0) X(Lay, 1)
#define ZARN_DMG_TYPE(X) X(Normal, 0) X(Critical, 1) X(Healing, 2)
#define ZARN_LANG_TYPE(X) X(Chinese, 0) X(English, 1) X(Thailand, 2)
// The pages of the main city.
#define ZARN_UI_TYPE(X) X(CityUI, 0) X(FieldUI, 1) X(LevelSelectUI, 2) X(HeroUI, 3) X(KnapsackUI, 4)
// Panel layers, bottom to top.
#define ZARN_PANEL_TYPE(X) X(Bg, 0) X(Common, 1) X(PopUI, 2)
// Modes of the item-information popup.
#define ZARN_INFO_TYPE(X) X(Normal, 0) X(SetNum, 1) X(Select, 2)
// Item qualities as the item table stores them; there is no 0.
#define ZARN_EQUALITY(X) X(WHITE, 1) X(BLUE, 2) X(PURPLE, 3) X(RED, 4)
// Kinds of animation event.
#define ZARN_ANI_EVT_TYPE(X) X(Effect, 0)
// Filters of the skill-event editor's file dialog.
#define ZARN_FILE_TYPE(X) X(None, 0) X(Text, 1) X(Texture, 2) X(Video, 3) X(Music, 4) X(Prefab, 5)
// Access flags declared with the configuration tables; nothing reads them.
#define ZARN_ACCESS_FLAG(X) X(WRITE, 1) X(READ, 2) X(TRUNCATE, 4) X(NEW, 8) X(READ_WRITE, 3)
// clang-format on

#define ZARN_ENUM_MEMBER_(name, value) name = value,
#define ZARN_ENUM_CASE_(name, value)                                                                         \
    case value:                                                                                              \
        return #name;
// Declares enum class Type : int from a list and a constexpr ToString(Type).
#define ZARN_DECLARE_ENUM_(Type, LIST)                                                                       \
    enum class Type : int { LIST(ZARN_ENUM_MEMBER_) };                                                       \
    constexpr std::string_view ToString(Type e) {                                                            \
        switch (static_cast<int>(e)) {                                                                       \
            LIST(ZARN_ENUM_CASE_)                                                                            \
        default:                                                                                             \
            return {};                                                                                       \
        }                                                                                                    \
    }

namespace Zarn::Data {

ZARN_DECLARE_ENUM_(CampType, ZARN_CAMP_TYPE)
ZARN_DECLARE_ENUM_(RangeType, ZARN_RANGE_TYPE)
ZARN_DECLARE_ENUM_(CharState, ZARN_CHAR_STATE)
ZARN_DECLARE_ENUM_(WaveState, ZARN_WAVE_STATE)
ZARN_DECLARE_ENUM_(BattleType, ZARN_BATTLE_TYPE)
ZARN_DECLARE_ENUM_(DmgType, ZARN_DMG_TYPE)
ZARN_DECLARE_ENUM_(LangType, ZARN_LANG_TYPE)
ZARN_DECLARE_ENUM_(UIType, ZARN_UI_TYPE)
ZARN_DECLARE_ENUM_(PanelType, ZARN_PANEL_TYPE)
ZARN_DECLARE_ENUM_(InfoType, ZARN_INFO_TYPE)
ZARN_DECLARE_ENUM_(EQuality, ZARN_EQUALITY)
ZARN_DECLARE_ENUM_(AniEvtType, ZARN_ANI_EVT_TYPE)
ZARN_DECLARE_ENUM_(FileType, ZARN_FILE_TYPE)

} // namespace Zarn::Data

namespace cfg {

ZARN_DECLARE_ENUM_(AccessFlag, ZARN_ACCESS_FLAG)

} // namespace cfg

#undef ZARN_DECLARE_ENUM_
#undef ZARN_ENUM_CASE_
#undef ZARN_ENUM_MEMBER_
