// Records of rewards: what a won stage paid (StageReward), a reward box with its draw count and
// chance (BoxRate), and the idle rewards banked between claims (LayRewardData, saved).
#pragma once

#include "api/Forward.h"
#include "util/CommonUti.h"

namespace Zarn::Data {

struct StageReward {
    int Exp = 0;
    ItemList RewardItemLst;
    EquipList RewardEquipLst;

    StageReward() = default;
    StageReward(int exp, ItemList itemLst, EquipList equipLst)
        : Exp(exp), RewardItemLst(std::move(itemLst)), RewardEquipLst(std::move(equipLst)) {}
};

class BoxRate {
public:
    int ID = 0;   // a RewardBox id
    int Num = 0;  // how many times the box is drawn
    int Rate = 0; // chance in ten-thousandths that it pays out (10000 always, 0 never)

    BoxRate(int id, int num, int rate) : ID(id), Num(num), Rate(rate) {}

    // A roll: false without drawing when Rate is 0; else r from 0 to 10000 and Rate >= r.
    bool TryGet(const Uti::CommonUti::RandomRange& random = {}) const;
    // Whether the box can pay out at all (no roll): Rate != 0.
    bool DoGet() const { return Rate != 0; }
};

struct LayRewardData {
    ItemList RewardItemLst;
    EquipList RewardEquipLst;

    LayRewardData() = default;
    LayRewardData(ItemList itemLst, EquipList equipLst)
        : RewardItemLst(std::move(itemLst)), RewardEquipLst(std::move(equipLst)) {}
    void Clear() {
        RewardItemLst.clear();
        RewardEquipLst.clear();
    }
};

struct LayRewardDataExpand {
    // Adds added's item stacks to target by the item stacking rule, then appends added's equipment
    // entries as they are (not merged). Returns target.
    static LayRewardData& AddRewardData(LayRewardData& target, const LayRewardData& added);
};

} // namespace Zarn::Data
