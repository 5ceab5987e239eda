#include "systems/RewardSystem.h"

#include "api/EquipData.h"
#include "api/IEquipmentSystem.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IRewardData.h"
#include "api/InitTrace.h"
#include "api/ItemData.h"
#include "engine/Log.h"
#include "framework/Cached.h"
#include "util/MyLog.h"

#include <array>
#include <string>

namespace Zarn::Manager {

using Data::BoxRate;
using Data::EquipList;
using Data::ItemList;
using Uti::CommonUti;

namespace {
constexpr int kItemIdsAbove = 1000000; // ids above this are items
constexpr int kEquipIdsAbove = 100000; // ids above this, up to kItemIdsAbove, are equipment
} // namespace

void RewardSystem::OnInit() {
    InitTrace::Note("RewardSystem");
}

Data::IRewardData& RewardSystem::GetRewardData() {
    return Framework::Cached(_rewardData, *this);
}

Data::IInventoryData& RewardSystem::GetInventoryData() {
    return Framework::Cached(_inventoryData, *this);
}

IEquipmentSystem& RewardSystem::GetEquipmentSys() {
    return Framework::Cached(_equipmentSystem, *this);
}

IInventorySys& RewardSystem::GetInventorySys() {
    return Framework::Cached(_inventorySys, *this);
}

void RewardSystem::AddEntry(const Data::ItemVal& entry, ItemList& items, EquipList& equips) {
    // Both bounds are exclusive: 1000001 is an item, 1000000 is still equipment, and 100000 or
    // less adds nothing and logs nothing.
    if (entry.ItemId > kItemIdsAbove) {
        CommonUti::AddItemData(items, GetInventoryData().GetItemData(entry.ItemId, entry.Number));
    } else if (entry.ItemId > kEquipIdsAbove) {
        Data::EquipDataPtr piece;
        if (const auto* row = GetEquipmentSys().GetEquipById(entry.ItemId)) {
            piece = std::make_shared<Data::EquipData>(*row, entry.Number);
        } else {
            Engine::Log::Warning("reward entry " + std::to_string(entry.ItemId) +
                                 " names equipment the equipment table lacks; the piece has no row");
            // The piece is still given, with its id and number set by hand, so the reward is not
            // lost. Code that reads it must allow for a missing equipment row.
            piece = std::make_shared<Data::EquipData>();
            piece->EquipVal.EquipId = entry.ItemId;
            piece->Number = entry.Number;
        }
        Data::EquipDataExpand::AddEquipData(equips, std::move(piece));
    }
}

// Draws Num times from the same box, each draw on its own, so one entry can come up repeatedly. An
// unknown box id or a Num of 0 adds nothing.
void RewardSystem::AddItemDataByBoxRate(const BoxRate& boxRate, ItemList& items, EquipList& equips) {
    const auto* box = GetRewardData().GetRewardBoxById(boxRate.ID);
    if (box == nullptr) {
        return;
    }
    for (int i = 0; i < boxRate.Num; ++i) {
        AddEntry(CommonUti::GetRandomItemIdByBox(*box, random_), items, equips);
    }
}

// Takes each entry the box lists once and ignores Num, since it answers what the box can hold and
// not what was won.
void RewardSystem::AddAllItemByBoxRate(const BoxRate& boxRate, ItemList& items, EquipList& equips) {
    const auto* box = GetRewardData().GetRewardBoxById(boxRate.ID);
    if (box == nullptr) {
        return;
    }
    for (const Data::ItemVal& entry : CommonUti::GetAllItemIdByBox(*box)) {
        AddEntry(entry, items, equips);
    }
}

Data::StageReward RewardSystem::GetStageReward(const cfg::reward::Reward& reward) {
    const std::array<BoxRate, 5> boxes{BoxRate(reward.Itembox1(), reward.Boxnum1(), reward.Rate1()),
                                       BoxRate(reward.Itembox2(), reward.Boxnum2(), reward.Rate2()),
                                       BoxRate(reward.Itembox3(), reward.Boxnum3(), reward.Rate3()),
                                       BoxRate(reward.Itembox4(), reward.Boxnum4(), reward.Rate4()),
                                       BoxRate(reward.Itembox5(), reward.Boxnum5(), reward.Rate5())};
    ItemList items;
    EquipList equips;
    // Each box is tested separately, so a stage can give anything from no box to all five. The
    // test comes before that box's draws and the boxes go in order; changing this changes the
    // outcome for a given sequence of random numbers.
    for (const BoxRate& box : boxes) {
        if (box.TryGet(random_)) {
            AddItemDataByBoxRate(box, items, equips);
        }
    }
    return Data::StageReward(0, std::move(items), std::move(equips));
}

// Same steps as a stage reward, but with three boxes and a count of 1 each, so at most three
// entries are drawn.
Data::LayRewardData RewardSystem::GetLayRewardData(const cfg::layreward::LayReward& layReward) {
    const std::array<BoxRate, 3> boxes{BoxRate(layReward.Box1(), 1, layReward.Rate1()),
                                       BoxRate(layReward.Box2(), 1, layReward.Rate2()),
                                       BoxRate(layReward.Box3(), 1, layReward.Rate3())};
    ItemList items;
    EquipList equips;
    for (const BoxRate& box : boxes) {
        if (box.TryGet(random_)) {
            AddItemDataByBoxRate(box, items, equips);
        }
    }
    return Data::LayRewardData(std::move(items), std::move(equips));
}

Data::LayRewardData RewardSystem::GetAllPossibleLayReward(const cfg::layreward::LayReward& layReward) {
    const std::array<BoxRate, 3> boxes{BoxRate(layReward.Box1(), 1, layReward.Rate1()),
                                       BoxRate(layReward.Box2(), 1, layReward.Rate2()),
                                       BoxRate(layReward.Box3(), 1, layReward.Rate3())};
    ItemList items;
    EquipList equips;
    for (const BoxRate& box : boxes) {
        // DoGet takes no random source, unlike TryGet, so this list does not vary by luck and uses
        // up no random numbers.
        if (box.DoGet()) {
            AddAllItemByBoxRate(box, items, equips);
        }
    }
    return Data::LayRewardData(std::move(items), std::move(equips));
}

// Gives null both for an item without a config row and for one of another type, so callers need a
// single check before they read the option id.
const cfg::item::Item* RewardSystem::RowOfType(const Data::ItemData& itemData, int expected) {
    const auto* row = itemData.Item();
    if (row == nullptr || row->Type() != expected) {
        Uti::MyLog::Log("item type 异常");
        return nullptr;
    }
    return row;
}

ItemList RewardSystem::StacksOf(const std::vector<int>& ids, const std::vector<int>& nums) {
    ItemList stacks;
    stacks.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        // Ids and numbers are paired by position. With three ids and the numbers 5 and 2, the
        // third stack gets 0 units; surplus numbers are ignored.
        stacks.push_back(GetInventoryData().GetItemData(ids[i], i < nums.size() ? nums[i] : 0));
    }
    return stacks;
}

// No value means the item is no type 3 bag or has no reward row, which callers can tell apart from
// a bag whose row lists nothing.
std::optional<ItemList> RewardSystem::GetBagItem(const Data::ItemData& itemData) {
    const auto* row = RowOfType(itemData, 3);
    const auto* option = row != nullptr ? GetRewardData().GetRewardOptional(row->Optionid()) : nullptr;
    if (option == nullptr) {
        return std::nullopt;
    }
    return StacksOf(option->Itemid(), option->Itemnum());
}

std::optional<Data::CardList> RewardSystem::GetDebrisItem(const Data::ItemData& itemData) {
    const auto* row = RowOfType(itemData, 4);
    const auto* option = row != nullptr ? GetRewardData().GetRewardOptional(row->Optionid()) : nullptr;
    if (option == nullptr) {
        return std::nullopt;
    }
    Data::CardList cards;
    for (int id : option->Itemid()) {
        // The ids in this row are card ids. One without a card row is skipped, so the list can be
        // empty although a value is returned, and callers must check for both.
        if (Data::CardDataPtr card = GetInventorySys().GetCardDataById(id)) {
            cards.push_back(std::move(card));
        }
    }
    return cards;
}

// Lists the whole contents of a type 6 bag from its own table; nothing is drawn here.
std::optional<ItemList> RewardSystem::GetRandomBagItem(const Data::ItemData& itemData) {
    const auto* row = RowOfType(itemData, 6);
    const auto* bag = row != nullptr ? GetRewardData().GetRewardRandBox(row->Optionid()) : nullptr;
    if (bag == nullptr) {
        return std::nullopt;
    }
    return StacksOf(bag->Itemid(), bag->Itemnum());
}

std::optional<ItemList> RewardSystem::GetRandomBagReward(const Data::ItemData& /*itemData*/) {
    return std::nullopt;
}

} // namespace Zarn::Manager
