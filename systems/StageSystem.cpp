/*
 * Answers stage questions from the shared stage, inventory, character and reward models, and pays
 * out a won stage. Monster wave rows become five-slot card lists through one conversion that the
 * wave getters share. Paying a win reads the current stage's reward row, has the reward system
 * roll it, stacks copies into the player's package and keeps the roll as the last record. The idle
 * getters share one row lookup derived from the current stage id and fall back to empty results
 * when the row is missing.
 */
#include "systems/StageSystem.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/IAccountSystem.h"
#include "api/ICharacterData.h"
#include "api/IInventoryData.h"
#include "api/IRewardData.h"
#include "api/IRewardSystem.h"
#include "api/IStageData.h"
#include "api/InitTrace.h"
#include "api/ItemData.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

namespace Zarn::Manager {

void StageSystem::OnInit() {
    InitTrace::Note("StageSystem");
}

// The package may hold null entries; they count as nobody, and only cards with IsOn set add to the
// total.
int StageSystem::GetNumberOfParticipants() {
    int count = 0;
    for (const auto& card : GetModel<Data::IInventoryData>().CardPackage()) {
        if (card && card->IsOn) {
            ++count;
        }
    }
    return count;
}

Engine::Vec2 StageSystem::GetStageUIPos(int id) {
    const auto* stage = GetModel<Data::IStageData>().GetStageInfo(id);
    // An unknown id gives a default Vec2 instead of an error, so the caller cannot tell a missing
    // stage from one placed at that position.
    return stage != nullptr ? Engine::Vec2{stage->Position().X(), stage->Position().Y()} : Engine::Vec2{};
}

Data::StageList StageSystem::GetUnlockedStageLst() {
    auto& stageData = GetModel<Data::IStageData>();
    const Data::StageList& all = GetCurStageLst();
    // CurStageNum is clamped from both sides. In a chapter of 12 stages, -1 unlocks 0, 5 unlocks
    // the first 5 and 20 unlocks all 12. The max with 0 must come before the cast, since a
    // negative int turned into size_t would be huge and unlock the whole list.
    const size_t n = std::min(all.size(), static_cast<size_t>(std::max(stageData.CurStageNum(), 0)));
    return Data::StageList(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
}

const Data::StageList& StageSystem::GetCurStageLst() {
    auto& stageData = GetModel<Data::IStageData>();
    return stageData.GetStageLst(stageData.CurChapter());
}

Data::CardList StageSystem::MonsterWaveToCardData(const cfg::monsterwave::MonsterWave* wave) {
    // Sized up front so that a skipped slot stays null at its own index; the cards after it do not
    // move up.
    Data::CardList cards(5);
    if (wave == nullptr) {
        return cards;
    }
    const int slots[5][3] = {
        {wave->Monsterid1(), wave->Monsterquality1(), wave->Monsterlevel1()},
        {wave->Monsterid2(), wave->Monsterquality2(), wave->Monsterlevel2()},
        {wave->Monsterid3(), wave->Monsterquality3(), wave->Monsterlevel3()},
        {wave->Monsterid4(), wave->Monsterquality4(), wave->Monsterlevel4()},
        {wave->Monsterid5(), wave->Monsterquality5(), wave->Monsterlevel5()},
    };
    auto& inventory = GetModel<Data::IInventoryData>();
    auto& character = GetModel<Data::ICharacterData>();
    for (size_t i = 0; i < 5; ++i) {
        const auto [id, quality, level] = slots[i];
        if (id < 1000) {
            continue;
        }
        if (const auto* row = inventory.GetCardById(id)) {
            cards[i] = std::make_shared<Data::CardData>(*row, character.GetAttrDict(), quality, level, 0);
        } else {
            // The other constructor needs a row, so here the id, attributes, quality and level are
            // set field by field.
            auto card = std::make_shared<Data::CardData>();
            card->CardId = id;
            card->CharAttr = character.GetAttrDict();
            card->Quality = quality;
            card->Level = level;
            cards[i] = std::move(card);
        }
    }
    return cards;
}

Data::CardList StageSystem::GetCurMonsterWave() {
    // Any number other than 2 or 3, such as 0 or 4, falls back to the first wave.
    switch (GetModel<Data::IStageData>().CurWaveNum()) {
    case 2:
        return GetCurMonsterWave2();
    case 3:
        return GetCurMonsterWave3();
    default:
        return GetCurMonsterWave1();
    }
}

Data::CardList StageSystem::GetCurMonsterWave1() {
    return MonsterWaveToCardData(GetModel<Data::IStageData>().GetCurMonsterWave1());
}

Data::CardList StageSystem::GetCurMonsterWave2() {
    return MonsterWaveToCardData(GetModel<Data::IStageData>().GetCurMonsterWave2());
}

Data::CardList StageSystem::GetCurMonsterWave3() {
    return MonsterWaveToCardData(GetModel<Data::IStageData>().GetCurMonsterWave3());
}

Data::CardList StageSystem::GetLayMonsterWave() {
    // The second wave is used whatever CurWaveNum says.
    return GetCurMonsterWave2();
}

// Nothing here remembers that a stage was already paid: each call adds the experience and rolls
// again, so call it once per win.
void StageSystem::GetTrophy() {
    const auto* stage = GetModel<Data::IStageData>().GetCurStageInfo();
    const auto* reward =
        stage != nullptr ? GetModel<Data::IRewardData>().GetRewardById(stage->Rewardid()) : nullptr;
    if (reward == nullptr) {
        Engine::Log::Warning("GetTrophy: the current stage has no reward row; the win pays nothing");
        // An empty record replaces the previous one; otherwise the loot of an earlier win would
        // still be reported.
        lastReward_ = Data::StageReward();
        return;
    }
    GetSystem<IAccountSystem>().AddExp(reward->Exp());
    Data::StageReward rolled = GetSystem<IRewardSystem>().GetStageReward(*reward);
    // The inventory gets copies: stacking changes the stacks it is given, and the win screen shows
    // what was rolled.
    Data::ItemList items;
    for (const auto& stack : rolled.RewardItemLst) {
        items.push_back(std::make_shared<Data::ItemData>(*stack));
    }
    Data::EquipList equips;
    for (const auto& piece : rolled.RewardEquipLst) {
        equips.push_back(std::make_shared<Data::EquipData>(*piece));
    }
    auto& inventory = GetModel<Data::IInventoryData>();
    Uti::CommonUti::AddItemDataLst(inventory.ItemInPkg(), items);
    Data::EquipDataExpand::AddEquipData(inventory.EquipInPkg(), equips);
    // The rolled lists are moved only now, after both copy loops have read them.
    lastReward_ =
        Data::StageReward(reward->Exp(), std::move(rolled.RewardItemLst), std::move(rolled.RewardEquipLst));
}

// ---- idle rewards ----

namespace {
constexpr int kLayRewardIdOffset = 10000; // the idle reward row of stage N is N + 10000
} // namespace

const cfg::layreward::LayReward* StageSystem::GetCurLayReward() {
    const int stageId = GetModel<Data::IStageData>().CurStageId().Value();
    // Added in 64 bits, because a stage id near the int maximum plus 10000 would overflow an int.
    // Stage 12 gives row 10012; a sum beyond the int range skips the lookup and takes the
    // missing-row path.
    const int64_t id = int64_t{stageId} + kLayRewardIdOffset;
    const auto* row = id <= std::numeric_limits<int>::max()
                          ? GetModel<Data::IRewardData>().GetLayReward(static_cast<int>(id))
                          : nullptr;
    if (row == nullptr) {
        Engine::Log::Warning("stage " + std::to_string(stageId) + " has no idle reward row (id " +
                             std::to_string(id) + "); idle time earns nothing there");
    }
    return row;
}

std::array<int, 3> StageSystem::GetRewardsPerMinute() {
    const auto* row = GetCurLayReward();
    if (row == nullptr) {
        return {0, 0, 0};
    }
    // Callers read these by position, so the order Countexp, Exp, Gold must stay.
    return {row->Countexp(), row->Exp(), row->Gold()};
}

Data::LayRewardData StageSystem::GetAllPossibleReward() {
    const auto* row = GetCurLayReward();
    return row != nullptr ? GetSystem<IRewardSystem>().GetAllPossibleLayReward(*row) : Data::LayRewardData();
}

Data::LayRewardData StageSystem::GetLayReward() {
    const auto* row = GetCurLayReward();
    return row != nullptr ? GetSystem<IRewardSystem>().GetLayRewardData(*row) : Data::LayRewardData();
}

} // namespace Zarn::Manager
