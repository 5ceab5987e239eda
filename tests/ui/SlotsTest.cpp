// The slot widgets on the real scene, spawned from their shipped templates through the object
// pool: what each shows of its record, what a tap does, and how they go back to the pool.
#include "GameSceneFixture.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/Events.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IRewardSystem.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "config/Tables.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PopupEnsureTip.h"
#include "ui/Slots.h"
#include "util/CommonUti.h"
#include "util/UtiGeneral.h"

#include <memory>
#include <string>

using namespace UiTest;
using Zarn::Data::PanelEnum;
using Zarn::Data::PanelType;
using Zarn::UI::UIRoot;
namespace UI = Zarn::UI;

namespace {

class SlotsTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        parent = Find("UIRoot/WorldCanvas/PopUI");
    }
    template <class W> W* Spawn(std::string_view name) {
        Engine::GameObject* go = ThirdPart::Utility::ObjectPool::Spawn(name, &parent->transform());
        EXPECT_NE(go, nullptr) << name;
        W* w = go != nullptr ? go->GetComponent<W>() : nullptr;
        EXPECT_NE(w, nullptr) << name << " carries its widget";
        return w;
    }
    static Engine::GameObject* Part(UI::SlotBase* slot, std::string_view path) {
        Engine::Transform* t = slot->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t != nullptr ? t->gameObject() : nullptr;
    }
    static std::string Sprite(Engine::GameObject* go) { return go->GetComponent<Engine::Image>()->sprite(); }
    static std::string TextOf(UI::SlotBase* slot, std::string_view path) {
        Engine::GameObject* go = Part(slot, path);
        return go != nullptr && go->activeSelf() ? go->GetComponent<Engine::Text>()->text() : "<hidden>";
    }
    static int StarsShown(UI::SlotBase* slot) {
        int n = 0;
        for (const auto& s : slot->stars) {
            n += s.Get() != nullptr && s.Get()->activeSelf() ? 1 : 0;
        }
        return n;
    }
    Zarn::Data::IInventoryData& Inventory() {
        return Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>();
    }
    Zarn::Data::IGlobalCfg& Cfg() { return Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IGlobalCfg>(); }
    Zarn::Data::CardDataPtr Card(size_t index, int star = 0) {
        const auto& row = Game().Tables()->TbCard().DataList().at(index);
        auto card =
            std::make_shared<Zarn::Data::CardData>(row, std::map<int, int>{}, row.Quality(), 12, star);
        return card;
    }
    bool Shown(PanelEnum p) {
        return Panel<Zarn::UI::PanelBase>(std::string(Zarn::Data::ToString(p)))->GetWndState();
    }

    Engine::GameObject* parent = nullptr;
};

} // namespace

TEST_F(SlotsTest, AnItemSlotShowsTheStacksFrameIconShortNameAndShortCount) {
    auto* slot = Spawn<UI::SlotItem>("Slot_Item_Show");
    ASSERT_NE(slot, nullptr);
    const Zarn::Data::ItemDataPtr coins = Inventory().GetItemData(1000001, 15500);
    slot->SetSlotItem(coins);
    Steps(2); // sprites that were not cached arrive from the package
    EXPECT_EQ(slot->GetItemData(), coins);
    EXPECT_EQ(Sprite(slot->gameObject()), Zarn::Uti::CommonUti::GetItemRareBg(coins->Item()->Quality()));
    EXPECT_EQ(Sprite(Part(slot, "Icon")), coins->Item()->Icon());
    EXPECT_EQ(TextOf(slot, "Count"), "16K");
    EXPECT_EQ(TextOf(slot, "NameBar/Name"), "金币");
    slot->SetSlotItem(Inventory().GetItemData(2010002, 1));
    EXPECT_EQ(TextOf(slot, "NameBar/Name"), "紫色进阶...") << "names cut to four characters";
    // Words of letters keep ten letters; Thai marks go with their letter and do not count.
    Game().SetLanguage(Zarn::Data::LangType::English);
    slot->SetSlotItem(Inventory().GetItemData(2010002, 1));
    EXPECT_EQ(TextOf(slot, "NameBar/Name"), "Purple gro...");
    Game().SetLanguage(Zarn::Data::LangType::Thailand);
    slot->SetSlotItem(Inventory().GetItemData(2010002, 1));
    EXPECT_EQ(TextOf(slot, "NameBar/Name"), "หินวิวัฒน์สีม่วง") << "ten letters, sixteen code points";
    slot->SetSlotItem(Inventory().GetItemData(2010001, 1));
    EXPECT_EQ(TextOf(slot, "NameBar/Name"), "หินวิวัฒน์สีน้ำ...")
        << "the vowel before the cut goes with its letter";
    Game().SetLanguage(Zarn::Data::LangType::Chinese);

    // Another stack replaces everything, and an item without a row shows the empty frame.
    auto unknown = std::make_shared<Zarn::Data::ItemData>();
    unknown->ItemId = 42;
    unknown->Number = 3;
    slot->SetSlotItem(unknown);
    Steps(2);
    EXPECT_EQ(Sprite(slot->gameObject()), "public_item_bg_0");
    EXPECT_EQ(Sprite(Part(slot, "Icon")), "");
    EXPECT_EQ(TextOf(slot, "Count"), "3");
}

TEST_F(SlotsTest, ATapOnAnItemSelectsItAndOpensThePopupOfItsInfoType) {
    struct Case {
        int itemId;
        PanelEnum opens; // PopupTip: the "developing" tip instead of a popup
    };
    const Case cases[] = {
        {1000001, PanelEnum::PopupItemInfo},     // currency: Normal
        {2000001, PanelEnum::PopupItemSelect_1}, // fixed box: SetNum
        {3000003, PanelEnum::PopupItemSelect_1}, // debris: SetNum
        {4000003, PanelEnum::PopupTip},          // optional box: Select
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        auto* slot = Spawn<UI::SlotItem>("Slot_Item");
        ASSERT_NE(slot, nullptr);
        slot->SetSlotItem(Inventory().GetItemData(c.itemId, 2));
        ASSERT_TRUE(slot->button.Get()->Click());
        Steps(1);
        const auto selected = Cfg().GetSelectedItem();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->GetItemData(), slot->GetItemData());
        EXPECT_EQ(selected->SelectedSlot(), slot);
        EXPECT_TRUE(Shown(c.opens));
        if (c.opens != PanelEnum::PopupTip) {
            EXPECT_EQ(
                ParentName(Panel<UI::PanelBase>(std::string(Zarn::Data::ToString(c.opens)))->gameObject()),
                "PopUI");
        }
        for (PanelEnum p : {PanelEnum::PopupItemInfo, PanelEnum::PopupItemSelect_1}) {
            if (p != c.opens) {
                EXPECT_FALSE(Shown(p)) << Zarn::Data::ToString(p);
            }
            UIRoot::HidePanel(p, PanelType::PopUI);
        }
        slot->RecycleSlot();
    }
}

TEST_F(SlotsTest, TheSelectVariantFlipsItsStateWithEitherButton) {
    auto* slot = Spawn<UI::SlotItem>("Slot_Item_Select");
    ASSERT_NE(slot, nullptr);
    slot->SetSlotItem(Inventory().GetItemData(2010001, 1));
    EXPECT_EQ(slot->button.Get(), nullptr) << "no slot button: a tap does not open a popup";
    ASSERT_TRUE(slot->btnSelect.Get()->gameObject()->activeSelf());
    ASSERT_TRUE(slot->btnSelect.Get()->Click());
    EXPECT_TRUE(slot->IsSelected());
    EXPECT_FALSE(slot->btnSelect.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(slot->btnSelected.Get()->gameObject()->activeSelf());
    ASSERT_TRUE(slot->btnSelected.Get()->Click());
    EXPECT_FALSE(slot->IsSelected());
    EXPECT_TRUE(slot->btnSelect.Get()->gameObject()->activeSelf());
    EXPECT_EQ(Cfg().GetSelectedItem(), nullptr);
}

TEST_F(SlotsTest, HeadsAndCardsShowTheHeroAndATapOpensItsDetail) {
    auto& reg = Zarn::ZarnBase::Interface();
    int details = 0;
    std::string portrait, doll;
    auto a = reg.RegisterEvent<Zarn::Event::ShowHeroInfoEvt>([&](const auto&) { ++details; });
    auto b = reg.RegisterEvent<Zarn::Event::SpawnLiHuiEvt>([&](const auto& e) { portrait = e.CharLhName; });
    auto c = reg.RegisterEvent<Zarn::Event::SpawnCharUIEvt>([&](const auto& e) { doll = e.CharUINam; });

    const Zarn::Data::CardDataPtr card = Card(3, 4);
    const cfg::card::Card& row = *card->GetCard();
    auto* head = Spawn<UI::SlotCardHead>("Slot_CardHead");
    auto* big = Spawn<UI::SlotCard>("Slot_Card");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(big, nullptr);
    head->SetCardHead(card);
    big->SetSlotCard(card);
    Steps(2);
    const std::string id = std::to_string(row.Id());
    EXPECT_EQ(Sprite(head->gameObject()), Zarn::Uti::CommonUti::GetItemRareBg(card->Quality));
    EXPECT_EQ(Sprite(Part(head, "Icon")), "icon_item_" + id);
    EXPECT_EQ(Sprite(Part(head, "Race")), "zhongzu_" + std::to_string(row.Factions()));
    EXPECT_EQ(TextOf(head, "Level"), "Lv." + std::to_string(card->GetLevel()));
    EXPECT_EQ(TextOf(head, "NameBar/Name"), card->GetDisplayName());
    EXPECT_EQ(StarsShown(head), 4);
    EXPECT_EQ(Sprite(big->gameObject()), "herobook1_bg_di_" + std::to_string(card->Quality));
    EXPECT_EQ(Sprite(Part(big, "CardFrame")), "hero_frame1_" + std::to_string(card->Quality));
    EXPECT_EQ(Sprite(Part(big, "Icon")), "icon_herobook1_" + id);
    EXPECT_EQ(StarsShown(big), 4);

    ASSERT_TRUE(big->button.Get()->Click());
    EXPECT_EQ(Cfg().SelectedCard(), card);
    EXPECT_EQ(details, 1);
    EXPECT_EQ(portrait, card->GetCharLiHuiName());
    EXPECT_EQ(doll, card->GetCharUiName());

    // A head shown again for another hero selects that one.
    const Zarn::Data::CardDataPtr other = Card(5);
    head->SetCardHead(other);
    EXPECT_EQ(StarsShown(head), 0);
    ASSERT_TRUE(head->button.Get()->Click());
    EXPECT_EQ(Cfg().SelectedCard(), other);
    EXPECT_EQ(details, 2);
    a.UnRegister();
    b.UnRegister();
    c.UnRegister();
}

TEST_F(SlotsTest, AFormationSlotChecksItsCardAndTheCheckMarkSendsItBack) {
    auto& reg = Zarn::ZarnBase::Interface();
    std::string placed, back;
    auto a = reg.RegisterEvent<Zarn::Event::ClickCharaSlotEvt>([&](const auto& e) { placed = e.CharaNam; });
    auto b =
        reg.RegisterEvent<Zarn::Event::ClickCharaBackPkgEvt>([&](const auto& e) { back = e.CharaUiNam; });
    const Zarn::Data::CardDataPtr card = Card(2);
    auto* slot = Spawn<UI::SlotCharacter>("Slot_Character");
    ASSERT_NE(slot, nullptr);
    slot->SetCharaCard(card);
    Steps(2);
    EXPECT_EQ(Sprite(slot->gameObject()), Zarn::Uti::CommonUti::GetItemRareBg(card->GetCard()->Quality()));
    EXPECT_EQ(TextOf(slot, "Level"), "Lv.12");
    EXPECT_FALSE(slot->check.Get()->gameObject()->activeSelf());

    // The player taps the middle of the slot, as a journey does.
    ASSERT_TRUE(slot->button.Get()->Click());
    EXPECT_TRUE(card->IsOn);
    EXPECT_EQ(placed, card->GetCharName());
    EXPECT_FALSE(slot->button.Get()->gameObject()->activeSelf()) << "a checked hero cannot be placed twice";
    EXPECT_TRUE(slot->check.Get()->gameObject()->activeSelf());

    ASSERT_TRUE(slot->check.Get()->Click());
    EXPECT_EQ(back, card->GetCharUiName());
    slot->SetCheck(false);
    EXPECT_FALSE(card->IsOn);
    EXPECT_TRUE(slot->button.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(slot->check.Get()->gameObject()->activeSelf());

    // A card already in the group shows checked as soon as it is set.
    card->IsOn = true;
    slot->SetCharaCard(card);
    EXPECT_TRUE(slot->check.Get()->gameObject()->activeSelf());
    a.UnRegister();
    b.UnRegister();
}

TEST_F(SlotsTest, EquipmentPlacesAreEmptyLockedAboveIndexFourAndOpenWhatTheyHold) {
    auto& reg = Zarn::ZarnBase::Interface();
    std::vector<int> asked;
    int infos = 0;
    bool interactive = false;
    auto a =
        reg.RegisterEvent<Zarn::Event::ShowEquipSelectEvt>([&](const auto& e) { asked.push_back(e.Type); });
    auto b = reg.RegisterEvent<Zarn::Event::ShowEquipInfoEvt>([&](const auto& e) {
        ++infos;
        interactive = e.Interactive;
    });
    Cfg().SetSelectedCard(Card(0));
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        auto* slot = Spawn<UI::SlotEquip>("Slot_Equip");
        ASSERT_NE(slot, nullptr);
        slot->SetSlotEmpty(index);
        EXPECT_EQ(slot->IsLocked(), index > 4);
        EXPECT_EQ(slot->lockMark.Get()->activeSelf(), index > 4);
        EXPECT_FALSE(Part(slot, "Icon")->activeSelf());
        slot->button.Get()->Click();
    }
    Steps(2);
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5})) << "locked places ask for nothing";

    const auto& row = Game().Tables()->TbEquip().DataList().front();
    auto piece = std::make_shared<Zarn::Data::EquipData>(row, 3, 0, 2);
    auto* slot = Spawn<UI::SlotEquip>("Slot_Equip");
    ASSERT_NE(slot, nullptr);
    slot->SetSlotEquip(piece, false);
    Steps(2);
    EXPECT_EQ(Sprite(slot->gameObject()), Zarn::Uti::CommonUti::GetItemRareBg(row.Quality()));
    EXPECT_EQ(Sprite(Part(slot, "Icon")), row.Icon());
    EXPECT_EQ(TextOf(slot, "Level"), "Lv.3");
    EXPECT_EQ(TextOf(slot, "Count"), "2");
    EXPECT_EQ(StarsShown(slot), row.Star());
    slot->button.Get()->Click();
    EXPECT_EQ(infos, 1);
    EXPECT_FALSE(interactive) << "a piece shown in a list opens without its actions";
    EXPECT_TRUE(Shown(PanelEnum::PopupEquipInfo));
    slot->SetSlotEquip(piece, true);
    slot->button.Get()->Click();
    EXPECT_TRUE(interactive);
    a.UnRegister();
    b.UnRegister();
}

TEST_F(SlotsTest, GrowthSlotsShowTheirMarksAndALockedOneRefusesATap) {
    auto* item = Spawn<UI::SlotItemGrowth>("Slot_Item_Growth");
    auto* card = Spawn<UI::SlotCardGrowth>("Slot_Card_Growth");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(card, nullptr);
    item->SetSlotItem(Inventory().GetItemData(2010002, 7));
    EXPECT_EQ(TextOf(item, "NameBar/Name"), "紫色进阶石") << "the whole name";
    card->SetSlotCard(Card(1));
    EXPECT_EQ(card->txtName.Get(), nullptr) << "a material head shows no name";
    EXPECT_TRUE(Part(card, "Icon")->activeSelf());
    struct Marks {
        bool locked, chosen;
        bool itemSelectable, cardSelectable;
    };
    for (const Marks m : {Marks{false, false, true, true}, Marks{true, false, false, false},
                          Marks{false, true, false, true}, Marks{true, true, false, false}}) {
        SCOPED_TRACE(std::to_string(m.locked) + std::to_string(m.chosen));
        item->SetLocked(m.locked);
        item->SetSelected(m.chosen);
        card->SetLocked(m.locked);
        card->SetSelected(m.chosen);
        EXPECT_EQ(item->lockMark.Get()->activeSelf(), m.locked);
        EXPECT_EQ(item->chosenMark.Get()->activeSelf(), m.chosen);
        EXPECT_EQ(item->selectableMark.Get()->activeSelf(), m.itemSelectable);
        EXPECT_EQ(card->selectableMark.Get()->activeSelf(), m.cardSelectable);
    }
    auto mat = Cfg().SelectedMat();
    ASSERT_NE(mat, nullptr);
    mat->ClearData();
    item->SetSelected(false);
    item->SetLocked(true);
    card->SetSelected(false);
    card->SetLocked(true);
    item->button.Get()->Click();
    card->button.Get()->Click();
    EXPECT_FALSE(item->IsChosen());
    EXPECT_FALSE(card->IsChosen());
    EXPECT_TRUE(mat->ItemMatLst.empty());
    EXPECT_TRUE(mat->CardMatLst.empty());
}

TEST_F(SlotsTest, ARecycledSlotForgetsItsRecordAndIsTheNextOneSpawned) {
    auto* first = Spawn<UI::SlotItem>("Slot_Item_Reward");
    ASSERT_NE(first, nullptr);
    first->SetSlotItem(Inventory().GetItemData(1000004, 5));
    Engine::GameObject* go = first->gameObject();
    first->RecycleSlot();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(first->GetItemData(), nullptr);
    auto* again = Spawn<UI::SlotItem>("Slot_Item_Reward");
    EXPECT_EQ(again, first);
    EXPECT_TRUE(go->activeInHierarchy());
}

TEST_F(SlotsTest, TheUseConfirmationPreviewsABoxThroughItemSlots) {
    const Zarn::Data::ItemDataPtr box = Inventory().GetItemData(2000003, 3);
    auto selected = std::make_shared<Zarn::Data::SelectedItem>(nullptr, box);
    selected->AmountUsed = 3;
    Cfg().SetSelectedItem(selected);
    UIRoot::ShowPanel(PanelEnum::PopupEnsureTip, PanelType::PopUI);
    auto* ensure = Panel<UI::PopupEnsureTip>("PopupEnsureTip");
    const auto contents =
        Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IRewardSystem>().GetBagItem(*box);
    ASSERT_TRUE(contents.has_value());
    ASSERT_EQ(ensure->SlotObjLst().size(), contents->size());
    for (size_t i = 0; i < contents->size(); ++i) {
        auto* slot = ensure->SlotObjLst()[i]->GetComponent<UI::SlotItem>();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->GetItemData()->ItemId, (*contents)[i]->ItemId);
        EXPECT_EQ(slot->GetItemData()->Number, (*contents)[i]->Number * 3);
        EXPECT_EQ(TextOf(slot, "Count"),
                  Zarn::Uti::UtiGeneral::DisplayNum(static_cast<float>((*contents)[i]->Number * 3)));
    }
}
