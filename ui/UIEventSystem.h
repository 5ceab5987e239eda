// The system through which game logic asks the screens to refresh or switch; owns the saved
// beginner-guide flag "NeedGuide".
#pragma once

#include "api/IUIEventSystem.h"

namespace Zarn::Manager {

class UIEventSystem final : public IUIEventSystem {
public:
    void RefreshMainPanel() override;
    void RefreshKnapsackUI() override;
    void RefreshHeroUI() override;
    void RefreshHeroInfo() override;
    void RefreshQualityGrowth() override;
    Framework::BindableProperty<bool>& NeedGuide() override { return needGuide_; }
    void SetMainPanelByUIType(Data::UIType uiType) override;
    void OnHideHeroInfo() override;
    void ShowEquipInfo(Data::EquipData* equipData, bool interactive) override;
    void ShowEquipSelect(int type, Data::CardData* selectCard, Data::EquipData* oldEquip) override;
    void SetLevelSelect(bool active) override;
    void ShowPanel(Data::PanelEnum panel, Data::PanelType layer) override;

protected:
    // Loads "NeedGuide" (true and saved when the store has none), then saves every change.
    void OnInit() override;

private:
    Framework::BindableProperty<bool> needGuide_{false};
};

} // namespace Zarn::Manager
