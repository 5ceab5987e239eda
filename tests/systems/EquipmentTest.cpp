// Equipment on the real models: the selection popup's candidates, wearing, swapping and taking off,
// the equipment share of a hero's attributes and the attribute texts.
#include "GrowthTestSupport.h"

#include "../support/AllocationCounter.h"

using namespace GrowthTest;

namespace {

// Weapons are position 5; helmets position 1. Careers match the card rows' occupations.
constexpr int kWeaponMage = 105201;  // career 2
constexpr int kWeaponMage2 = 105202; // career 2, another row
constexpr int kWeaponTank = 105101;  // career 1
constexpr int kHelmetMage = 101201;  // career 2
constexpr int kHelmetMage2 = 101202; // career 2

class EquipmentTest : public GrowthFixture {
protected:
    void SetUp() override {
        GrowthFixture::SetUp();
        Equipment().SetEquipCfg(equips.list());
    }
    const cfg::equip::Equip& Row(int id) { return *Equipment().GetEquipById(id); }
    // A stack in the package.
    EquipDataPtr Stack(int id, int number) {
        auto stack = std::make_shared<EquipData>(Row(id), number);
        Inventory().EquipInPkg().push_back(stack);
        return stack;
    }
    // A piece worn by the hero.
    EquipDataPtr Worn(int id, const CardDataPtr& hero) {
        auto piece = std::make_shared<EquipData>(Row(id), 1);
        piece->Holder = hero;
        Inventory().EquipHasHolder().push_back(piece);
        return piece;
    }
    EquipList WornBy(const CardDataPtr& hero) { return InventoryRules().GetAllEquipment(*hero); }

    Rows<cfg::equip::TbEquip> equips{{
        EquipRow(kWeaponMage, {{101, 300}, {120, 2000}}, 2, 5, 2),
        EquipRow(kWeaponMage2, {{101, 100}}, 2, 5, 2),
        EquipRow(kWeaponTank, {{101, 50}}, 2, 5, 1),
        EquipRow(kHelmetMage, {{103, 1500}, {0, 0}, {102, 15500}, {121, 5000}}, 2, 1, 2),
        EquipRow(kHelmetMage2, {{102, 3}, {121, 5000}}, 2, 1, 2),
    }};
};

} // namespace

TEST_F(EquipmentTest, TheWeaponSlotOfAMageListsWornMageWeaponsThenThePackagesInListOrder) {
    const auto hero = OwnCard(1001); // occupation 2
    const auto other = OwnCard(1002);
    const auto tank = OwnCard(1003);
    const auto wornByOther = Worn(kWeaponMage2, other);
    Worn(kWeaponTank, tank);  // another career
    Worn(kHelmetMage, other); // another position
    const auto stackA = Stack(kWeaponMage, 2);
    Stack(kWeaponTank, 1);
    const auto stackB = Stack(kWeaponMage2, 1);
    Stack(kHelmetMage, 1);

    using Kind = EquipSelectEntry::Kind;
    auto entries = Equipment().GetEquipSelectLst(5, *hero, nullptr);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, Kind::Replace);
    EXPECT_EQ(entries[0].equip, wornByOther);
    EXPECT_EQ(entries[1].kind, Kind::Wear);
    EXPECT_EQ(entries[1].equip, stackA);
    EXPECT_EQ(entries[2].kind, Kind::Wear);
    EXPECT_EQ(entries[2].equip, stackB);

    // Replacing a worn piece: it comes first, shown only, and is not offered again.
    const auto mine = Worn(kWeaponMage, hero);
    entries = Equipment().GetEquipSelectLst(5, *hero, mine);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].kind, Kind::Shown);
    EXPECT_EQ(entries[0].equip, mine);
    EXPECT_EQ(entries[1].equip, wornByOther);
    EXPECT_EQ(entries[2].equip, stackA);
}

TEST_F(EquipmentTest, WearingFromAStackOfThreeLeavesTwoInThePackage) {
    const auto hero = OwnCard(1001);
    const auto stack = Stack(kWeaponMage, 3);
    ASSERT_TRUE(Equipment().WearEquip(hero, stack));
    EXPECT_EQ(stack->Number, 2);
    ASSERT_EQ(Inventory().EquipInPkg().size(), 1u);
    const auto worn = WornBy(hero);
    ASSERT_EQ(worn.size(), 1u);
    EXPECT_NE(worn[0], stack);
    EXPECT_EQ(worn[0]->Number, 1);
    EXPECT_EQ(worn[0]->Holder, hero);
    EXPECT_EQ(Equipment().GetWornEquip(*hero, 5), worn[0]);
    EXPECT_EQ(heroInfoRefreshes, 1);

    // The last piece of a stack moves itself.
    const auto single = Stack(kHelmetMage, 1);
    ASSERT_TRUE(Equipment().WearEquip(hero, single));
    EXPECT_EQ(single->Holder, hero);
    EXPECT_EQ(Inventory().EquipInPkg().size(), 1u);
    EXPECT_EQ(WornBy(hero).size(), 2u);

    // A piece that is not a package stack is refused.
    EXPECT_FALSE(Equipment().WearEquip(hero, single));
    EXPECT_FALSE(Equipment().WearEquip(hero, std::make_shared<EquipData>(Row(kWeaponMage), 1)));
    EXPECT_EQ(heroInfoRefreshes, 2);
}

TEST_F(EquipmentTest, WearingOverAWornPieceReturnsItFirstAndAnEqualOneJoinsTheStack) {
    const auto hero = OwnCard(1001);
    const auto old = Worn(kWeaponMage, hero);
    const auto stack = Stack(kWeaponMage, 1); // equal to the worn piece
    ASSERT_TRUE(Equipment().WearEquip(hero, stack));
    // The old piece merged into the stack (2), then one piece was split off it.
    ASSERT_EQ(Inventory().EquipInPkg().size(), 1u);
    EXPECT_EQ(Inventory().EquipInPkg()[0], stack);
    EXPECT_EQ(stack->Number, 1);
    const auto worn = WornBy(hero);
    ASSERT_EQ(worn.size(), 1u);
    EXPECT_NE(worn[0], old);
    EXPECT_NE(worn[0], stack);
    EXPECT_EQ(Inventory().EquipHasHolder().size(), 1u);

    // A different piece at that position goes back as its own stack.
    const auto other = Stack(kWeaponMage2, 1);
    ASSERT_TRUE(Equipment().WearEquip(hero, other));
    EXPECT_EQ(WornBy(hero), EquipList{other});
    EXPECT_EQ(stack->Number, 2);
    EXPECT_EQ(Inventory().EquipInPkg().size(), 1u);
}

TEST_F(EquipmentTest, ReplacingSwapsPiecesBetweenTwoHeroesAndAnEmptySlotJustTakes) {
    const auto hero = OwnCard(1001);
    const auto other = OwnCard(1005); // occupation 2 too
    const auto mine = Worn(kHelmetMage, hero);
    const auto theirs = Worn(kHelmetMage2, other);
    ASSERT_TRUE(Equipment().ReplaceEquip(hero, theirs, mine));
    EXPECT_EQ(theirs->Holder, hero);
    EXPECT_EQ(mine->Holder, other);
    EXPECT_EQ(Inventory().EquipHasHolder().size(), 2u);
    EXPECT_TRUE(Inventory().EquipInPkg().empty());

    // Through an empty slot: the other hero is left without a weapon.
    const auto weapon = Worn(kWeaponMage, other);
    ASSERT_TRUE(Equipment().ReplaceEquip(hero, weapon, nullptr));
    EXPECT_EQ(weapon->Holder, hero);
    EXPECT_EQ(Equipment().GetWornEquip(*other, 5), nullptr);
    EXPECT_EQ(heroInfoRefreshes, 2);

    // A piece in the package is not replaced, it is worn.
    EXPECT_FALSE(Equipment().ReplaceEquip(hero, Stack(kWeaponMage2, 1), nullptr));
}

TEST_F(EquipmentTest, TakingOffPutsThePieceIntoThePackageMergingIntoAnEqualStack) {
    const auto hero = OwnCard(1001);
    const auto worn = Worn(kWeaponMage, hero);
    const auto stack = Stack(kWeaponMage, 2);
    ASSERT_TRUE(Equipment().TakeOffEquip(worn));
    EXPECT_EQ(worn->Holder, nullptr);
    EXPECT_TRUE(Inventory().EquipHasHolder().empty());
    EXPECT_EQ(stack->Number, 3);
    EXPECT_FALSE(Equipment().TakeOffEquip(stack)) << "a piece without a holder";
    EXPECT_EQ(heroInfoRefreshes, 1);
}

TEST_F(EquipmentTest, TheEquipmentShareIsFlatPlusItsPercentageRoundedToEven) {
    const auto hero = OwnCard(1001, 2, 1); // base atk 5, def 7, hp 400
    auto& game = ZarnBase::Interface().GetSystem<IGameSystem>();
    EXPECT_EQ(Equipment().GetEquipAtk(*hero), 0);
    EXPECT_EQ(game.GetAtk(*hero), 5);

    // (101, 300) and (120, 2000): 300 + 300 x 0.2.
    Worn(kWeaponMage, hero);
    EXPECT_EQ(Equipment().GetEquipAtk(*hero), 360);
    EXPECT_EQ(game.GetAtk(*hero), 365);
    EXPECT_EQ(Equipment().GetAllAttr(*hero).at(120), 2000);

    // Flat values of every piece add up before the percentage: (300 + 100) x 1.2.
    const auto other = OwnCard(1005);
    const auto second = Worn(kWeaponMage2, other);
    EXPECT_EQ(Equipment().GetEquipAtk(*other), 100);
    second->Holder = hero;
    EXPECT_EQ(Equipment().GetEquipAtk(*hero), 480);
    EXPECT_EQ(Equipment().GetEquipAtk(*other), 0);

    // Halves go to the even neighbour: 3 + 1.5 = 4.5 -> 4; 15500 + 7750 = 23250; hp has no percentage.
    Worn(kHelmetMage2, other);
    EXPECT_EQ(Equipment().GetEquipDef(*other), 4);
    const auto third = OwnCard(1002);
    Worn(kHelmetMage, third);
    EXPECT_EQ(Equipment().GetEquipDef(*third), 23250);
    EXPECT_EQ(Equipment().GetEquipHp(*third), 1500);
    // A stack count does not multiply what a piece adds.
    Inventory().EquipHasHolder().back()->Number = 4;
    EXPECT_EQ(Equipment().GetEquipHp(*third), 1500);
}

TEST_F(EquipmentTest, AttributeTextsAndTheNamesOfPositionsAndCareers) {
    const EquipData helmet(Row(kHelmetMage), 1);
    EXPECT_EQ(Equipment().GetAttrString(helmet), "attr103：1500");
    EXPECT_EQ(Equipment().GetAttrString(helmet, 1), "attr103：1500");
    EXPECT_EQ(Equipment().GetAttrString(helmet, 2), "");
    EXPECT_EQ(Equipment().GetAttrString(helmet, 3), "attr102：16K");
    EXPECT_EQ(Equipment().GetAttrString(helmet, 4), "attr121：5000"); // the stored number
    EXPECT_EQ(Equipment().GetAttrString(helmet, 9), "attr103：1500");
    EXPECT_EQ(Equipment().GetPositionStr(helmet), "Helmet");
    EXPECT_EQ(Equipment().GetCareerStr(helmet), "Mage");
    const EquipData weapon(Row(kWeaponTank), 1);
    EXPECT_EQ(Equipment().GetPositionStr(weapon), "Weapon");
    EXPECT_EQ(Equipment().GetCareerStr(weapon), "Tank");
    // Without a row there is nothing to tell.
    EquipData unknown;
    unknown.EquipVal.EquipId = 999999;
    EXPECT_EQ(Equipment().GetAttrString(unknown), "");
    EXPECT_EQ(Equipment().GetPositionStr(unknown), "");
}

TEST_F(EquipmentTest, TheAttributesOfAHeroWearingEquipmentAllocateNothing) {
    const auto hero = OwnCard(1001, 2, 1);
    Worn(kWeaponMage, hero);
    Worn(kHelmetMage, hero);
    auto& game = ZarnBase::Interface().GetSystem<IGameSystem>();
    const int warm = game.GetAtk(*hero) + game.GetDef(*hero) + game.GetHp(*hero);
    int sum = 0;
    {
        TestSupport::AllocationScope scope;
        for (int i = 0; i < 100; ++i) {
            sum += game.GetAtk(*hero) + game.GetDef(*hero) + game.GetHp(*hero);
        }
        EXPECT_EQ(scope.Allocations(), 0);
    }
    EXPECT_EQ(sum, 100 * warm);
    // The same totals as the dictionary of every worn attribute gives (which does allocate: the
    // counter sees this executable's allocations).
    std::map<int, int> attr;
    {
        TestSupport::AllocationScope scope;
        attr = Equipment().GetAllAttr(*hero);
        EXPECT_GT(scope.Allocations(), 0);
    }
    EXPECT_EQ(attr.at(101), 300);
    EXPECT_EQ(attr.at(102), 15500);
    EXPECT_EQ(attr.at(121), 5000);
    EXPECT_EQ(Equipment().GetEquipDef(*hero), 23250);
}
