// Hero, item and equipment names in the player's language, from the shipped package's language
// table; the rows' own name fields stay Chinese.
#include "BootTestSupport.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/IEquipmentSystem.h"
#include "api/IGameSystem.h"
#include "api/IInventoryData.h"
#include "api/ItemData.h"
#include "core/Enums.h"

using namespace BootTest;
using Zarn::Data::LangType;

class DisplayNameTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        StartScene& s = MakeScene(ZARN_ASSET_DIR);
        // Start-up runs over frames, and the rows read by the test must be loaded by then. On the
        // fixed 16 ms step, 24 frames are 0.384 s of game time.
        s.world.StepFrames(24);
    }
    Zarn::ZarnBase& Reg() { return Zarn::ZarnBase::Interface(); }
};

// Switches the language under objects that already exist and compares each one's display name with
// the text for that language.
TEST_F(DisplayNameTest, CardsItemsAndEquipmentFollowTheLanguage) {
    auto& inventory = Reg().GetModel<Zarn::Data::IInventoryData>();
    const cfg::card::Card* heroRow = inventory.GetCardById(1001);
    const cfg::card::Card* bossRow = inventory.GetCardById(2102);
    const cfg::item::Item* itemRow = inventory.GetItemById(2020003);
    const cfg::equip::Equip* equipRow =
        Reg().GetSystem<Zarn::Manager::IEquipmentSystem>().GetEquipById(101100);
    // The rows are dereferenced just below, so a missing id has to stop the test here.
    ASSERT_TRUE(heroRow && bossRow && itemRow && equipRow);
    // The four objects are built once, before any switch. They pass only if the name is looked up
    // at each call; a name stored at construction would stay in the first language.
    const Zarn::Data::CardData hero(*heroRow, {});
    const Zarn::Data::CardData boss(*bossRow, {});
    const Zarn::Data::ItemData item(*itemRow, 3);
    const Zarn::Data::EquipData piece(*equipRow);

    struct Case {
        LangType language;
        std::string hero, boss, item, piece;
    };
    // The Chinese expectations come from the rows themselves, which ties the language table to the
    // name fields; the other two languages are written out.
    const Case cases[] = {
        {LangType::Chinese, heroRow->Name(), bossRow->Name(), itemRow->Name(), equipRow->Name()},
        {LangType::English, "Ariel", "Boss Alice", "Limited summon ticket", "Iron Warrior Weapon"},
        {LangType::Thailand, "แอเรียล", "หัวหน้าอลิซ", "ตั๋วอัญเชิญจำกัด", "อาวุธนักรบเหล็ก"},
    };
    for (const Case& c : cases) {
        Reg().GetSystem<Zarn::Manager::IGameSystem>().SetLanguage(c.language);
        EXPECT_EQ(hero.GetDisplayName(), c.hero);
        EXPECT_EQ(boss.GetDisplayName(), c.boss);
        EXPECT_EQ(item.GetDisplayName(), c.item);
        // The quality colour wraps the name (quality 1: green).
        EXPECT_EQ(piece.GetEquipName(), "<color=#00AD43>" + c.piece + "</color>");
    }
    // The rows keep their own (Chinese) names.
    EXPECT_EQ(heroRow->Name(), "艾莉尔");
}
