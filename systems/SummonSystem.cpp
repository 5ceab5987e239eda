#include "systems/SummonSystem.h"

#include "api/CardData.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/InitTrace.h"
#include "api/ItemData.h"
#include "core/Consts.h"
#include "engine/Log.h"
#include "framework/Cached.h"
#include "util/CommonUti.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <limits>
#include <string>

namespace Zarn::Manager {

using cfg::summon::CostInfo;

namespace {

constexpr int kTicketType = 2; // item type of summon tickets
constexpr int kPointType = 1;  // item type of currencies (the point count)

// Red marks a price the player cannot meet, white one that is covered. The parameter ends in an
// underscore because short is a keyword.
std::string PriceText(int price, bool short_) {
    return "<color=" + std::string(short_ ? "#CE0000" : "#FFFFFF") + ">" + std::to_string(price) + "</color>";
}

} // namespace

void SummonSystem::OnInit() {
    InitTrace::Note("SummonSystem");
}

Data::IInventoryData& SummonSystem::GetInventoryData() {
    return Framework::Cached(_inventoryData, *this);
}

IInventorySys& SummonSystem::GetInventorySys() {
    return Framework::Cached(_inventorySys, *this);
}

// Scans in table order, so the first row wins if an id repeats. The pointer refers to the table's
// own row and is null for an unknown id.
const cfg::summon::Summon* SummonSystem::GetSummon(int id) const {
    for (const auto& row : summonCfg_) {
        if (row.Id() == id) {
            return &row;
        }
    }
    return nullptr;
}

const cfg::summonRate::SummonRate* SummonSystem::GetSummonRateById(int id) const {
    for (const auto& row : summonRateCfg_) {
        if (row.Id() == id) {
            return &row;
        }
    }
    return nullptr;
}

const std::vector<const cfg::summon::Summon*>& SummonSystem::GetAvailableSummonLst() {
    _heroPool.clear();
    for (int id : Data::Consts::SUMMON_POOL_IDS) {
        if (const auto* row = GetSummon(id)) {
            _heroPool.push_back(row);
        }
    }
    return _heroPool;
}

const cfg::summon::Summon* SummonSystem::GetSelectedSummon() {
    const int n = static_cast<int>(_heroPool.size());
    const int k = _pageIndex.Value();
    // The empty list has to leave before the modulo, which would divide by zero, and a negative
    // index before the cast to size_t. With three pools, index 3 selects position 0 and index 4
    // position 1.
    if (n == 0 || k < 0) {
        return nullptr;
    }
    // Counted round the list: position n is the first pool again, never one past the end.
    return _heroPool[static_cast<size_t>(k % n)];
}

const cfg::summonRate::SummonRate* SummonSystem::GetSelectedRate() {
    const auto* pool = GetSelectedSummon();
    if (pool == nullptr) {
        Engine::Log::Warning("summon: no pool is selected (the pool list is empty)");
        return nullptr;
    }
    const auto* rate = GetSummonRateById(pool->Poolid());
    if (rate == nullptr) {
        Engine::Log::Warning("summon pool " + std::to_string(pool->Id()) + " names rate row " +
                             std::to_string(pool->Poolid()) + ", which the rate table lacks");
        return nullptr;
    }
    // Summed in 64 bits so that several large weights cannot overflow before the limits below are
    // tested. Each weight needs a card id at the same position; surplus card ids are accepted.
    int64_t sum = 0;
    for (int w : rate->Weighted()) {
        sum += w;
    }
    // The ten-draw draws from 0 to the sum: the sum plus one must fit.
    if (sum < 1 || sum >= std::numeric_limits<int>::max() ||
        rate->Cardid().size() < rate->Weighted().size()) {
        Engine::Log::Warning("summon rate row " + std::to_string(rate->Id()) +
                             " cannot be drawn from (weights sum to " + std::to_string(sum) + ", " +
                             std::to_string(rate->Cardid().size()) + " card ids for " +
                             std::to_string(rate->Weighted().size()) + " weights)");
        return nullptr;
    }
    return rate;
}

// ---- paying ----

int SummonSystem::Held(int itemId) {
    return GetInventoryData().GetItemCount(itemId);
}

const CostInfo* SummonSystem::AffordableEntry(const std::vector<CostInfo>& price) {
    if (price.size() == 2) {
        if (Held(price[1].Id()) >= price[1].Num()) {
            return &price[1];
        }
        if (Held(price[0].Id()) >= price[0].Num()) {
            return &price[0];
        }
    } else if (price.size() == 1 && Held(price[0].Id()) >= price[0].Num()) {
        return &price[0];
    }
    return nullptr;
}

bool SummonSystem::Pay(const CostInfo& entry) {
    return GetInventorySys().UseItem(Data::ItemList{GetInventoryData().GetItemData(entry.Id(), entry.Num())});
}

bool SummonSystem::JudgeAffordAndPay(const std::vector<CostInfo>& price) {
    const CostInfo* paid = AffordableEntry(price);
    // A pool that cannot be drawn from takes nothing: the draw after the payment would give nothing.
    if (paid == nullptr || GetSelectedRate() == nullptr) {
        return false;
    }
    return Pay(*paid);
}

Data::CardList SummonSystem::PayAndDraw(SummonDraw draw) {
    const bool ten = draw == SummonDraw::Ten;
    const auto* pool = GetSelectedSummon();
    const CostInfo* price = pool != nullptr ? AffordableEntry(ten ? pool->Cost10() : pool->Cost1()) : nullptr;
    if (price == nullptr || GetSelectedRate() == nullptr) {
        return {};
    }
    // Drawn before paying: a card row the rate row names but the card table lacks costs nothing.
    auto& rules = GetInventorySys();
    Data::CardList cards = ten ? rules.SummonTenHero() : Data::CardList{rules.SummonHero()};
    const size_t wanted = ten ? 10 : 1;
    if (cards.size() != wanted || std::find(cards.begin(), cards.end(), nullptr) != cards.end()) {
        Engine::Log::Warning("summon pool " + std::to_string(pool->Id()) + " gave " +
                             std::to_string(cards.size()) + " of " + std::to_string(wanted) +
                             " cards; nothing is paid");
        return {};
    }
    if (!Pay(*price)) {
        return {};
    }
    if (ten) {
        Uti::CommonUti::MaxEleToLast(cards);
    }
    auto& package = GetInventoryData().CardPackage();
    package.insert(package.end(), cards.begin(), cards.end());
    return cards;
}

bool SummonSystem::JudgeAffordAndPayOne() {
    const auto* pool = GetSelectedSummon();
    // With no pool selected the answer is the same false as for a price that cannot be met.
    return pool != nullptr && JudgeAffordAndPay(pool->Cost1());
}

bool SummonSystem::JudgeAffordAndPayTen() {
    const auto* pool = GetSelectedSummon();
    return pool != nullptr && JudgeAffordAndPay(pool->Cost10());
}

// ---- the price display ----

SummonPriceView SummonSystem::GetPriceDisplay() {
    // Each return before shown is set hands back this default view, so callers must look at shown
    // before using the rest.
    SummonPriceView view;
    const auto* pool = _heroPool.empty() ? nullptr : GetSelectedSummon();
    if (pool == nullptr) {
        return view;
    }
    auto& inventory = GetInventoryData();
    const auto icon = [&inventory](int itemId) {
        const auto* row = inventory.GetItemById(itemId);
        return row != nullptr ? row->Icon() : std::string();
    };
    // An unknown item reports type 0, which matches neither constant. A pool with two prices then
    // stays unshown, and a pool with one price shows it without a held count.
    const auto type = [&inventory](int itemId) {
        const auto* row = inventory.GetItemById(itemId);
        return row != nullptr ? row->Type() : 0;
    };
    const auto& p1 = pool->Cost1();
    const auto& p10 = pool->Cost10();
    if (p1.size() == 2) {
        // Entry 1 is the ticket and entry 0 the alternative, the same order in which payment tries
        // them.
        const int t = p1[1].Id();
        const int d = p1[0].Id();
        // Both ten-draw entries are read below, so a shorter list must leave here. Only their
        // counts are used: icons and held amounts come from the one-draw ids, so both lists must
        // name the same items in the same order.
        if (p10.size() != 2) {
            Engine::Log::Warning("summon pool " + std::to_string(pool->Id()) +
                                 " has two one-draw prices but not two ten-draw prices");
            return view;
        }
        if (type(t) != kTicketType) {
            return view;
        }
        view.shown = true;
        view.ticketIcon = icon(t);
        view.ticketCount = std::to_string(Held(t));
        // Too few tickets for a single draw puts both labels on entry 0; the ten-draw ticket price
        // is not looked at.
        if (Held(t) < p1[1].Num()) {
            view.oneIcon = view.tenIcon = icon(d);
            view.oneText = PriceText(p1[0].Num(), Held(d) < p1[0].Num());
            view.tenText = PriceText(p10[0].Num(), Held(d) < p10[0].Num());
            return view;
        }
        // One draw is covered by tickets from here on, so its text is white. Ten draws are judged
        // separately: at 1 and 10 tickets with 4 held, the single draw shows the ticket and the
        // ten-draw shows entry 0's price.
        view.oneIcon = icon(t);
        view.oneText = PriceText(p1[1].Num(), false);
        if (Held(t) >= p10[1].Num()) {
            view.tenIcon = icon(t);
            view.tenText = PriceText(p10[1].Num(), false);
        } else {
            view.tenIcon = icon(d);
            view.tenText = PriceText(p10[0].Num(), Held(d) < p10[0].Num());
        }
        return view;
    }
    if (p1.size() == 1) {
        if (p10.empty()) {
            Engine::Log::Warning("summon pool " + std::to_string(pool->Id()) + " has no ten-draw price");
            return view;
        }
        const int i = p1[0].Id();
        view.shown = true;
        // The held amount goes to the counter that matches the item's type: points pass through
        // DisplayNum, tickets are printed as a plain number.
        if (type(i) == kPointType) {
            view.pointIcon = icon(i);
            view.pointCount = Uti::UtiGeneral::DisplayNum(static_cast<float>(Held(i)));
        } else if (type(i) == kTicketType) {
            view.ticketIcon = icon(i);
            view.ticketCount = std::to_string(Held(i));
        }
        view.oneIcon = view.tenIcon = icon(i);
        view.oneText = PriceText(p1[0].Num(), Held(i) < p1[0].Num());
        view.tenText = PriceText(p10[0].Num(), Held(i) < p10[0].Num());
    }
    return view;
}

} // namespace Zarn::Manager
