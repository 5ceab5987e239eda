// The game's real scene with a stage battle started the way the fight button starts it: the main
// city open, the first-run cards in the formation, the battle screen opened on StartBattleEvt as
// the formation screen opens it, then IBattleSystem.StartBattle.
#pragma once

#include "tests/ui/GameSceneFixture.h"

#include "api/CardData.h"
#include "api/IBattleSystem.h"
#include "api/ICharacterData.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IStageData.h"
#include "api/IStageSystem.h"
#include "api/IUIEventSystem.h"
#include "battle/BattleSystem.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace UiTest {

inline Zarn::ZarnBase& Reg() {
    return Zarn::ZarnBase::Interface();
}

inline constexpr const char* kBattle = "UIRoot/Canvas/Common/BattlePanel";
inline constexpr const char* kMachine = "UIRoot/Canvas/Common/DollMachinePanel";
inline constexpr const char* kWin = "UIRoot/WorldCanvas/PopUI/BattleWinPanel";
inline constexpr const char* kLose = "UIRoot/WorldCanvas/PopUI/BattleLosePanel";

class BattleSceneTest : public GameSceneTest {
protected:
    // The main city open, the first-run cards in the formation, and a stage battle started the way
    // the fight button starts it (the formation screen opens the battle screen on StartBattleEvt).
    void StartStageBattle() {
        EnterMainCity();
        BeginBattle();
    }
    void EnterMainCity() {
        Reg().GetSystem<Zarn::Manager::IUIEventSystem>().NeedGuide().SetValue(false);
        PressStart();
        std::vector<std::string> names;
        for (const auto& card : Reg().GetModel<Zarn::Data::IInventoryData>().CardPackage()) {
            if (card && names.size() < 5) {
                names.push_back(card->GetCharName());
            }
        }
        ASSERT_EQ(names.size(), 5u) << "the first-run grant gives five cards";
        Reg().GetSystem<Zarn::Manager::IInventorySys>().SetCardGroup(names, false);
        // What the stage page's start button does before the formation opens.
        Zarn::UI::UIRoot::HidePanel(Zarn::Data::PanelEnum::MainCityPanel);
        Steps(1);
    }
    // The fight button's part: the battle starts and the battle screen opens with it.
    void BeginBattle() {
        opener_ = Reg().RegisterEvent<Zarn::Event::StartBattleEvt>([](const auto&) {
            if (auto* p = Engine::World::Current()->Find(kBattle); p == nullptr || !p->activeSelf()) {
                Zarn::UI::UIRoot::ShowPanel(Zarn::Data::PanelEnum::BattlePanel,
                                            Zarn::Data::PanelType::Common);
            }
        });
        Reg().GetSystem<Zarn::Manager::IBattleSystem>().StartBattle();
        opener_.UnRegister();
        Steps(1);
    }
    Zarn::Manager::BattleSystem& Battle() {
        return dynamic_cast<Zarn::Manager::BattleSystem&>(Reg().GetSystem<Zarn::Manager::IBattleSystem>());
    }
    Zarn::Data::IStageData& Stage() { return Reg().GetModel<Zarn::Data::IStageData>(); }
    std::string TextOf(const std::string& path) {
        Engine::GameObject* go = Find(path);
        return go != nullptr ? go->GetComponent<Engine::Text>()->text() : std::string();
    }
    // Marks shown in a point row.
    int Marks(const std::string& row) {
        int shown = 0;
        for (Engine::Transform* point : Find(row)->transform().Children()) {
            shown += point->GetChild(0)->gameObject()->activeSelf() ? 1 : 0;
        }
        return shown;
    }
    int ActiveChildren(const std::string& path) {
        int n = 0;
        for (Engine::Transform* child : Find(path)->transform().Children()) {
            n += child->gameObject()->activeSelf() ? 1 : 0;
        }
        return n;
    }
    void Click(const std::string& path) {
        Engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << path;
        ASSERT_TRUE(go->GetComponent<Engine::Button>()->Click()) << path;
        Steps(1);
    }
    bool Active(const std::string& path) {
        Engine::GameObject* go = World().Find(path);
        return go != nullptr && go->activeInHierarchy();
    }

    Framework::UnRegisterHandle opener_;
};

} // namespace UiTest
