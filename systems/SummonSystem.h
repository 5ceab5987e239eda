// Summoning: the pools offered, the selected pool, payment, and the price display.
#pragma once

#include "api/ISummonSystem.h"
#include "config/Rows.h"

namespace Zarn::Data {
class IInventoryData;
}

namespace Zarn::Manager {

class IInventorySys;

class SummonSystem final : public ISummonSystem {
public:
    Framework::BindableProperty<int>& PageIndex() override { return _pageIndex; }
    Data::RowList<cfg::summon::Summon> SummonCfg() const override { return summonCfg_; }
    void SetSummonCfg(Data::RowList<cfg::summon::Summon> rows) override { summonCfg_ = rows; }
    const cfg::summon::Summon* GetSummon(int id) const override;
    const std::vector<const cfg::summon::Summon*>& GetAvailableSummonLst() override;
    const std::vector<const cfg::summon::Summon*>& GetHeroPool() const override { return _heroPool; }
    const cfg::summon::Summon* GetSelectedSummon() override;
    bool JudgeAffordAndPayOne() override;
    bool JudgeAffordAndPayTen() override;
    Data::RowList<cfg::summonRate::SummonRate> SummonRateCfg() const override { return summonRateCfg_; }
    void SetSummonRateCfg(Data::RowList<cfg::summonRate::SummonRate> rows) override { summonRateCfg_ = rows; }
    const cfg::summonRate::SummonRate* GetSummonRateById(int id) const override;
    const cfg::summonRate::SummonRate* GetSelectedRate() override;
    SummonPriceView GetPriceDisplay() override;
    Data::CardList PayAndDraw(SummonDraw draw) override;

protected:
    void OnInit() override;

private:
    // The entry of the price list the player would pay (see JudgeAffordAndPayOne), or nullptr.
    const cfg::summon::CostInfo* AffordableEntry(const std::vector<cfg::summon::CostInfo>& price);
    // Takes the entry's units out of the package; false when they did not leave it.
    bool Pay(const cfg::summon::CostInfo& entry);
    // Pays one of the price list's entries (see JudgeAffordAndPayOne).
    bool JudgeAffordAndPay(const std::vector<cfg::summon::CostInfo>& price);
    int Held(int itemId);

    Data::IInventoryData& GetInventoryData();
    IInventorySys& GetInventorySys();

    // Positions count from 0, so the starting value 1 selects the second of three pools.
    Framework::BindableProperty<int> _pageIndex{1};
    Data::RowList<cfg::summon::Summon> summonCfg_;
    Data::RowList<cfg::summonRate::SummonRate> summonRateCfg_;
    // Pointers to rows of summonCfg_, not owned; they hold only while those rows stay in place.
    std::vector<const cfg::summon::Summon*> _heroPool;
    // Both pointers are filled on first use by the getters above and are not owned.
    Data::IInventoryData* _inventoryData = nullptr;
    IInventorySys* _inventorySys = nullptr;
};

} // namespace Zarn::Manager
