// Hero development: the level-up table, the afford checks and payments, the tips, the upgrade
// button and the growth popup's material rules.
#pragma once

#include "api/IDevelopSystem.h"

namespace Zarn::Data {
class GrowthMaterial;
class ICharacterData;
class IGlobalCfg;
class IInventoryData;
} // namespace Zarn::Data

namespace Zarn::Manager {

class IGameSystem;
class IInventorySys;

class DevelopSystem final : public IDevelopSystem {
public:
    Data::RowList<cfg::cardLevelUp::CardLevelUp> CardLevelUpCfg() const override { return cardLevelUpCfg_; }
    void SetCardLevelUpCfg(Data::RowList<cfg::cardLevelUp::CardLevelUp> rows) override {
        cardLevelUpCfg_ = rows;
    }
    const cfg::cardLevelUp::CardLevelUp* GetLevelUpRow(const Data::CardData& cardData) override;
    int GetStoredLevelCap(const Data::CardData& cardData) override;
    bool JudgeAffordAndLevelUp(const Data::CardData& cardData) override;
    bool JudgeAffordAndStarUp(const Data::CardData& cardData) override;
    bool JudgeAffordAndEvolution(const Data::CardData& cardData) override;
    bool JudgeMatEnough() override;
    int GetMatNeedCount() override;
    std::string GetCannotAffordText(const cfg::cardLevelUp::CardLevelUp& leveUpData) override;
    void ShowCannotAffordTip(const cfg::cardLevelUp::CardLevelUp& leveUpData) override;
    std::string GetAttrChangeText(const Data::CardData& cardData) override;
    void ShowAttrChangeInfo(const Data::CardData& cardData) override;
    UpgradeStep OnClickUpgrade() override;
    std::vector<GrowthMatSlot> GetGrowthMatLst() override;
    bool IsGrowthItemUnlocked(int quality, int faction, int itemId) const override;
    bool ChooseGrowthMat(const GrowthMatSlot& slot) override;
    std::string GetSelectedCountText(int selectedCount) override;
    bool ConfirmGrowth() override;

protected:
    void OnInit() override;

private:
    // The row of the selected card; nullptr when there is none or it has no row.
    const cfg::cardLevelUp::CardLevelUp* SelectedRow();
    Data::GrowthMaterial& SelectedMat();

    Data::ICharacterData& GetCharacterData();
    Data::IGlobalCfg& GetGlobalCfg();
    Data::IInventoryData& GetInventoryData();
    IGameSystem& GetGameSys();
    IInventorySys& GetInventorySys();

    Data::RowList<cfg::cardLevelUp::CardLevelUp> cardLevelUpCfg_;
    Data::ItemList _selectedItemLSt; // the price of the last paid plain level-up
    Data::ICharacterData* _characterData = nullptr;
    Data::IGlobalCfg* _globalCfg = nullptr;
    Data::IInventoryData* _inventoryData = nullptr;
    IGameSystem* _gameSystem = nullptr;
    IInventorySys* _inventorySys = nullptr;
};

} // namespace Zarn::Manager
