// Inventory operations: item stacks in and out, materials and cards consumed, a card's base
// attributes and tier cap, the card group from the formation, new cards and growth previews,
// equipment between the package and the heroes, and using an item from the bag.
#pragma once

#include "api/IInventorySys.h"
#include "config/Rows.h"
#include "util/CommonUti.h"

#include <set>
#include <string>
#include <vector>

namespace Zarn::Data {
class ICharacterData;
class IGlobalCfg;
class IInventoryData;
class IRewardData;
} // namespace Zarn::Data

namespace Zarn::Manager {

class IDevelopSystem;
class ILaySystem;
class IRewardSystem;
class ISummonSystem;

class InventorySys final : public IInventorySys {
public:
    void AddItemToPkg(Data::ItemDataPtr itemData) override;
    void AddItemToPkg(const Data::ItemList& itemDataLst) override;
    void RemoveItemInPkg(const Data::ItemData& itemData) override;
    void RemoveItemInPkg(const Data::ItemList& itemDataLst) override;
    bool CanUseItem(const Data::ItemList& itemLst) override;
    bool UseItem(const Data::ItemList& itemLst) override;
    int GetMaxLevel(const Data::CardData& cardData) const override;
    int GetAtk(const Data::CardData& card) override;
    int GetDef(const Data::CardData& card) override;
    int GetHp(const Data::CardData& card) override;
    Data::CardList GetNoRepeatCardLst() override;
    void AddCardToFormation(Data::CardDataPtr cardData) override;
    void SetCardGroup(const std::vector<std::string>& nameLst, bool checkChange) override;
    Data::CardDataPtr GetCardDataById(int id) override;
    Data::CardDataPtr GetUpgradedCard(const Data::CardData& cardData) override;
    Data::CardDataPtr SummonHero() override;
    Data::CardList SummonTenHero() override;
    bool CanUseCard(const Data::CardList& cardLst) override;
    bool UseCard(const Data::CardList& cardLst) override;
    Data::EquipList GetAllEquipment(const Data::CardData& cardData) const override;
    void AddEquipToPkg(Data::EquipDataPtr equipData) override;
    void RemoveEquipHolder(const Data::EquipDataPtr& equipData) override;
    void RemoveEquipHolder(const Data::EquipList& equipLst) override;
    int GetDebrisCost(const Data::ItemData& debris) override;
    std::shared_ptr<Data::ItemUseResult> UseSelectedItem(Data::SelectedItem& selected) override;

    // Where the summon draws and debris exchanges take their numbers (uniform from min to max, both
    // included). Empty, the default: the single draw uses the engine's range and the ten-draw the game's
    // shared generator. Tests install their own.
    void SetRandomSource(Uti::CommonUti::RandomRange random) { random_ = std::move(random); }

    // Same length and equal names at every position.
    static bool CheckLstEqual(const std::vector<std::string>& lst1, const std::vector<std::string>& lst2);

protected:
    void OnInit() override;

private:
    // The base row of the card's quality and stored level; nullptr with a warning naming the card.
    const cfg::cardBaseAttr::CardBaseAttr* BaseRow(const Data::CardData& card);
    // Units of the item in the whole package.
    int64_t TotalUnits(int itemId);
    // Units asked for per item; false when a stack asks for fewer than 0 or the package lacks them.
    bool NeededUnits(const Data::ItemList& itemLst, std::vector<std::pair<int, int64_t>>& needed);
    // Removes that many units of the stack's item; false (with a warning) when the package did
    // not give them up.
    bool TakeUnits(const Data::ItemData& stack, int amount);
    std::shared_ptr<Data::ItemUseResult> UseDebris(Data::SelectedItem& selected);
    // Uniform from min to max, both included, from the installed source or the engine's range.
    int Draw(int min, int max);

    Data::IInventoryData& GetInventoryData() const;
    Data::ICharacterData& GetCharacterData();
    Data::IGlobalCfg& GetGlobalCfg();
    IRewardSystem& GetRewardSys();
    IDevelopSystem& GetDevelopSys();
    ILaySystem& GetLaySys();

    // The card of the first entry whose weight is at least r (r losing each weight passed).
    Data::CardDataPtr CardOfDraw(const cfg::summonRate::SummonRate& rate, int64_t r);
    ISummonSystem& GetSummonSys();

    Uti::CommonUti::RandomRange random_;
    ISummonSystem* _summonSystem = nullptr;
    std::set<std::string> _cardNoRepeatLst;
    std::vector<std::string> _lastGroup;
    mutable Data::IInventoryData* _inventoryData = nullptr;
    Data::ICharacterData* _characterData = nullptr;
    Data::IGlobalCfg* _globalCfg = nullptr;
    IRewardSystem* _rewardSystem = nullptr;
    IDevelopSystem* _developSystem = nullptr;
    ILaySystem* _laySystem = nullptr;
};

} // namespace Zarn::Manager
