// The event records the parts of the game exchange. Each type is its own channel; a record is a
// small value delivered synchronously (see framework/EventBus.h). Records owned elsewhere
// (CardData, EquipData, Character) are carried as non-owning pointers, valid only during the
// delivery: a handler that needs one later keeps its own reference to the owner's object.
#pragma once

#include "api/Forward.h"
#include "core/AssetNames.h"
#include "core/Enums.h"
#include "engine/Math.h"

#include <string>

namespace Engine {
class Transform;
}

namespace Zarn::Event {

// Tables are loaded and every owner has its rows.
struct StartGameEvt {};

// A hero entry of the formation screen was ticked.
struct ClickCharaSlotEvt {
    std::string CharaNam; // hero name
};

// A doll goes back from the formation to the hero list.
struct ClickCharaBackPkgEvt {
    std::string CharaUiNam; // doll name
};

struct SpawnDollEvt {
    Engine::Transform* Parent = nullptr;
};

struct SpawnCharUIEvt {
    std::string CharUINam;
};

struct SpawnLiHuiEvt {
    std::string CharLhName;
};

struct SetMainPanelEvt {
    Data::UIType UIType = Data::UIType::CityUI;
};

struct ShowHeroInfoEvt {};
struct HideHeroInfoEvt {};

struct ShowEquipInfoEvt {
    Data::EquipData* EquipData = nullptr;
    bool Interactive = false;
};

struct ShowEquipSelectEvt {
    int Type = 0; // equipment position
    Data::CardData* SelectCard = nullptr;
    Data::EquipData* OldEquip = nullptr; // may be null
};

struct ShowLevelSelectEvt {};
struct HideLevelSelectEvt {};
struct RefreshKnapsackUIEvt {};
struct RefreshMainPanelEvt {};
struct RefreshHeroUiEvt {};
struct RefreshHeroInfoEvt {};
struct RefreshQualityGrowthEvt {};
struct StartLayBattleEvt {};
struct StartBattleEvt {};
struct QuitBattleEvt {};
struct WaveEndEvt {};

struct CatchEnergyAniEvt {
    int EnergyNum = 0;
};

// The catch button dropped the claw; Paid is false when the energy did not pay for a catch (a
// doll it grabs will fall).
struct CatchPressedEvt {
    bool Paid = false;
};

struct SetHeroPointEvt {
    int Point = 0;
};

struct SetEnemyPointEvt {
    int Point = 0;
};

struct SpawnStatusBarEvt {
    Game::ICombatant* Target = nullptr;
};

struct SpawnDmgTextEvt {
    int Dmg = 0;
    Data::DmgType DamageType = Data::DmgType::Normal;
    Engine::Vec3 TargetPos; // world position
};

struct ShowLiHuiEvt {
    std::string CharaName; // the combatant's hero name (its object name without "(Clone)")
};

// A screen is to open (UIEventSystem.ShowPanel): the interface root shows it on that layer.
struct ShowPanelEvt {
    Data::PanelEnum Panel = Data::PanelEnum::BattlePanel;
    Data::PanelType Layer = Data::PanelType::Common;
};

// The interface camera draws scene layer Layer (Draw) or stops drawing it (UIEventSystem.OpenMask,
// CloseMask): the interface root sets the bit of its camera's culling mask.
struct CameraMaskEvt {
    int Layer = 0;
    bool Draw = true;
};

// The battle's scene camera is switched on (a stage battle starts) or off (the main city shows):
// the camera manager of the scene switches its camera's object.
struct SetSceneCameraEvt {
    bool Active = false;
};

struct HideSliderEvt {
    bool Hide = false;
};

} // namespace Zarn::Event
