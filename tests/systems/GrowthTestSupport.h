// The registry of the growth tests (development, equipment, summoning): the real models on a real
// SQLite file, the game system for tips, and the rules under test, with small tables that show
// the very rows each case needs.
#pragma once

#include "../support/StateTestSupport.h"

#include "api/CardData.h"
#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/Events.h"
#include "api/IDevelopSystem.h"
#include "api/IEquipmentSystem.h"
#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/ISummonSystem.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "boot/GameRegistry.h"
#include "boot/GameSystem.h"
#include "boot/GlobalCfg.h"
#include "data/AccountData.h"
#include "data/CharacterData.h"
#include "data/InventoryData.h"
#include "data/RewardData.h"
#include "data/SaveStore.h"
#include "data/StageData.h"
#include "engine/Log.h"
#include "systems/AccountSystem.h"
#include "systems/DevelopSystem.h"
#include "systems/EquipmentSystem.h"
#include "systems/InventorySys.h"
#include "systems/RewardSystem.h"
#include "systems/SummonSystem.h"
#include "ui/PopupTip.h"

#include <deque>

namespace GrowthTest {

using namespace StateTest;
using namespace Zarn::Data;
using namespace Zarn::Manager;
using Zarn::ZarnBase;

// The item table below has a row for each of these five ids, so a test can hand them out by name.
inline constexpr int kCoin = 1000001;
inline constexpr int kDiamond = 1000002;
inline constexpr int kCardExp = 1000004;
inline constexpr int kLove = 1000005;
inline constexpr int kTicket = 2020001;

// Writes one text into every language column, so a test reads the same words whichever language is
// active. Key and text go into the JSON unescaped: a quote or a backslash in them would break the
// row.
inline std::string LanguageRow(const std::string& key, const std::string& text) {
    return R"({"key":")" + key + R"(","chinese":")" + text + R"(","english":")" + text + R"(","thailand":")" +
           text + R"("})";
}

inline std::string SummonRow(int id, const std::vector<std::pair<int, int>>& cost1,
                             const std::vector<std::pair<int, int>>& cost10, int poolid) {
    // Turns (item id, units) pairs into a JSON array: {{1000002, 10}, {2020001, 1}} gives
    // [{"id":1000002,"num":10},{"id":2020001,"num":1}], and an empty list gives [].
    const auto list = [](const std::vector<std::pair<int, int>>& costs) {
        std::string text = "[";
        for (size_t i = 0; i < costs.size(); ++i) {
            // The std::string around the literal is needed: without it this would add two
            // character pointers, which does not compile.
            text += (i > 0 ? "," : "") + std::string(R"({"id":)") + std::to_string(costs[i].first) +
                    R"(,"num":)" + std::to_string(costs[i].second) + "}";
        }
        return text + "]";
    };
    return R"({"id":)" + std::to_string(id) + R"(,"name":"pool","cost1":)" + list(cost1) + R"(,"cost10":)" +
           list(cost10) + R"(,"limittime":0,"startime":[0,0,0],"duration":0,"poolid":)" +
           std::to_string(poolid) + "}";
}

// Name and quality are filler, one "hero" and one 1 for each card id, so those columns keep the
// length of cardid. The weights are written as given; the caller must pass one per card.
inline std::string SummonRateRow(int id, const std::vector<int>& cardid, const std::vector<int>& weights) {
    std::string names = "[";
    std::string qualities = "[";
    for (size_t i = 0; i < cardid.size(); ++i) {
        names += (i > 0 ? "," : "") + std::string(R"("hero")");
        qualities += (i > 0 ? "," : "") + std::string("1");
    }
    // The arrays built in the loop are still open here; the literals that follow them supply the
    // closing brackets.
    return R"({"id":)" + std::to_string(id) + R"(,"cardid":)" + IntList(cardid) + R"(,"name":)" + names +
           R"(],"quality":)" + qualities + R"(],"Weighted":)" + IntList(weights) + "}";
}

struct Tables {
    Rows<cfg::item::TbItem> items{{
        ItemRow(kCoin, 1, 0, 0, 1, "icon_coin"),
        ItemRow(kDiamond, 1, 0, 0, 1, "icon_diamond"),
        ItemRow(kCardExp, 1, 0),
        ItemRow(kLove, 1, 0, 0, 1, "icon_love"),
        ItemRow(kTicket, 2, 99, 0, 1, "icon_ticket"),
        ItemRow(2010001, 7, 999),
        ItemRow(2010002, 7, 999),
        ItemRow(2010003, 7, 999),
        ItemRow(2010004, 7, 999),
        ItemRow(2010005, 7, 999),
        ItemRow(2010006, 7, 999),
        ItemRow(2010007, 7, 999),
        ItemRow(2010008, 7, 999),
    }};
    // (id, hero, quality, atk, def, hp multipliers, faction, occupation)
    Rows<cfg::card::TbCard> cards{{CardRow(1001, "ailier", 2, 10000, 10000, 10000, 1, 2),
                                   CardRow(1002, "gerda", 3, 10000, 10000, 10000, 4, 2),
                                   CardRow(1003, "kai", 1, 10000, 10000, 10000, 2, 1),
                                   CardRow(1004, "mira", 3, 10000, 10000, 10000, 9, 3),
                                   CardRow(1005, "tom", 2, 10000, 10000, 10000, 3, 2)}};
    // Rows are (id, quality, level, atk, def, hp). Quality 2 has levels 1, 2 and 100 and quality 3
    // has level 1; a test that reads attributes needs a card on one of these. With multipliers of
    // 10000 the values pass through unchanged.
    Rows<cfg::cardBaseAttr::TbCardBaseAttr> base{
        {BaseAttrRow(1, 2, 1, 5, 7, 400), BaseAttrRow(2, 2, 2, 7, 3, 401), BaseAttrRow(3, 3, 1, 50, 50, 500),
         BaseAttrRow(4, 2, 100, 100, 100, 1000)}};
    // The second argument tells flat attributes (1) from percentages (2). Percentages count in
    // ten-thousandths: 120 at 2000 raises a flat 101 total of 300 by 60.
    Rows<cfg::attribute::TbAttribute> attrs{{AttributeRow(101, 1), AttributeRow(102, 1), AttributeRow(103, 1),
                                             AttributeRow(120, 2), AttributeRow(121, 2),
                                             AttributeRow(122, 2)}};
    Rows<cfg::langue::TbLanguage> language{{LanguageRow("k_item_coin", "Coins"),
                                            LanguageRow("k_item_exp", "EXP"),
                                            LanguageRow("k_tip_NotEnouth", " not enough"),
                                            LanguageRow("k_tip_InsufficientMat", "Not enough materials")}};
};

// A random source that answers from a list and fails the test when it runs dry.
struct ScriptedRandom {
    std::deque<int> answers;
    std::vector<std::pair<int, int>> ranges; // asked for, in order
    // The returned function keeps a pointer to this object, so the object must stay in place for
    // as long as a rule may draw.
    Zarn::Uti::CommonUti::RandomRange Source() {
        return [this](int lo, int hi) {
            ranges.emplace_back(lo, hi);
            // The failure is recorded without stopping the test, so the rule still needs a number;
            // lo keeps it inside the range it asked for.
            if (answers.empty()) {
                ADD_FAILURE() << "an unexpected draw from " << lo << " to " << hi;
                return lo;
            }
            const int v = answers.front();
            answers.pop_front();
            // Both ends of the range are allowed. An answer outside it is reported but still
            // handed over, so later failures in the same test may follow from it.
            EXPECT_TRUE(v >= lo && v <= hi) << v << " outside " << lo << ".." << hi;
            return v;
        };
    }
};

// A derived fixture has to call this SetUp before its own steps, because the accessors below look
// things up in the registry built here.
class GrowthFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        Zarn::UI::PopupTip::HideTip();
        UseRegistrations([this](ZarnBase& reg) {
            Zarn::RegisterPlayerModels(reg, dir.path() / "profile.sqlite");
            reg.RegisterSystem<IGameSystem>(std::make_unique<GameSystem>());
            reg.RegisterSystem<IAccountSystem>(std::make_unique<AccountSystem>());
            // The pointer is taken before the move, while the concrete type is still at hand. The
            // registry owns the system afterwards, so inventorySys must not be used once the
            // registrations are dropped.
            auto inventory = std::make_unique<InventorySys>();
            inventorySys = inventory.get();
            reg.RegisterSystem<IInventorySys>(std::move(inventory));
            reg.RegisterSystem<IEquipmentSystem>(std::make_unique<EquipmentSystem>());
            reg.RegisterSystem<ISummonSystem>(std::make_unique<SummonSystem>());
            reg.RegisterSystem<IDevelopSystem>(std::make_unique<DevelopSystem>());
            reg.RegisterSystem<IRewardSystem>(std::make_unique<RewardSystem>());
        });
        auto& r = ZarnBase::Interface();
        auto& inventory = r.GetModel<IInventoryData>();
        // The tables are handed over before InitData, which loads the profile, so that the rows
        // are there when saved entries are read.
        inventory.SetItemCfg(t.items.list());
        inventory.SetCardCfg(t.cards.list());
        inventory.SetCardBaseAttrCfg(t.base.list());
        inventory.InitData();
        r.GetModel<ICharacterData>().SetAttributeCfg(t.attrs.list());
        r.GetModel<IGlobalCfg>().SetLanguage(t.language.list());
        // The listeners are added after all loading, so the counts start at 0 and cover what the
        // test itself triggers.
        heroInfoRefreshes = 0;
        growthRefreshes = 0;
        r.RegisterEvent<Zarn::Event::RefreshHeroInfoEvt>([this](const auto&) { ++heroInfoRefreshes; });
        r.RegisterEvent<Zarn::Event::RefreshQualityGrowthEvt>([this](const auto&) { ++growthRefreshes; });
    }
    // The registry is dropped first, while the profile directory and the tables are still alive;
    // as members they are destroyed after TearDown.
    void TearDown() override {
        DropRegistrations();
        Zarn::UI::PopupTip::HideTip();
        Engine::Log::SetQuiet(false);
    }

    // These accessors ask the registry on each call instead of keeping a reference, so they still
    // work after a test rebuilds the registry.
    IInventoryData& Inventory() { return ZarnBase::Interface().GetModel<IInventoryData>(); }
    IGlobalCfg& Settings() { return ZarnBase::Interface().GetModel<IGlobalCfg>(); }
    IInventorySys& InventoryRules() { return ZarnBase::Interface().GetSystem<IInventorySys>(); }
    IDevelopSystem& Develop() { return ZarnBase::Interface().GetSystem<IDevelopSystem>(); }
    IEquipmentSystem& Equipment() { return ZarnBase::Interface().GetSystem<IEquipmentSystem>(); }
    ISummonSystem& Summon() { return ZarnBase::Interface().GetSystem<ISummonSystem>(); }

    // A new card of the row, put into the package.
    CardDataPtr OwnCard(int id, int quality = 0, int level = 1) {
        // The id needs a row in the card table: for an unknown id the lookup gives null, and the
        // card is used right away.
        auto card = InventoryRules().GetCardDataById(id);
        // Quality 0 means "as in the row": OwnCard(1001) stays at quality 2.
        if (quality > 0) {
            card->Quality = quality;
        }
        card->Level = level;
        // The package and the test hold the same card, so a later change through the returned
        // pointer is a change in the package.
        Inventory().CardPackage().push_back(card);
        return card;
    }
    // Goes through the inventory rule rather than straight into the list, so stack limits apply:
    // 120 tickets with a limit of 99 need two stacks, which is why Units adds them up.
    void Give(int itemId, int units) {
        InventoryRules().AddItemToPkg(Inventory().GetItemData(itemId, units));
    }
    // Units of the item in the whole package.
    int Units(int id) {
        int units = 0;
        for (const auto& s : Inventory().ItemInPkg()) {
            units += s->ItemId == id ? s->Number : 0;
        }
        return units;
    }
    // Compares pointers: another card with the same id and level does not count as this one.
    bool InPackage(const CardDataPtr& card) {
        const auto& package = Inventory().CardPackage();
        return std::find(package.begin(), package.end(), card) != package.end();
    }

    TempDir dir;
    Tables t;
    InventorySys* inventorySys = nullptr;
    int heroInfoRefreshes = 0;
    int growthRefreshes = 0;
};

} // namespace GrowthTest
