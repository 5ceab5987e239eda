#include "data/InventoryData.h"

#include "api/CardData.h"
#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/InitTrace.h"
#include "api/ItemData.h"
#include "api/SaveRanges.h"
#include "core/Consts.h"
#include "engine/Log.h"
#include "util/MyLog.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace Zarn::Data {

InventoryData::InventoryData() = default;
InventoryData::~InventoryData() = default;

void InventoryData::OnInit() {
    InitTrace::Note("InventoryData");
}

DataStorage& InventoryData::Storage() const {
    return GetUtility<DataStorage>();
}

// ---- items ----

const cfg::item::Item* InventoryData::GetItemById(int id) const {
    for (const auto& row : itemCfg_) {
        if (row.Id() == id) {
            return &row;
        }
    }
    return nullptr;
}

// The result is never null: an id without a table row still gives a stack with that id and number,
// only without a bound row. Callers that read the row must allow for that.
ItemDataPtr InventoryData::GetItemData(int id, int num) const {
    if (const auto* row = GetItemById(id)) {
        return std::make_shared<ItemData>(*row, num);
    }
    Engine::Log::Warning("GetItemData: no item row has the id " + std::to_string(id) +
                         "; the stack has no row");
    auto stack = std::make_shared<ItemData>();
    stack->ItemId = id;
    stack->Number = num;
    return stack;
}

// Returns the live stack, not a copy, so changing its Number changes the package. With two stacks
// of one id, only the first is found.
ItemDataPtr InventoryData::GetItemDataInPkg(int id) const {
    for (const auto& stack : itemInPkg_) {
        if (stack && stack->ItemId == id) {
            return stack;
        }
    }
    return nullptr;
}

// Counts the first matching stack and does not add up duplicates: stacks of 5 and 3 with the same
// id give 5. A missing stack counts as 0.
int InventoryData::GetItemCount(int itemId) const {
    const ItemDataPtr stack = GetItemDataInPkg(itemId);
    return stack ? stack->Number : 0;
}

int InventoryData::GetCoinNum() const {
    return GetItemCount(Consts::ITEM_COIN_ID);
}

int InventoryData::GetDiamondNum() const {
    return GetItemCount(Consts::ITEM_DIA_ID);
}

int InventoryData::GetCardExp() const {
    return GetItemCount(Consts::ITEM_KJY_ID);
}

int InventoryData::GetLikability() const {
    return GetItemCount(Consts::ITEM_HG_ID);
}

int InventoryData::GetTicketNor() const {
    return GetItemCount(Consts::ITEM_CKJ1_ID);
}

int InventoryData::GetTicketRace() const {
    return GetItemCount(Consts::ITEM_CKJ2_ID);
}

int InventoryData::GetTicketLimit() const {
    return GetItemCount(Consts::ITEM_CKJ3_ID);
}

int InventoryData::GetTicketSp() const {
    return GetItemCount(Consts::ITEM_CKJ4_ID);
}

// With 37 cards and a size of 100 this gives "<color=#00AD43>37</color>/100", rich text in which
// only the count is coloured.
std::string InventoryData::GetPkgLimitStr() const {
    return "<color=#00AD43>" + std::to_string(cardPackage_.size()) + "</color>/" + std::to_string(pkgSize_);
}

// ---- cards ----

CardList& InventoryData::GetSortedCardInPkg() {
    // Sorts the package itself, so card positions change for everyone. Saved positions stay right
    // because they are worked out afresh at each save. Higher quality comes first, then higher
    // level: quality 5 level 3 stands before quality 4 level 80. Cards equal in both have no fixed
    // order.
    std::sort(cardPackage_.begin(), cardPackage_.end(), [](const CardDataPtr& x, const CardDataPtr& y) {
        if (!x || !y) {
            return x && !y; // an empty entry (never made by the game) sorts last
        }
        if (x->Quality != y->Quality) {
            return x->Quality > y->Quality;
        }
        return x->Level > y->Level;
    });
    return cardPackage_;
}

CardDataPtr InventoryData::GetPkgCardByCharName(std::string_view charName) const {
    for (const auto& card : cardPackage_) {
        if (card && card->GetCharName() == charName) {
            return card;
        }
    }
    return nullptr;
}

CardDataPtr InventoryData::GetCardDataByName(std::string_view cardName) const {
    if (cardName.empty()) {
        return nullptr;
    }
    // Only the searched name is lowered; the row's Res is compared as it is, so a Res with
    // capitals does not match.
    const std::string lower = Uti::UtiGeneral::ToLower(cardName);
    for (const auto& card : cardPackage_) {
        if (card && card->GetCard() != nullptr && card->GetCard()->Res() == lower) {
            return card;
        }
    }
    return nullptr;
}

int InventoryData::GetCardGroupCount() const {
    // Empty places are not counted: a group of five entries with two empty ones gives 3.
    return static_cast<int>(std::count_if(cardGroup_.begin(), cardGroup_.end(),
                                          [](const CardDataPtr& c) { return c != nullptr; }));
}

const cfg::card::Card* InventoryData::GetCardById(int id) const {
    for (const auto& row : cardCfg_) {
        if (row.Id() == id) {
            return &row;
        }
    }
    // A miss is logged here, unlike in GetItemById, so using this to probe for ids fills the log.
    Uti::MyLog::Log("wrong card id :" + std::to_string(id));
    return nullptr;
}

namespace {
uint64_t BaseAttrKey(int quality, int level) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(quality)) << 32) | static_cast<uint32_t>(level);
}
} // namespace

void InventoryData::SetCardBaseAttrCfg(RowList<cfg::cardBaseAttr::CardBaseAttr> rows) {
    cardBaseAttrCfg_ = rows;
    cardBaseAttrIndex_.clear();
    cardBaseAttrIndex_.reserve(rows.size());
    for (const auto& row : rows) {
        cardBaseAttrIndex_.try_emplace(BaseAttrKey(row.Quality(), row.Level()), &row); // the first wins
    }
}

const cfg::cardBaseAttr::CardBaseAttr* InventoryData::GetCardBaseAttr(int quality, int level) const {
    const auto it = cardBaseAttrIndex_.find(BaseAttrKey(quality, level));
    return it != cardBaseAttrIndex_.end() ? it->second : nullptr;
}

// The result points at the table's own rows and is usable only as long as those rows live. The
// table keeps its order.
std::vector<const cfg::cardBaseAttr::CardBaseAttr*> InventoryData::SortCardBaseAttr() const {
    std::vector<const cfg::cardBaseAttr::CardBaseAttr*> rows;
    rows.reserve(cardBaseAttrCfg_.size());
    for (const auto& row : cardBaseAttrCfg_) {
        rows.push_back(&row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto* x, const auto* y) {
        return x->Quality() != y->Quality() ? x->Quality() < y->Quality() : x->Level() < y->Level();
    });
    return rows;
}

// ---- saving ----

int InventoryData::PositionInPackage(const CardData* card) const {
    if (card == nullptr) {
        return -1;
    }
    // Compares object addresses rather than CardId, so two cards of the same kind are told apart.
    // A copy of a card is not found.
    for (size_t i = 0; i < cardPackage_.size(); ++i) {
        if (cardPackage_[i].get() == card) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Keeps one entry for each group place: a group of package card 4, an empty place and package card
// 0 gives {4, -1, 0}.
std::vector<int> InventoryData::CardGroupIdxLst() const {
    std::vector<int> positions;
    positions.reserve(cardGroup_.size());
    for (const auto& card : cardGroup_) {
        positions.push_back(PositionInPackage(card.get()));
    }
    return positions;
}

// Entry i belongs to piece i of equipHasHolder_, so the two lists must be saved from the same
// state.
std::vector<int> InventoryData::EquipHolderLst() const {
    std::vector<int> positions;
    positions.reserve(equipHasHolder_.size());
    for (const auto& piece : equipHasHolder_) {
        positions.push_back(piece ? PositionInPackage(piece->Holder.get()) : -1);
    }
    return positions;
}

void InventoryData::InitData() {
    LoadData();
}

void InventoryData::LoadData() {
    DataStorage& storage = Storage();
    auto batch = storage.BeginSave("inventory"); // keys written because they are missing

    if (!storage.HasKey(Consts::KItem)) {
        storage.Save(Consts::KItem, itemInPkg_);
    } else if (auto items = storage.Load<ItemList>(Consts::KItem, [this](ItemList& stacks) {
                   for (const auto& stack : stacks) {
                       if (const auto* row = GetItemById(stack->ItemId)) {
                           stack->BindItem(*row);
                       } else {
                           Engine::Log::Warning("saved item " + std::to_string(stack->ItemId) +
                                                " has no row in the item table; it is kept as it is");
                       }
                   }
                   return SaveRange::Stacks(stacks); // by the rows' stack limits
               })) {
        itemInPkg_ = std::move(*items);
    }

    if (!storage.HasKey(Consts::KCardPackage)) {
        storage.Save(Consts::KCardPackage, cardPackage_);
    } else if (auto cards = storage.Load<CardList>(Consts::KCardPackage, &SaveRange::Cards)) {
        cardPackage_ = std::move(*cards);
        for (const auto& card : cardPackage_) {
            if (const auto* row = GetCardById(card->CardId)) {
                card->BindCard(*row);
            } else {
                Engine::Log::Warning("saved card " + std::to_string(card->CardId) +
                                     " has no row in the card table; it is kept as it is");
            }
        }
    }

    if (!storage.HasKey(Consts::KCardGroupIdxLst)) {
        storage.Save(Consts::KCardGroupIdxLst, CardGroupIdxLst());
    } else if (auto positions = storage.Load<std::vector<int>>(Consts::KCardGroupIdxLst)) {
        cardGroup_.clear();
        for (int pos : *positions) {
            // An empty place or a card that left the package is skipped: the group closes up.
            if (pos >= 0 && static_cast<size_t>(pos) < cardPackage_.size()) {
                cardPackage_[static_cast<size_t>(pos)]->IsOn = true;
                cardGroup_.push_back(cardPackage_[static_cast<size_t>(pos)]);
            }
        }
    }

    if (!storage.HasKey(Consts::KEquip)) {
        storage.Save(Consts::KEquip, equipInPkg_);
    } else if (auto pieces = storage.Load<EquipList>(Consts::KEquip, &SaveRange::Pieces)) {
        equipInPkg_ = std::move(*pieces);
    }

    if (!storage.HasKey(Consts::KEquipHasHolder)) {
        storage.Save(Consts::KEquipHasHolder, equipHasHolder_);
    } else if (auto pieces = storage.Load<EquipList>(Consts::KEquipHasHolder, &SaveRange::WornPieces)) {
        equipHasHolder_ = std::move(*pieces);
    }

    std::vector<int> holders;
    if (!storage.HasKey(Consts::KEquipHolderLst)) {
        holders = EquipHolderLst();
        storage.Save(Consts::KEquipHolderLst, holders);
    } else if (auto positions = storage.Load<std::vector<int>>(Consts::KEquipHolderLst)) {
        holders = std::move(*positions);
    } else {
        holders = EquipHolderLst(); // unreadable: the holders the pieces have now
    }
    // A worn piece gets its holder by position; one whose holder is gone goes back to the package.
    EquipList worn;
    for (size_t i = 0; i < equipHasHolder_.size(); ++i) {
        EquipDataPtr& piece = equipHasHolder_[i];
        const int pos = i < holders.size() ? holders[i] : -1;
        if (pos >= 0 && static_cast<size_t>(pos) < cardPackage_.size()) {
            piece->Holder = cardPackage_[static_cast<size_t>(pos)];
            worn.push_back(std::move(piece));
        } else {
            piece->Holder = nullptr;
            EquipDataExpand::AddEquipData(equipInPkg_, std::move(piece));
        }
    }
    equipHasHolder_ = std::move(worn);

    batch.Commit();
    loaded_ = true;
}

void InventoryData::SaveData() {
    if (!loaded_) {
        return;
    }
    DataStorage& storage = Storage();
    auto batch = storage.BeginSave("inventory");
    storage.Save(Consts::KItem, itemInPkg_);
    storage.Save(Consts::KCardGroupIdxLst, CardGroupIdxLst());
    storage.Save(Consts::KCardPackage, cardPackage_);
    storage.Save(Consts::KEquip, equipInPkg_);
    storage.Save(Consts::KEquipHasHolder, equipHasHolder_);
    storage.Save(Consts::KEquipHolderLst, EquipHolderLst());
    batch.Commit();
}

} // namespace Zarn::Data
