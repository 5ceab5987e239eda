// Hero development. Level-up, star-up and quality growth arrive with the development issue.
#pragma once

#include "api/IDevelopSystem.h"

namespace Zarn::Manager {

class DevelopSystem final : public IDevelopSystem {
public:
    Data::RowList<cfg::cardLevelUp::CardLevelUp> CardLevelUpCfg() const override { return cardLevelUpCfg_; }
    void SetCardLevelUpCfg(Data::RowList<cfg::cardLevelUp::CardLevelUp> rows) override {
        cardLevelUpCfg_ = rows;
    }

protected:
    void OnInit() override;

private:
    Data::RowList<cfg::cardLevelUp::CardLevelUp> cardLevelUpCfg_;
};

} // namespace Zarn::Manager
