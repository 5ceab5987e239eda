// Reward resolution: box rolls for stage and idle rewards, the preview of an idle reward, and the
// contents of fixed bags, hero debris and random bags.
#pragma once

#include "api/IRewardSystem.h"
#include "util/CommonUti.h"

namespace Zarn::Data {
class IInventoryData;
class IRewardData;
} // namespace Zarn::Data

namespace Zarn::Manager {

class IEquipmentSystem;
class IInventorySys;

class RewardSystem final : public IRewardSystem {
public:
    Data::StageReward GetStageReward(const cfg::reward::Reward& reward) override;
    Data::LayRewardData GetLayRewardData(const cfg::layreward::LayReward& layReward) override;
    Data::LayRewardData GetAllPossibleLayReward(const cfg::layreward::LayReward& layReward) override;
    std::optional<Data::ItemList> GetBagItem(const Data::ItemData& itemData) override;
    std::optional<Data::CardList> GetDebrisItem(const Data::ItemData& itemData) override;
    std::optional<Data::ItemList> GetRandomBagItem(const Data::ItemData& itemData) override;
    std::optional<Data::ItemList> GetRandomBagReward(const Data::ItemData& itemData) override;

    // Where the chances and weighted draws take their numbers (uniform from min to max, both
    // included). Empty, the default: the engine's random range. Tests install their own.
    void SetRandomSource(Uti::CommonUti::RandomRange random) { random_ = std::move(random); }

    // Pays Num weighted draws of the box into the two lists (none when Num < 1).
    void AddItemDataByBoxRate(const Data::BoxRate& boxRate, Data::ItemList& items, Data::EquipList& equips);
    // Every entry of the box once (the draw count is ignored).
    void AddAllItemByBoxRate(const Data::BoxRate& boxRate, Data::ItemList& items, Data::EquipList& equips);

protected:
    void OnInit() override;

private:
    // An item entry is stacked into items, an equipment entry merged into equips; other ids give
    // nothing.
    void AddEntry(const Data::ItemVal& entry, Data::ItemList& items, Data::EquipList& equips);
    // The stacks of parallel id and count lists, as listed.
    Data::ItemList StacksOf(const std::vector<int>& ids, const std::vector<int>& nums);
    // The item's row when its type is expected; nullptr after "item type 异常" otherwise.
    const cfg::item::Item* RowOfType(const Data::ItemData& itemData, int expected);

    Data::IRewardData& GetRewardData();
    Data::IInventoryData& GetInventoryData();
    IEquipmentSystem& GetEquipmentSys();
    IInventorySys& GetInventorySys();

    Uti::CommonUti::RandomRange random_;
    Data::IRewardData* _rewardData = nullptr;
    Data::IInventoryData* _inventoryData = nullptr;
    IEquipmentSystem* _equipmentSystem = nullptr;
    IInventorySys* _inventorySys = nullptr;
};

} // namespace Zarn::Manager
