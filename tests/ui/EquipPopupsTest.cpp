// The equipment popups on the real scene, opened through the interface events: a weapon worn from
// a package stack of 3 leaves 2, a second hero of the same career takes it over with the replace
// button, and the information popup takes it off again; its two development buttons read apart.
#include "GameSceneFixture.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/IEquipmentSystem.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IUIEventSystem.h"
#include "engine/ui/Text.h"
#include "ui/EquipPopups.h"

#include <algorithm>

using namespace UiTest;

namespace {

class EquipPopupsTest : public GameSceneTest {};

} // namespace

TEST_F(EquipPopupsTest, WearFromAStackOfThreeSwapToAnotherHeroAndTakeOff) {
    auto& reg = Zarn::ZarnBase::Interface();
    auto& ui = reg.GetSystem<Zarn::Manager::IUIEventSystem>();
    ui.NeedGuide().SetValue(false);
    PressStart();
    auto& inventory = reg.GetModel<Zarn::Data::IInventoryData>();
    auto& equipment = reg.GetSystem<Zarn::Manager::IEquipmentSystem>();
    ASSERT_FALSE(inventory.CardPackage().empty());
    const Zarn::Data::CardDataPtr a = inventory.CardPackage().front();
    const Zarn::Data::CardDataPtr b =
        reg.GetSystem<Zarn::Manager::IInventorySys>().GetCardDataById(a->CardId);
    inventory.CardPackage().push_back(b);
    const int occupation = a->GetCard()->Occup();
    const auto rows = equipment.EquipCfg();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
        return r.Position() == 5 && r.Career() == occupation;
    });
    ASSERT_NE(row, rows.end());
    inventory.EquipHasHolder().clear();
    inventory.EquipInPkg().clear();
    const auto stack = std::make_shared<Zarn::Data::EquipData>(*row, 3);
    inventory.EquipInPkg().push_back(stack);

    const auto bar = [&](Zarn::UI::PopupEquipSelect* popup, const Zarn::Data::EquipDataPtr& piece) {
        for (Engine::GameObject* go : popup->Bars()) {
            if (auto* b2 = go->GetComponent<Zarn::UI::EquipSelectBar>(); b2 && b2->GetEquipData() == piece) {
                return b2;
            }
        }
        return static_cast<Zarn::UI::EquipSelectBar*>(nullptr);
    };
    auto* select = Panel<Zarn::UI::PopupEquipSelect>("PopupEquipSelect");
    ui.ShowEquipSelect(5, a.get(), nullptr);
    Steps(2);
    ASSERT_TRUE(select->gameObject()->activeSelf());
    ASSERT_EQ(select->Bars().size(), 1u);
    Zarn::UI::EquipSelectBar* wear = bar(select, stack);
    ASSERT_NE(wear, nullptr);
    EXPECT_TRUE(wear->btnEquip.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(wear->btnReplace.Get()->gameObject()->activeSelf());
    ASSERT_TRUE(wear->btnEquip.Get()->Click());
    Steps(2);
    EXPECT_FALSE(select->gameObject()->activeSelf());
    EXPECT_EQ(stack->Number, 2);
    const Zarn::Data::EquipDataPtr worn = equipment.GetWornEquip(*a, 5);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->Number, 1);

    // The second hero's empty weapon slot: first the piece the first hero wears, then the stack.
    ui.ShowEquipSelect(5, b.get(), nullptr);
    Steps(2);
    ASSERT_EQ(select->Bars().size(), 2u);
    Zarn::UI::EquipSelectBar* take = bar(select, worn);
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(select->Bars()[0]->GetComponent<Zarn::UI::EquipSelectBar>(), take);
    EXPECT_TRUE(take->wornMark.Get()->activeSelf());
    ASSERT_TRUE(take->btnReplace.Get()->Click());
    Steps(2);
    EXPECT_EQ(worn->Holder, b);
    EXPECT_EQ(equipment.GetWornEquip(*a, 5), nullptr);

    // Its information popup, from the hero's own slot, takes it off.
    auto* info = Panel<Zarn::UI::PopupEquipInfo>("PopupEquipInfo");
    ui.ShowEquipInfo(worn.get(), true);
    Steps(2);
    ASSERT_TRUE(info->gameObject()->activeSelf());
    EXPECT_EQ(info->GetEquipData(), worn);
    EXPECT_TRUE(info->buttonGroup.Get()->activeSelf());
    EXPECT_FALSE(info->btnEquip.Get()->gameObject()->activeSelf());
    const auto caption = [](Engine::Button* button) {
        return button->transform().Find("Text")->gameObject()->GetComponent<Engine::Text>()->text();
    };
    EXPECT_NE(caption(info->btnImprove.Get()), caption(info->btnStrengthen.Get()));
    EXPECT_EQ(info->txtPosition.Get()->text(), "武器"); // in the player's language (Chinese here)
    ASSERT_TRUE(info->btnRemove.Get()->Click());
    Steps(2);
    EXPECT_FALSE(info->gameObject()->activeSelf());
    EXPECT_EQ(worn->Holder, nullptr);
    EXPECT_TRUE(inventory.EquipHasHolder().empty());
    EXPECT_EQ(stack->Number, 3) << "back into its equal stack";

    // Shown from the bag, a piece offers no moves.
    ui.ShowEquipInfo(stack.get(), false);
    Steps(2);
    EXPECT_FALSE(info->buttonGroup.Get()->activeSelf());
    EXPECT_FALSE(info->btnImprove.Get()->gameObject()->activeSelf());
}
