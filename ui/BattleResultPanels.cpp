// The win and lose screens (BattleScreens.h).
#include "api/IAccountSystem.h"
#include "api/IBattleSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IStageData.h"
#include "api/IStageSystem.h"
#include "api/RewardRecords.h"
#include "config/Rows.h"
#include "core/Global.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/BattleScreens.h"
#include "ui/ISlot.h"
#include "ui/UIRoot.h"
#include "util/CommonUti.h"
#include "util/ObjectPool.h"
#include "util/TaskList.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Zarn::UI {

using ThirdPart::Utility::ObjectPool;

namespace {

constexpr std::string_view kExpColour = "#00AD43";

// "{0}" and "{1}" of a language template replaced by the two numbers.
std::string FormatTwo(std::string text, int first, int second) {
    const auto put = [&text](std::string_view mark, int value) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            const std::string v = std::to_string(value);
            text.replace(at, mark.size(), v);
            at += v.size();
        }
    };
    put("{0}", first);
    put("{1}", second);
    return text;
}

template <class P> void OnClick(Engine::ObjectRef<Engine::Button>& button, P* panel, void (*action)(P&)) {
    if (Engine::Button* b = button.Get()) {
        const Engine::ObjectRef<P> self(panel);
        b->onClick().AddListener([self, action] {
            if (P* p = self.Get()) {
                action(*p);
            }
        });
    }
}

} // namespace

// ---- BattleWinPanel -------------------------------------------------------------------------

void BattleWinPanel::Init() {
    OnClick<BattleWinPanel>(btnClosePanel, this, [](BattleWinPanel& p) { p.GetBattleSys().QuitBattle(); });
    OnClick<BattleWinPanel>(btnStartNextStage, this, [](BattleWinPanel& p) {
        p.GetBattleSys().QuitBattle();
        UIRoot::ShowPanel(Data::PanelEnum::CombatReadinessPanel, Data::PanelType::Common);
    });
    // The stage text follows the language switch, shown or not.
    const Engine::ObjectRef<BattleWinPanel> self(this);
    language_ = Global::OnLanguageChanged.Register([self] {
        if (BattleWinPanel* p = self.Get()) {
            p->RefreshStageText();
        }
    });
}

void BattleWinPanel::OnDestroy() {
    language_.UnRegister();
}

void BattleWinPanel::OnEnable() {
    listening_.UnRegisterAll();
    listening_.Add(
        RegisterEvent<Event::QuitBattleEvt>([this](const Event::QuitBattleEvt&) { OnBattleQuit(); }));
}

void BattleWinPanel::OnDisable() {
    listening_.UnRegisterAll();
    ++sequence_;
}

void BattleWinPanel::RefreshStageText() {
    if (!txtStageNum) {
        return;
    }
    const auto* info = GetStageData().GetCurStageInfo();
    txtStageNum->SetText(FormatTwo(GetGlobalCfg().GetLangVal("k_label_stage_num"), info ? info->Chapter() : 0,
                                   info ? info->Stage() : 0));
}

void BattleWinPanel::InitWnd() {
    transform().SetAsLastSibling();
    RefreshStageText();
    SetActive(txtDailyTask.Get(), false);
    SetActive(txtMainTask.Get(), false);
    if (btnStartNextStage) {
        SetActive(btnStartNextStage->gameObject(), false);
    }
    Uti::CommonUti::ClearReusableObjLst(_itemSlotLst);
    const Data::LevelExp before = GetAccountSys().GetLevelDataBeforeUpdate();
    if (sliderExp) {
        sliderExp->SetValueWithoutNotify(before.GetExpPercent());
    }
    if (txtExp) {
        txtExp->SetText(std::to_string(before.Exp) + "/" + std::to_string(before.ExpRequire));
    }
    ++sequence_;
    RunSequence();
}

void BattleWinPanel::RunSequence() {
    const std::optional<Data::StageReward>& reward = GetStageSys().GetStageReward();
    const size_t items = reward ? reward->RewardItemLst.size() : 0;
    const size_t equips = reward ? reward->RewardEquipLst.size() : 0;
    auto actions = std::make_shared<ThirdPart::Utility::TaskActions>();
    std::vector<float> waits;
    const Engine::ObjectRef<BattleWinPanel> self(this);
    const uint32_t run = sequence_;
    // Each step belongs to this showing: a step of a closed or reopened screen does nothing.
    const auto step = [self, run](auto&& fn) {
        return [self, run, fn] {
            if (BattleWinPanel* p = self.Get(); p != nullptr && p->sequence_ == run) {
                fn(*p);
            }
        };
    };
    waits.push_back(ExpDelay);
    actions->push_back(step([](BattleWinPanel& p) { p.ShowExp(); }));
    for (size_t i = 0; i < items + equips; ++i) {
        waits.push_back(EntryDelay);
        actions->push_back(step([i](BattleWinPanel& p) { p.AddEntry(i); }));
    }
    waits.push_back(RevealDelay);
    actions->push_back(step([](BattleWinPanel& p) { SetActive(p.txtDailyTask.Get(), true); }));
    waits.push_back(RevealDelay);
    actions->push_back(step([](BattleWinPanel& p) { SetActive(p.txtMainTask.Get(), true); }));
    waits.push_back(RevealDelay);
    actions->push_back(step([](BattleWinPanel& p) {
        if (p.btnStartNextStage) {
            SetActive(p.btnStartNextStage->gameObject(), true);
        }
    }));
    // On real time: the game is paused under this screen.
    ThirdPart::Utility::TaskList::ExecuteTaskLst(std::move(waits), std::move(actions), true);
}

void BattleWinPanel::ShowExp() {
    const Data::LevelExp before = GetAccountSys().GetLevelDataBeforeUpdate();
    const Data::LevelExp after = GetAccountSys().GetUpgradeResults();
    if (sliderExp) {
        Uti::CommonUti::SliderAni(*sliderExp.Get(), after, RevealDelay);
    }
    if (txtExp) {
        const std::optional<Data::StageReward>& reward = GetStageSys().GetStageReward();
        const int gained = reward ? reward->Exp : 0;
        txtExp->SetText(Uti::UtiGeneral::GetColorfulStr(kExpColour, std::to_string(before.Exp)) + "/" +
                        std::to_string(before.ExpRequire) + " " +
                        Uti::UtiGeneral::GetColorfulStr(kExpColour, "+" + std::to_string(gained)));
    }
}

void BattleWinPanel::AddEntry(size_t index) {
    const std::optional<Data::StageReward>& reward = GetStageSys().GetStageReward();
    if (!reward) {
        return;
    }
    Engine::Transform* parent = nullptr;
    if (Engine::GameObject* content = awardContent.Get()) {
        // The entries go into the list's content when it is a scroll view.
        Engine::Transform* inner = content->transform().Find("Content");
        parent = inner != nullptr ? inner : &content->transform();
    }
    const size_t items = reward->RewardItemLst.size();
    if (index < items) {
        Engine::GameObject* slot = ObjectPool::Spawn(ItemSlot, parent);
        if (slot == nullptr) {
            return;
        }
        if (auto* widget = slot->GetComponent<ISlotItem>()) {
            widget->SetSlotItem(reward->RewardItemLst[index]);
        }
        _itemSlotLst.push_back(slot);
        return;
    }
    if (index - items >= reward->RewardEquipLst.size()) {
        return;
    }
    Engine::GameObject* slot = ObjectPool::Spawn(EquipSlot, parent);
    if (slot == nullptr) {
        return;
    }
    if (auto* widget = slot->GetComponent<ISlotEquipment>()) {
        widget->SetSlotEquip(reward->RewardEquipLst[index - items], false);
    }
    _itemSlotLst.push_back(slot);
}

void BattleWinPanel::OnBattleQuit() {
    auto& stage = GetStageData();
    const int next = stage.CurStageId().Value() + 1;
    // After the campaign's last stage there is no next one: the player stays on the last stage.
    const auto rows = stage.StageCfg();
    if (std::any_of(rows.begin(), rows.end(), [next](const auto& row) { return row.Id() == next; })) {
        stage.CurStageId().SetValue(next);
    }
    SetWndState(false);
    UIRoot::ShowPanel(Data::PanelEnum::MainCityPanel, Data::PanelType::Common);
}

// ---- BattleLosePanel ------------------------------------------------------------------------

void BattleLosePanel::Init() {
    OnClick<BattleLosePanel>(btnClosePanel, this, [](BattleLosePanel& p) { p.GetBattleSys().QuitBattle(); });
    OnClick<BattleLosePanel>(btnTryAgain, this, [](BattleLosePanel& p) {
        p.GetBattleSys().QuitBattle();
        UIRoot::ShowPanel(Data::PanelEnum::CombatReadinessPanel, Data::PanelType::Common);
    });
}

void BattleLosePanel::OnEnable() {
    listening_.UnRegisterAll();
    listening_.Add(
        RegisterEvent<Event::QuitBattleEvt>([this](const Event::QuitBattleEvt&) { OnBattleQuit(); }));
}

void BattleLosePanel::OnDisable() {
    listening_.UnRegisterAll();
}

void BattleLosePanel::OnBattleQuit() {
    SetWndState(false);
    UIRoot::ShowPanel(Data::PanelEnum::MainCityPanel, Data::PanelType::Common);
}

} // namespace Zarn::UI
