// The main city: the top bar, five pages in the middle (by UIType) and the bottom buttons that
// switch them. This is its navigation: showing it saves the player's state, picks the current
// page, fills the top bar and shows the beginner guide while NeedGuide holds; the page switch
// also runs on SetMainPanelEvt. Each show switches the battle's scene camera off; the first run
// grants the starting stock.
#pragma once

#include "api/Events.h"
#include "core/Enums.h"
#include "engine/Object.h"
#include "ui/PanelBase.h"

#include <string_view>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Text;
} // namespace Engine

namespace Zarn::UI {

class MainCityPanel final : public PanelBase {
public:
    Engine::ObjectRef<Engine::GameObject> accountHead;
    Engine::ObjectRef<Engine::Text> txtLevel, txtPower, txtCoin, txtDiamond, txtDust, txtExp;
    Engine::ObjectRef<Engine::GameObject> buttonGroup1; // shown on the city and field pages only
    std::vector<Engine::ObjectRef<PanelBase>> centerUI; // the five pages, in UIType order
    Engine::ObjectRef<Engine::GameObject> bottomObj;
    std::vector<Engine::ObjectRef<Engine::Button>> bottomBtn; // in UIType order

    // Finds each bottom button's highlight "Selected".
    void Init() override;
    // Saves the inventory, the account and the stage progress, then OnShowPanel.
    void InitWnd() override;
    void OnShowPanel();
    // "Lv.{level}", the coins and the diamonds in the short number form.
    void SetUIElement();
    void SetPanelByUIType(Data::UIType type);
    // Every bottom button clickable except `btn`'s, whose highlight alone shows.
    void SetBtnInteractable(Data::UIType btn);
    // Each page on exactly when its object is named uiName (InitWnd of that one, ClearWnd of the rest).
    void SetUIState(std::string_view uiName);
    void SetStateByHeroInfoState(bool show);
    void OnShowHeroInfo();
    void OnHideHeroInfo();

    // The bottom buttons, the events and the first-run grant, once, when the panel first runs.
    void Start() override;

    bool notFirst = false; // the first-run grant is done (or the profile had it)

private:
    std::vector<Engine::ObjectRef<Engine::GameObject>> _selectedObjs;
};

} // namespace Zarn::UI
