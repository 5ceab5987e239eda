// Every slot template drawn on the real scene in the three languages: each slot's picture lands
// where it stands and its name follows the language. With ZARN_SCREENS_DIR set the frames are
// written there as slots_{zh,en,th}.png (scripts/slot_screens.sh).
#include "GameSceneFixture.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/IInventoryData.h"
#include "api/ItemData.h"
#include "config/Tables.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Slots.h"

#include <cstdlib>
#include <string>

using namespace UiTest;
namespace UI = Zarn::UI;

namespace {

class SlotScreensTest : public GameSceneTest {
protected:
    Engine::GameObject* Place(std::string_view name, Engine::Vec2 at) {
        Engine::GameObject* go = ThirdPart::Utility::ObjectPool::Spawn(name, &board->transform());
        EXPECT_NE(go, nullptr) << name;
        if (go != nullptr) {
            go->rectTransform()->SetAnchoredPosition(at);
        }
        return go;
    }
    // The pixel at a canvas point (reference units from the middle; the output is half size).
    Engine::Color32 At(Engine::Vec2 p) const {
        return frame.At(static_cast<int>(270.f + p.x * 0.5f), 959 - static_cast<int>(480.f + p.y * 0.5f));
    }
    Engine::GameObject* board = nullptr;
    Engine::Bitmap frame;
};

} // namespace

TEST_F(SlotScreensTest, EverySlotDrawsWhereItStandsInEachLanguage) {
    board = run->world.CreateUIObject("SlotBoard", &Find("UIRoot/WorldCanvas/PopUI")->transform());
    board->rectTransform()->SetSizeDelta({1000.f, 1500.f});
    board->AddComponent<Engine::Image>()->SetColor(Engine::Color{0.08f, 0.1f, 0.16f, 1.f});
    auto& inventory = Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>();
    const auto& cards = Game().Tables()->TbCard().DataList();
    auto card = [&](size_t i, int star) {
        const auto& row = cards.at(i);
        return std::make_shared<Zarn::Data::CardData>(row, std::map<int, int>{}, row.Quality() + 1, 120,
                                                      star);
    };
    const auto& equipRow = Game().Tables()->TbEquip().DataList().back();

    struct Shown {
        std::string_view templ;
        Engine::Vec2 at;
    };
    const Shown layout[] = {
        {"Slot_Item", {-360, 560}},       {"Slot_Item_Show", {-180, 560}},  {"Slot_Item_Reward", {0, 560}},
        {"Slot_Item_Select", {180, 560}}, {"Slot_Item_Growth", {360, 560}}, {"Slot_CardHead", {-360, 360}},
        {"Slot_CardReward", {-180, 360}}, {"Slot_Card_Growth", {0, 360}},   {"Slot_Character", {180, 360}},
        {"Slot_Equip", {360, 360}},       {"Slot_Card", {-260, 40}},        {"Slot_Card", {0, 40}},
        {"Slot_Equip", {240, 120}},       {"Slot_Equip", {240, -60}},
    };
    std::vector<Engine::GameObject*> slots;
    for (const Shown& s : layout) {
        slots.push_back(Place(s.templ, s.at));
        ASSERT_NE(slots.back(), nullptr);
    }
    const Zarn::Data::LangType languages[] = {Zarn::Data::LangType::Chinese, Zarn::Data::LangType::English,
                                              Zarn::Data::LangType::Thailand};
    const char* suffix[] = {"zh", "en", "th"};
    std::vector<std::string> cardNames;
    for (int l = 0; l < 3; ++l) {
        SCOPED_TRACE(suffix[l]);
        Game().SetLanguage(languages[l]);
        slots[0]->GetComponent<UI::SlotItem>()->SetSlotItem(inventory.GetItemData(2000003, 3));
        slots[1]->GetComponent<UI::SlotItem>()->SetSlotItem(inventory.GetItemData(1000001, 15500));
        slots[2]->GetComponent<UI::SlotItem>()->SetSlotItem(inventory.GetItemData(1000004, 1200));
        slots[3]->GetComponent<UI::SlotItem>()->SetSlotItem(inventory.GetItemData(2010001, 2));
        auto* growth = slots[4]->GetComponent<UI::SlotItemGrowth>();
        growth->SetSlotItem(inventory.GetItemData(2010002, 4));
        growth->SetSelected(true);
        slots[5]->GetComponent<UI::SlotCardHead>()->SetCardHead(card(0, 3));
        slots[6]->GetComponent<UI::SlotCardHead>()->SetCardHead(card(1, 9));
        auto* cardGrowth = slots[7]->GetComponent<UI::SlotCardGrowth>();
        cardGrowth->SetSlotCard(card(2, 1));
        cardGrowth->SetLocked(true);
        auto* chara = slots[8]->GetComponent<UI::SlotCharacter>();
        auto checked = card(3, 0);
        checked->IsOn = true;
        chara->SetCharaCard(checked);
        slots[9]->GetComponent<UI::SlotEquip>()->SetSlotEquip(
            std::make_shared<Zarn::Data::EquipData>(equipRow, 4, 0, 3), false);
        slots[10]->GetComponent<UI::SlotCard>()->SetSlotCard(card(4, 5));
        slots[11]->GetComponent<UI::SlotCard>()->SetSlotCard(card(12, 0));
        slots[12]->GetComponent<UI::SlotEquip>()->SetSlotEmpty(2);
        slots[13]->GetComponent<UI::SlotEquip>()->SetSlotEmpty(5);
        Steps(3);
        ASSERT_TRUE(run->renderer->ReadFrame(frame));

        // Each picture is drawn where its slot stands: not the board's colour.
        const Engine::Color32 boardColour = At({0, -600});
        for (size_t i = 0; i < slots.size(); ++i) {
            const Engine::Vec2 p = layout[i].at + Engine::Vec2{0, 20};
            const Engine::Color32 c = At(p);
            EXPECT_FALSE(c.r == boardColour.r && c.g == boardColour.g && c.b == boardColour.b)
                << layout[i].templ << " at " << p.x << "," << p.y;
        }
        cardNames.push_back(slots[10]->GetComponent<UI::SlotCard>()->txtName.Get()->text());
        if (const char* dir = std::getenv("ZARN_SCREENS_DIR")) {
            std::string why;
            const std::string path = std::string(dir) + "/slots_" + suffix[l] + ".png";
            EXPECT_TRUE(frame.SavePng(path, &why)) << path << ": " << why;
        }
    }
    EXPECT_NE(cardNames[0], cardNames[1]) << "the hero's name follows the language";
    EXPECT_NE(cardNames[1], cardNames[2]);
    Game().SetLanguage(Zarn::Data::LangType::Chinese);
}
