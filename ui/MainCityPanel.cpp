#include "ui/MainCityPanel.h"

#include "api/IAccountData.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IUIEventSystem.h"
#include "api/PlayerSave.h"
#include "api/ZarnBase.h"
#include "core/Consts.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/FirstRunGrant.h"
#include "ui/UIRoot.h"
#include "util/UtiGeneral.h"

#include <string>

namespace Zarn::UI {

namespace {

// Upper limit on the bottom buttons wired in Start, whose index is cast to UIType.
constexpr int kPages = 5;

// The object that holds the text, so that a whole group can be switched and not just its label;
// null if the text or its parent is missing.
Engine::GameObject* Parent(Engine::Text* text) {
    Engine::Transform* p = text != nullptr ? text->transform().parent() : nullptr;
    return p != nullptr ? p->gameObject() : nullptr;
}

} // namespace

void MainCityPanel::Init() {
    _selectedObjs.clear();
    for (const auto& ref : bottomBtn) {
        Engine::Button* b = ref.Get();
        Engine::Transform* sel = b != nullptr ? b->transform().Find(Data::Consts::SelectedObj) : nullptr;
        // An entry is added even when the button or its mark is missing, which keeps
        // _selectedObjs[i] in step with bottomBtn[i].
        _selectedObjs.emplace_back(sel != nullptr ? sel->gameObject() : nullptr);
    }
}

void MainCityPanel::InitWnd() {
    // One transaction, as on quit: a trophy is never kept without the stage it was won at.
    SavePlayerState(ZarnBase::Interface());
    OnShowPanel();
}

void MainCityPanel::OnShowPanel() {
    SendEvent(Event::SetSceneCameraEvt{false});
    SetPanelByUIType(GetGlobalCfg().CurUIType());
    SetUIElement();
    if (GetUIEventSys().NeedGuide()) {
        UIRoot::ShowPanel(Data::PanelEnum::GuidanceForBeginners, Data::PanelType::PopUI);
    }
}

void MainCityPanel::SetUIElement() {
    SetText(txtLevel.Get(),
            std::string(Data::Consts::LEVEL_PREF) + std::to_string(GetAccountData().AccountLevel()));
    SetText(txtCoin.Get(), Uti::UtiGeneral::DisplayNum(static_cast<float>(GetInventoryData().GetCoinNum())));
    SetText(txtDiamond.Get(),
            Uti::UtiGeneral::DisplayNum(static_cast<float>(GetInventoryData().GetDiamondNum())));
}

void MainCityPanel::SetPanelByUIType(Data::UIType type) {
    const int index = static_cast<int>(type);
    SetBtnInteractable(type);
    // An index outside centerUI, or an unset page, gives null here instead of reading past the
    // list.
    PanelBase* page = index >= 0 && index < static_cast<int>(centerUI.size())
                          ? centerUI[static_cast<size_t>(index)].Get()
                          : nullptr;
    // Pages are matched by object name, not by index, so the names in centerUI must differ: two
    // pages sharing a name would both be switched on.
    SetUIState(page != nullptr ? std::string_view(page->gameObject()->name()) : std::string_view{});
    // Shown for the first two pages, indices 0 and 1, and off from 2 upwards.
    SetActive(buttonGroup1.Get(), index < 2);
    GetGlobalCfg().SetCurUIType(type);
    GetUIEventSys().SetLevelSelect(type == Data::UIType::LevelSelectUI);
}

void MainCityPanel::SetBtnInteractable(Data::UIType btn) {
    for (size_t i = 0; i < bottomBtn.size(); ++i) {
        const bool chosen = static_cast<int>(i) == static_cast<int>(btn);
        if (Engine::Button* b = bottomBtn[i].Get()) {
            // The chosen page's button cannot be clicked again while its page is open.
            b->SetInteractable(!chosen);
        }
        if (i < _selectedObjs.size()) {
            SetActive(_selectedObjs[i].Get(), chosen);
        }
    }
}

void MainCityPanel::SetUIState(std::string_view uiName) {
    for (const auto& ref : centerUI) {
        if (PanelBase* page = ref.Get()) {
            page->SetWndState(page->gameObject()->name() == uiName);
        }
    }
}

// Swaps the top bar between two looks: with hero info open, the account head and the power and
// diamond groups are off and the experience group is on; otherwise the reverse.
void MainCityPanel::SetStateByHeroInfoState(bool show) {
    SetActive(accountHead.Get(), !show);
    SetActive(Parent(txtPower.Get()), !show);
    SetActive(Parent(txtDiamond.Get()), !show);
    SetActive(Parent(txtExp.Get()), show);
}

void MainCityPanel::OnShowHeroInfo() {
    SetStateByHeroInfoState(true);
    UIRoot::ShowPanel(Data::PanelEnum::HeroInfoPanel, Data::PanelType::PopUI);
    UIRoot::HidePanel(Data::PanelEnum::MainCityPanel);
}

void MainCityPanel::OnHideHeroInfo() {
    SetStateByHeroInfoState(false);
    UIRoot::HidePanel(Data::PanelEnum::HeroInfoPanel);
}

void MainCityPanel::Start() {
    const Engine::ObjectRef<MainCityPanel> self(this);
    for (size_t i = 0; i < bottomBtn.size() && i < kPages; ++i) {
        if (Engine::Button* b = bottomBtn[i].Get()) {
            const auto type = static_cast<Data::UIType>(i);
            b->onClick().AddListener([self, type] {
                if (MainCityPanel* p = self.Get()) {
                    p->SetPanelByUIType(type);
                }
            });
        }
    }
    OnEvent<Event::RefreshMainPanelEvt>(this, [](MainCityPanel& p) { p.SetUIElement(); });
    OnEvent<Event::ShowHeroInfoEvt>(this, [](MainCityPanel& p) { p.OnShowHeroInfo(); });
    OnEvent<Event::HideHeroInfoEvt>(this, [](MainCityPanel& p) { p.OnHideHeroInfo(); });
    OnEvent<Event::SetMainPanelEvt>(
        this, [](MainCityPanel& p, const Event::SetMainPanelEvt& evt) { p.SetPanelByUIType(evt.UIType); });
    // The top bar was filled when the panel was shown, before the grant: show what it paid at once.
    if (!notFirst) {
        if (GrantFirstRun()) {
            SetUIElement();
        }
        notFirst = true;
    }
}

} // namespace Zarn::UI
