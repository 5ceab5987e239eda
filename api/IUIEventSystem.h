// Interface events that game logic raises through one system (screen refreshes, page switches,
// popups), and the first-run guide flag.
#pragma once

#include "api/Forward.h"
#include "core/AssetNames.h"
#include "core/Enums.h"
#include "framework/BindableProperty.h"
#include "framework/Roles.h"

namespace Zarn::Manager {

class IUIEventSystem : public Framework::ISystem {
public:
    // Send RefreshMainPanelEvt, RefreshKnapsackUIEvt, RefreshHeroUiEvt, RefreshHeroInfoEvt and
    // RefreshQualityGrowthEvt.
    virtual void RefreshMainPanel() = 0;
    virtual void RefreshKnapsackUI() = 0;
    virtual void RefreshHeroUI() = 0;
    virtual void RefreshHeroInfo() = 0;
    virtual void RefreshQualityGrowth() = 0;
    // The beginner guide runs while this is true. Loaded from the save store when the system is
    // initialised (true, and saved, on a first run); every change is saved.
    virtual Framework::BindableProperty<bool>& NeedGuide() = 0;
    // The main city switches to that page (SetMainPanelEvt).
    virtual void SetMainPanelByUIType(Data::UIType uiType) = 0;
    virtual void OnHideHeroInfo() = 0;
    // Shows PopupEquipInfo on the pop-up layer, then sends ShowEquipInfoEvt. The piece is not
    // owned and must outlive the delivery.
    virtual void ShowEquipInfo(Data::EquipData* equipData, bool interactive) = 0;
    // Sends ShowEquipSelectEvt (oldEquip may be null).
    virtual void ShowEquipSelect(int type, Data::CardData* selectCard, Data::EquipData* oldEquip) = 0;
    // ShowLevelSelectEvt when active, else HideLevelSelectEvt.
    virtual void SetLevelSelect(bool active) = 0;
    // Asks the interface root to show a screen on a layer (game logic opens screens this way; the
    // battle opens its win and lose screens). Sends ShowPanelEvt.
    virtual void ShowPanel(Data::PanelEnum panel, Data::PanelType layer) = 0;
};

} // namespace Zarn::Manager
