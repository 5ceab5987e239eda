#include "systems/InventorySys.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/ICharacterData.h"
#include "api/IDevelopSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/ILaySystem.h"
#include "api/IRewardSystem.h"
#include "api/ISummonSystem.h"
#include "api/InitTrace.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "core/Consts.h"
#include "engine/Log.h"
#include "framework/Cached.h"
#include "util/CommonUti.h"
#include "util/MyLog.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <limits>

namespace Zarn::Manager {

using Data::CardData;
using Data::CardDataPtr;
using Data::CardList;
using Data::Consts;
using Uti::CommonUti;

// Fetches no model or system: the getters below do that at first use, so this step does not depend
// on the others being ready.
void InventorySys::OnInit() {
    InitTrace::Note("InventorySys");
}

Data::IInventoryData& InventorySys::GetInventoryData() const {
    return Framework::Cached(_inventoryData, *this);
}

Data::ICharacterData& InventorySys::GetCharacterData() {
    return Framework::Cached(_characterData, *this);
}

Data::IGlobalCfg& InventorySys::GetGlobalCfg() {
    return Framework::Cached(_globalCfg, *this);
}

IRewardSystem& InventorySys::GetRewardSys() {
    return Framework::Cached(_rewardSystem, *this);
}

IDevelopSystem& InventorySys::GetDevelopSys() {
    return Framework::Cached(_developSystem, *this);
}

ISummonSystem& InventorySys::GetSummonSys() {
    return Framework::Cached(_summonSystem, *this);
}

ILaySystem& InventorySys::GetLaySys() {
    return Framework::Cached(_laySystem, *this);
}

// ---- items ----

void InventorySys::AddItemToPkg(Data::ItemDataPtr itemData) {
    CommonUti::AddItemData(GetInventoryData().ItemInPkg(), std::move(itemData));
}

// Unlike the removal below, this hands the caller's own stack pointers on, so a caller that still
// needs its stacks unchanged passes copies, as UseSelectedItem does.
void InventorySys::AddItemToPkg(const Data::ItemList& itemDataLst) {
    CommonUti::AddItemDataLst(GetInventoryData().ItemInPkg(), itemDataLst);
}

void InventorySys::RemoveItemInPkg(const Data::ItemData& itemData) {
    CommonUti::RemoveItemData(GetInventoryData().ItemInPkg(), itemData);
}

// Removes stack by stack, skipping null entries. The copied pointers also keep each stack alive
// while the package may be dropping it.
void InventorySys::RemoveItemInPkg(const Data::ItemList& itemDataLst) {
    const Data::ItemList removing = itemDataLst; // the list may be the package itself
    for (const auto& stack : removing) {
        if (stack) {
            RemoveItemInPkg(*stack);
        }
    }
}

bool InventorySys::NeededUnits(const Data::ItemList& itemLst, std::vector<std::pair<int, int64_t>>& needed) {
    needed.clear();
    for (const auto& stack : itemLst) {
        if (!stack) {
            continue;
        }
        if (stack->Number < 0) {
            return false;
        }
        auto it = std::find_if(needed.begin(), needed.end(),
                               [&](const auto& n) { return n.first == stack->ItemId; });
        if (it == needed.end()) {
            needed.emplace_back(stack->ItemId, stack->Number);
        } else {
            it->second += stack->Number;
        }
    }
    return std::all_of(needed.begin(), needed.end(),
                       [this](const auto& n) { return TotalUnits(n.first) >= n.second; });
}

bool InventorySys::CanUseItem(const Data::ItemList& itemLst) {
    std::vector<std::pair<int, int64_t>> needed;
    return NeededUnits(itemLst, needed);
}

bool InventorySys::UseItem(const Data::ItemList& itemLst) {
    std::vector<std::pair<int, int64_t>> needed;
    if (!NeededUnits(itemLst, needed)) {
        return false;
    }
    auto& package = GetInventoryData().ItemInPkg();
    // Kept to put the package back if the units did not leave it.
    const Data::ItemList before = package;
    std::vector<int> numbers;
    numbers.reserve(before.size());
    std::vector<int64_t> held;
    for (const auto& stack : before) {
        numbers.push_back(stack ? stack->Number : 0);
    }
    for (const auto& need : needed) {
        const int itemId = need.first;
        const int64_t units = need.second;
        held.push_back(TotalUnits(itemId));
        int64_t left = units;
        for (const auto& stack : package) {
            if (left == 0) {
                break;
            }
            if (stack && stack->ItemId == itemId && stack->Number > 0) {
                const int take = static_cast<int>(std::min<int64_t>(left, stack->Number));
                stack->Number -= take;
                left -= take;
            }
        }
        std::erase_if(package, [itemId](const Data::ItemDataPtr& s) {
            return s && s->ItemId == itemId && s->Number <= 0;
        });
    }
    for (size_t i = 0; i < needed.size(); ++i) {
        if (TotalUnits(needed[i].first) != held[i] - needed[i].second) {
            Engine::Log::Warning("UseItem: " + std::to_string(needed[i].second) + " units of item " +
                                 std::to_string(needed[i].first) + " did not leave the bag; nothing is paid");
            for (size_t k = 0; k < before.size(); ++k) {
                if (before[k]) {
                    before[k]->Number = numbers[k];
                }
            }
            package = before;
            return false;
        }
    }
    return true;
}

// Sums over every stack of the item, as the package can hold several, and in 64 bits so that large
// stacks together do not overflow an int.
int64_t InventorySys::TotalUnits(int itemId) {
    int64_t units = 0;
    for (const auto& stack : GetInventoryData().ItemInPkg()) {
        if (stack && stack->ItemId == itemId) {
            units += stack->Number;
        }
    }
    return units;
}

// ---- cards ----

int InventorySys::GetMaxLevel(const CardData& cardData) const {
    int level = cardData.GetLevel();
    // Rounds up to the next multiple of ten, and a level already on a multiple stays: 37 gives 37
    // / 10 * 10 + 10 = 40, while 40 gives 40.
    if (level % 10 != 0) {
        level = level / 10 * 10 + 10;
    }
    return level > 100 ? 10 : level;
}

// The three attribute getters below share this lookup. Each of them turns a missing row into 0, so
// the warning is what tells a missing row from a real zero.
const cfg::cardBaseAttr::CardBaseAttr* InventorySys::BaseRow(const CardData& card) {
    const auto* row = GetInventoryData().GetCardBaseAttr(card.Quality, card.Level);
    if (row == nullptr) {
        Engine::Log::Warning("card " + std::to_string(card.CardId) + " (" + card.GetCharName() +
                             ") of quality " + std::to_string(card.Quality) + ", level " +
                             std::to_string(card.Level) +
                             " has no base-attribute row: its attack, defence and hit points are 0");
    }
    return row;
}

// The row holds the base value for the quality and level; the card's own GetAtk turns it into this
// card's attack. GetDef and GetHp work the same way.
int InventorySys::GetAtk(const CardData& card) {
    const auto* row = BaseRow(card);
    return row != nullptr ? card.GetAtk(row->Atk()) : 0;
}

int InventorySys::GetDef(const CardData& card) {
    const auto* row = BaseRow(card);
    return row != nullptr ? card.GetDef(row->Def()) : 0;
}

int InventorySys::GetHp(const CardData& card) {
    const auto* row = BaseRow(card);
    return row != nullptr ? card.GetHp(row->Hp()) : 0;
}

// Keeps the first card of each character name in the model's sorted order, so the sort decides
// which duplicate survives. The name set is a member and must be cleared first, or names from the
// previous call would be left out.
CardList InventorySys::GetNoRepeatCardLst() {
    _cardNoRepeatLst.clear();
    CardList out;
    for (const auto& card : GetInventoryData().GetSortedCardInPkg()) {
        if (card && _cardNoRepeatLst.insert(card->GetCharName()).second) {
            out.push_back(card);
        }
    }
    return out;
}

// A null card is still appended and becomes an empty place in the group, so readers of the group
// must expect null entries.
void InventorySys::AddCardToFormation(CardDataPtr cardData) {
    if (cardData) {
        cardData->IsOn = true;
    }
    GetInventoryData().CardGroup().push_back(std::move(cardData));
}

bool InventorySys::CheckLstEqual(const std::vector<std::string>& lst1, const std::vector<std::string>& lst2) {
    return lst1 == lst2;
}

// Resolves the names to cards and stores the group by position: the list {A, "", B} keeps B in the
// third place as long as no card answers to the empty name.
void InventorySys::SetCardGroup(const std::vector<std::string>& nameLst, bool checkChange) {
    auto& inventory = GetInventoryData();
    CardList group;
    group.reserve(nameLst.size());
    for (const std::string& name : nameLst) {
        CardDataPtr card = inventory.GetCardDataByName(name);
        if (card) {
            card->IsOn = true;
        }
        group.push_back(std::move(card)); // an empty place, or an unknown name, stays empty
    }
    inventory.SetCardGroup(std::move(group));
    // The group has already been stored at this point, so the card pointers are resolved anew on
    // every call; unchanged names skip just the refresh, the remembering and the log.
    if (CheckLstEqual(_lastGroup, nameLst)) {
        return;
    }
    // Comes after the model has the new group, so the refresh does not run against the old one.
    // With checkChange false the names are still remembered below, and a later call with the same
    // names returns early without a refresh even if it asks for one.
    if (checkChange) {
        GetLaySys().RefreshBattleRoad();
    }
    // A copy: a caller that changes its list later must not change what was last set.
    _lastGroup = nameLst;
    Uti::MyLog::Log(">>卡组改变...");
}

// Builds a separate card object on each call, with the row's own quality, level 1 and star 0. It
// is not added to the package; that is up to the caller.
CardDataPtr InventorySys::GetCardDataById(int id) {
    const auto* row = GetInventoryData().GetCardById(id);
    if (row == nullptr) {
        Engine::Log::Warning("GetCardDataById: no card row has the id " + std::to_string(id));
        return nullptr;
    }
    return std::make_shared<CardData>(*row, GetCharacterData().GetAttrDict(), row->Quality(), 1, 0);
}

// Builds the card as it would be one level higher and leaves the given card untouched, so it can
// serve as a preview. Null means there is no further level-up row or the card has no config row.
CardDataPtr InventorySys::GetUpgradedCard(const CardData& cardData) {
    const auto rows = GetDevelopSys().CardLevelUpCfg();
    if (cardData.Level < 1 || static_cast<size_t>(cardData.Level) > rows.size() ||
        cardData.GetCard() == nullptr) {
        Engine::Log::Warning("GetUpgradedCard: card " + std::to_string(cardData.CardId) + " at level " +
                             std::to_string(cardData.Level) + " has no level-up row (or no card row)");
        return nullptr;
    }
    // Row 0 belongs to level 1, hence the minus one: a card at level 10 reads rows[9] and comes
    // out at level 11. A positive Card2 in that row adds one quality, a positive Card1 adds one
    // star.
    const auto& step = rows[static_cast<size_t>(cardData.Level) - 1];
    const int quality = cardData.Quality + (step.Card2() > 0 ? 1 : 0);
    const int star = cardData.Star + (step.Card1() > 0 ? 1 : 0);
    return std::make_shared<CardData>(*cardData.GetCard(), cardData.CharAttr, quality, cardData.Level + 1,
                                      star);
}

// ---- summon draws ----

CardDataPtr InventorySys::CardOfDraw(const cfg::summonRate::SummonRate& rate, int64_t r) {
    const auto& weights = rate.Weighted();
    for (size_t i = 0; i < weights.size(); ++i) {
        if (r <= weights[i]) {
            return GetCardDataById(rate.Cardid()[i]); // the rate row has a card id per weight
        }
        r -= weights[i];
    }
    Engine::Log::Warning("summon rate row " + std::to_string(rate.Id()) + ": the draw took no entry");
    return nullptr;
}

// Returns null when no rate is selected, when the draw takes no entry, or when the drawn id has no
// card row.
CardDataPtr InventorySys::SummonHero() {
    const auto* rate = GetSummonSys().GetSelectedRate();
    if (rate == nullptr) {
        return nullptr;
    }
    int sum = 0;
    for (int w : rate->Weighted()) {
        sum += w; // fits: the summon system checked the sum
    }
    // Starts at 1 so that the first entry does not get one value more than its weight.
    return CardOfDraw(*rate, Draw(1, sum));
}

CardList InventorySys::SummonTenHero() {
    constexpr int kDraws = 10;
    CardList cards;
    const auto* rate = GetSummonSys().GetSelectedRate();
    if (rate == nullptr) {
        return cards;
    }
    int sum = 0;
    for (int w : rate->Weighted()) {
        sum += w;
    }
    std::vector<int> values;
    // An installed source is asked once per draw; without one, all ten values come from a single
    // call to the shared generator.
    if (random_) {
        for (int i = 0; i < kDraws; ++i) {
            values.push_back(random_(0, sum));
        }
    } else {
        values = Uti::UtiGeneral::GetRepeatableRandomNumList(0, sum + 1, kDraws);
    }
    cards.reserve(values.size());
    for (int r : values) {
        // A draw that yields no card is left out, so the list can hold fewer than ten cards and
        // never holds null.
        if (CardDataPtr card = CardOfDraw(*rate, r)) {
            cards.push_back(std::move(card));
        }
    }
    return cards;
}

bool InventorySys::CanUseCard(const CardList& cardLst) {
    const auto& package = GetInventoryData().CardPackage();
    for (size_t i = 0; i < cardLst.size(); ++i) {
        const auto& card = cardLst[i];
        if (!card || std::find(package.begin(), package.end(), card) == package.end() ||
            std::find(cardLst.begin() + static_cast<std::ptrdiff_t>(i) + 1, cardLst.end(), card) !=
                cardLst.end()) {
            return false;
        }
    }
    return true;
}

bool InventorySys::UseCard(const CardList& cardLst) {
    if (!CanUseCard(cardLst)) {
        return false;
    }
    const CardList using_ = cardLst; // the list may be the package itself
    auto& inventory = GetInventoryData();
    auto& package = inventory.CardPackage();
    for (const auto& card : using_) {
        // A consumed hero fights no more: its place is emptied and its pieces come off.
        for (auto& place : inventory.CardGroup()) {
            if (place == card) {
                place = nullptr;
            }
        }
        card->IsOn = false;
        RemoveEquipHolder(GetAllEquipment(*card));
        package.erase(std::find(package.begin(), package.end(), card));
    }
    return true;
}

// ---- equipment ----

Data::EquipList InventorySys::GetAllEquipment(const CardData& cardData) const {
    Data::EquipList out;
    for (const auto& piece : GetInventoryData().EquipHasHolder()) {
        // The holder is matched by address, so the caller must pass the very object that wears the
        // pieces; a copy of the card finds nothing.
        if (piece && piece->Holder.get() == &cardData) {
            out.push_back(piece);
        }
    }
    return out;
}

void InventorySys::AddEquipToPkg(Data::EquipDataPtr equipData) {
    Data::EquipDataExpand::AddEquipData(GetInventoryData().EquipInPkg(), std::move(equipData));
}

// Moves a worn piece back to the package. A piece that is not in the worn list is left alone, so a
// repeated call does not add it to the package twice.
void InventorySys::RemoveEquipHolder(const Data::EquipDataPtr& equipData) {
    auto& worn = GetInventoryData().EquipHasHolder();
    auto it = std::find(worn.begin(), worn.end(), equipData);
    if (it == worn.end()) {
        return;
    }
    // The argument may be a reference to the list element itself, which the erase invalidates, so
    // everything from here on uses this copy.
    Data::EquipDataPtr piece = *it; // keeps it alive past the erase
    piece->Holder = nullptr;
    worn.erase(it);
    AddEquipToPkg(std::move(piece));
}

void InventorySys::RemoveEquipHolder(const Data::EquipList& equipLst) {
    const Data::EquipList removing = equipLst; // the list may be the worn list itself
    for (const auto& piece : removing) {
        RemoveEquipHolder(piece);
    }
}

// ---- using an item from the bag ----

bool InventorySys::TakeUnits(const Data::ItemData& stack, int amount) {
    const int64_t before = TotalUnits(stack.ItemId);
    // The removal request is a copy, so setting its number does not overwrite the count of the
    // caller's stack.
    Data::ItemData taken(stack);
    taken.Number = amount;
    RemoveItemInPkg(taken);
    if (TotalUnits(stack.ItemId) == before) {
        Engine::Log::Warning("UseSelectedItem: " + std::to_string(amount) + " units of item " +
                             std::to_string(stack.ItemId) +
                             " could not be taken from the bag; nothing is given");
        return false;
    }
    return true;
}

int InventorySys::Draw(int min, int max) {
    return random_ ? random_(min, max) : Uti::UtiGeneral::RandomIntuitiveInt(min, max);
}

// Units of debris needed for one hero, set by the quality of the first hero in the item's list: 2
// and 3 each have a config entry. Returns 0 for no exchange, which also covers a missing config
// row or a negative value.
int InventorySys::GetDebrisCost(const Data::ItemData& debris) {
    const std::optional<CardList> heroes = GetRewardSys().GetDebrisItem(debris);
    if (!heroes || heroes->empty() || !heroes->front()) {
        return 0;
    }
    const int quality = heroes->front()->Quality;
    if (quality != 2 && quality != 3) {
        return 0;
    }
    const auto* row = GetGlobalCfg().GetTbCfg(quality == 2 ? Consts::CFG_BLUE_ID : Consts::CFG_PURPLE_ID);
    const int cost = row != nullptr ? Uti::UtiGeneral::StringToInt(row->Config()) : 0;
    return std::max(cost, 0);
}

std::shared_ptr<Data::ItemUseResult> InventorySys::UseDebris(Data::SelectedItem& selected) {
    const Data::ItemDataPtr& debris = selected.GetItemData();
    const int cost = GetDebrisCost(*debris);
    const int amount = selected.AmountUsed;
    // Only whole exchanges: a part of one would be lost.
    if (cost <= 0 || amount <= 0 || amount % cost != 0 || amount > debris->Number) {
        return nullptr;
    }
    const std::optional<CardList> heroes = GetRewardSys().GetDebrisItem(*debris);
    // The units are taken last in this chain, so debris without heroes costs the player nothing.
    if (!heroes || heroes->empty() || !TakeUnits(*debris, amount)) {
        return nullptr;
    }
    CardList cards;
    const int last = static_cast<int>(heroes->size()) - 1;
    for (int i = 0; i < amount / cost; ++i) {
        // Each exchange draws on its own, so the same hero can come up more than once; a single
        // candidate uses no random number.
        const CardDataPtr& pick = (*heroes)[static_cast<size_t>(last == 0 ? 0 : Draw(0, last))];
        // A new card is built for each exchange. Pushing the candidate itself would put one shared
        // object into the package twice when it is drawn twice.
        if (CardDataPtr card = GetCardDataById(pick->CardId)) {
            cards.push_back(std::move(card));
        }
    }
    // The insert must come before the cards are moved into the result. Package and result then
    // point to the same card objects.
    auto& package = GetInventoryData().CardPackage();
    package.insert(package.end(), cards.begin(), cards.end());
    auto result =
        std::make_shared<Data::ItemUseResult>(Data::ItemList{}, std::move(cards), Data::EquipList{});
    GetGlobalCfg().SetItemUseRes(result);
    return result;
}

// Null means nothing was used. Type 4 goes to the debris exchange and type 3 is opened here as a
// box, with every unit used giving the full contents once.
std::shared_ptr<Data::ItemUseResult> InventorySys::UseSelectedItem(Data::SelectedItem& selected) {
    const Data::ItemDataPtr& box = selected.GetItemData();
    if (box && selected.GetItemType() == 4) {
        return UseDebris(selected);
    }
    if (!box || selected.GetItemType() != 3) {
        return nullptr; // random bags are not opened; other types have no use
    }
    // The amount mode keeps the choice between 1 and the stack's units.
    const int amount = std::clamp(selected.AmountUsed, 1, std::max(1, box->Number));
    std::optional<Data::ItemList> contents = GetRewardSys().GetBagItem(*box);
    // Contents are looked up before any unit is taken, so a box with no reward row stays in the
    // bag.
    if (!contents || !TakeUnits(*box, amount)) {
        return nullptr;
    }
    for (const auto& stack : *contents) {
        // Multiplied in 64 bits and capped at the largest int: a stack of 5 from 3 boxes becomes
        // 15, and a product beyond the range does not wrap to a negative count.
        const int64_t units = int64_t{stack->Number} * amount;
        stack->Number = units > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                : static_cast<int>(units);
    }
    // Copies the list of pointers, so the result shares the scaled stacks; the scaling above has
    // to be finished first or be visible through both.
    auto result = std::make_shared<Data::ItemUseResult>(*contents, CardList{}, Data::EquipList{});
    GetGlobalCfg().SetItemUseRes(result);
    // The package gets copies: stacking may change the stacks it is given, and the reward popup
    // shows what the box gave.
    Data::ItemList copies;
    copies.reserve(contents->size());
    for (const auto& stack : *contents) {
        copies.push_back(std::make_shared<Data::ItemData>(*stack));
    }
    AddItemToPkg(copies);
    return result;
}

} // namespace Zarn::Manager
