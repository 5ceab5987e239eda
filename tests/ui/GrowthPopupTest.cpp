// The growth popup on the real scene and the real level-up table: opened by the panel framework
// for a card on a star-up step, its material panel grows open, the same-quality cards are chosen
// up to the price (one more is refused), the panel closes keeping them, and confirm pays with them
// and raises the card's star and level.
#include "GameSceneFixture.h"

#include "api/CardData.h"
#include "api/IDevelopSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IUIEventSystem.h"
#include "api/InventoryRecords.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PopupQualityGrowth.h"
#include "ui/Slots.h"

#include <algorithm>

using namespace UiTest;
using Zarn::Data::PanelEnum;
using Zarn::Data::PanelType;
using Zarn::UI::UIRoot;

namespace {

class GrowthPopupTest : public GameSceneTest {};

bool Click(Engine::GameObject* go) {
    auto* button = go != nullptr ? go->GetComponentInChildren<Engine::Button>() : nullptr;
    return button != nullptr && button->Click();
}

} // namespace

TEST_F(GrowthPopupTest, AStarUpChoosesUpToThePriceKeepsTheChoiceAndPaysWithIt) {
    auto& reg = Zarn::ZarnBase::Interface();
    reg.GetSystem<Zarn::Manager::IUIEventSystem>().NeedGuide().SetValue(false);
    PressStart();
    auto& develop = reg.GetSystem<Zarn::Manager::IDevelopSystem>();
    auto& inventory = reg.GetModel<Zarn::Data::IInventoryData>();
    auto& rules = reg.GetSystem<Zarn::Manager::IInventorySys>();
    auto& settings = reg.GetModel<Zarn::Data::IGlobalCfg>();
    const auto rows = develop.CardLevelUpCfg();
    const auto row =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.Card1() > 0 && r.Card2() <= 0; });
    ASSERT_NE(row, rows.end());
    const int level = static_cast<int>(row - rows.begin()) + 1;
    const int need = row->Card1();

    ASSERT_FALSE(inventory.CardPackage().empty());
    const Zarn::Data::CardDataPtr card = inventory.CardPackage().front();
    card->Level = level;
    Zarn::Data::CardList copies;
    for (int i = 0; i <= need; ++i) {
        copies.push_back(rules.GetCardDataById(card->CardId));
        copies.back()->Quality = card->Quality;
        inventory.CardPackage().push_back(copies.back());
    }
    settings.SetSelectedCard(card);
    settings.SetIsEvolution(false);
    UIRoot::ShowPanel(PanelEnum::PopupQualityGrowth, PanelType::PopUI);
    Steps(2);
    auto* popup = Panel<Zarn::UI::PopupQualityGrowth>("PopupQualityGrowth");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->titleLst[0].Get()->activeSelf());
    EXPECT_FALSE(popup->titleLst[1].Get()->activeSelf());
    EXPECT_EQ(popup->txtNowLst[0].Get()->text(), std::to_string(rules.GetMaxLevel(*card)));
    EXPECT_EQ(popup->txtChosenCount.Get()->text(), "<color=#CE0000>0</color>/" + std::to_string(need));
    EXPECT_TRUE(popup->txtHint.Get()->activeSelf());

    ASSERT_TRUE(popup->btnSelectMat.Get()->Click());
    Steps(30);
    EXPECT_TRUE(popup->MaterialPanelOpen());
    EXPECT_FALSE(popup->attrChange.Get()->activeSelf());
    EXPECT_FLOAT_EQ(popup->materialPanel.Get()->rectTransform()->sizeDelta().y,
                    Zarn::UI::PopupQualityGrowth::ORI_HEIGHT);
    const auto slotOf = [&](const Zarn::Data::CardDataPtr& c) -> Engine::GameObject* {
        for (Engine::GameObject* go : popup->MaterialSlots()) {
            if (auto* slot = go->GetComponent<Zarn::UI::SlotCardGrowth>(); slot && slot->GetCardData() == c) {
                return go;
            }
        }
        return nullptr;
    };
    for (int i = 0; i < need; ++i) {
        ASSERT_TRUE(Click(slotOf(copies[static_cast<size_t>(i)]))) << i;
        EXPECT_TRUE(
            slotOf(copies[static_cast<size_t>(i)])->GetComponent<Zarn::UI::SlotCardGrowth>()->IsChosen());
    }
    ASSERT_TRUE(Click(slotOf(copies.back())));
    EXPECT_FALSE(slotOf(copies.back())->GetComponent<Zarn::UI::SlotCardGrowth>()->IsChosen())
        << "one too many";
    EXPECT_EQ(popup->txtChosenCount.Get()->text(),
              "<color=#00AD43>" + std::to_string(need) + "</color>/" + std::to_string(need));
    EXPECT_FALSE(popup->txtHint.Get()->activeSelf());
    EXPECT_TRUE(popup->imgChosen.Get()->gameObject()->activeSelf());

    ASSERT_TRUE(popup->btnMatCancel.Get()->Click());
    Steps(30);
    EXPECT_FALSE(popup->materialPanel.Get()->activeSelf());
    EXPECT_TRUE(popup->attrChange.Get()->activeSelf());
    EXPECT_EQ(settings.SelectedMat()->CardMatLst.size(), static_cast<size_t>(need))
        << "closing keeps the choice";

    const int star = card->Star;
    ASSERT_TRUE(popup->btnConfirm.Get()->Click());
    Steps(2);
    EXPECT_EQ(card->Star, star + 1);
    EXPECT_EQ(card->Level, level + 1);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    const auto& package = inventory.CardPackage();
    for (int i = 0; i < need; ++i) {
        EXPECT_EQ(std::find(package.begin(), package.end(), copies[static_cast<size_t>(i)]), package.end());
    }
    EXPECT_NE(std::find(package.begin(), package.end(), copies.back()), package.end());
}
