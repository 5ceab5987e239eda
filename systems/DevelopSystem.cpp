#include "systems/DevelopSystem.h"

#include "api/CardData.h"
#include "api/Events.h"
#include "api/ICharacterData.h"
#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/InitTrace.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "core/Consts.h"
#include "engine/Log.h"
#include "framework/Cached.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <array>
#include <string>

namespace Zarn::Manager {

using Data::CardData;
using Data::Consts;
using Uti::UtiGeneral;

void DevelopSystem::OnInit() {
    InitTrace::Note("DevelopSystem");
}

// ---- registry look-ups, once each ----

Data::ICharacterData& DevelopSystem::GetCharacterData() {
    return Framework::Cached(_characterData, *this);
}

Data::IGlobalCfg& DevelopSystem::GetGlobalCfg() {
    return Framework::Cached(_globalCfg, *this);
}

Data::IInventoryData& DevelopSystem::GetInventoryData() {
    return Framework::Cached(_inventoryData, *this);
}

IGameSystem& DevelopSystem::GetGameSys() {
    return Framework::Cached(_gameSystem, *this);
}

IInventorySys& DevelopSystem::GetInventorySys() {
    return Framework::Cached(_inventorySys, *this);
}

Data::GrowthMaterial& DevelopSystem::SelectedMat() {
    // Made with the global settings model and never replaced.
    return *GetGlobalCfg().SelectedMat();
}

// ---- rows and caps ----

const cfg::cardLevelUp::CardLevelUp* DevelopSystem::GetLevelUpRow(const CardData& cardData) {
    // Levels count from 1 and rows from 0, so level 1 reads row 0 and level 5 reads row 4. A level
    // below 1 or past the table gives nullptr, which callers must check.
    if (cardData.Level < 1 || static_cast<size_t>(cardData.Level) > cardLevelUpCfg_.size()) {
        Engine::Log::Warning("card " + std::to_string(cardData.CardId) + " at stored level " +
                             std::to_string(cardData.Level) + " has no level-up row (" +
                             std::to_string(cardLevelUpCfg_.size()) + " rows)");
        return nullptr;
    }
    return &cardLevelUpCfg_[static_cast<size_t>(cardData.Level) - 1];
}

int DevelopSystem::GetStoredLevelCap(const CardData& cardData) {
    // The cap follows the quality the card started with, not its present one, so evolving a card
    // does not raise it.
    return cardData.GetInitQuality() == 1 ? Consts::GreenMAXLv : Consts::CardMAXLv;
}

const cfg::cardLevelUp::CardLevelUp* DevelopSystem::SelectedRow() {
    const auto card = GetGlobalCfg().SelectedCard();
    return card ? GetLevelUpRow(*card) : nullptr;
}

// ---- checks and payments ----

bool DevelopSystem::JudgeAffordAndLevelUp(const CardData& cardData) {
    const auto* row = GetLevelUpRow(cardData);
    auto& inventory = GetInventoryData();
    if (row == nullptr || inventory.GetCardExp() < row->Exp() || inventory.GetCoinNum() < row->Gold()) {
        return false;
    }
    _selectedItemLSt = {inventory.GetItemData(Consts::ITEM_KJY_ID, row->Exp()),
                        inventory.GetItemData(Consts::ITEM_COIN_ID, row->Gold())};
    return GetInventorySys().UseItem(_selectedItemLSt);
}

// Recounts the selection against the selected card's row and stores the answer in the shared
// Enough flag. The count must equal the requirement exactly: for a need of 3, both 2 and 4 fail.
// Without a row, or with a row that asks for no cards, the flag keeps its earlier value.
bool DevelopSystem::JudgeMatEnough() {
    auto& mat = SelectedMat();
    const auto* row = SelectedRow();
    if (row == nullptr) {
        return mat.Enough;
    }
    const int count = mat.GetSelectedCount();
    if (row->Card1() > 0) {
        mat.Enough = count == row->Card1();
    }
    if (row->Card2() > 0) {
        mat.Enough = count == row->Card2();
    }
    return mat.Enough;
}

bool DevelopSystem::JudgeAffordAndStarUp(const CardData& /*cardData*/) {
    if (!JudgeMatEnough()) {
        return false;
    }
    // A growth that cannot pay in full takes nothing.
    auto& mat = SelectedMat();
    auto& rules = GetInventorySys();
    if (!rules.CanUseItem(mat.ItemMatLst) || !rules.CanUseCard(mat.CardMatLst) ||
        !rules.UseItem(mat.ItemMatLst)) {
        return false;
    }
    return rules.UseCard(mat.CardMatLst);
}

bool DevelopSystem::JudgeAffordAndEvolution(const CardData& /*cardData*/) {
    if (!JudgeMatEnough()) {
        return false;
    }
    return GetInventorySys().UseCard(SelectedMat().CardMatLst);
}

int DevelopSystem::GetMatNeedCount() {
    const auto* row = SelectedRow();
    if (row == nullptr) {
        return 0;
    }
    return row->Card1() > 0 ? row->Card1() : row->Card2() > 0 ? row->Card2() : 0;
}

// ---- tips ----

std::string DevelopSystem::GetCannotAffordText(const cfg::cardLevelUp::CardLevelUp& leveUpData) {
    auto& inventory = GetInventoryData();
    const auto& settings = GetGlobalCfg();
    std::string text;
    if (inventory.GetCoinNum() < leveUpData.Gold()) {
        text = settings.GetLangVal(Consts::KTipCoin);
    }
    if (inventory.GetCardExp() < leveUpData.Exp()) {
        // The separator is added only when the coin part is already there, so a single shortage
        // reads without a leading mark.
        text += (text.empty() ? "" : "、") + settings.GetLangVal(Consts::KTipExp);
    }
    return text + settings.GetLangVal(Consts::KTipNotEnough) + "!";
}

void DevelopSystem::ShowCannotAffordTip(const cfg::cardLevelUp::CardLevelUp& leveUpData) {
    GetGameSys().ShowTip(GetCannotAffordText(leveUpData), true);
}

std::string DevelopSystem::GetAttrChangeText(const CardData& cardData) {
    // The differences come from comparing the card with its upgraded counterpart, so this must run
    // before the card's own level changes. Without a counterpart the text is empty.
    const Data::CardDataPtr next = GetInventorySys().GetUpgradedCard(cardData);
    if (!next) {
        return {};
    }
    auto& rules = GetInventorySys();
    const struct {
        int attrId;
        int diff;
    } lines[] = {{Consts::HP_ID, rules.GetHp(*next) - rules.GetHp(cardData)},
                 {Consts::ATK_ID, rules.GetAtk(*next) - rules.GetAtk(cardData)},
                 {Consts::DEF_ID, rules.GetDef(*next) - rules.GetDef(cardData)}};
    std::string text;
    for (const auto& line : lines) {
        const std::string name = GetCharacterData().GetCharAttrName(line.attrId);
        // Only a gain needs its sign added here, since to_string already writes the minus of a
        // loss.
        const std::string shown = name + (line.diff > 0 ? "+" : "") + std::to_string(line.diff);
        if (!text.empty()) {
            text += "\n";
        }
        text += UtiGeneral::GetColorfulStr(line.diff > 0 ? "#75EC5F" : "#CE0000", shown);
    }
    return text;
}

void DevelopSystem::ShowAttrChangeInfo(const CardData& cardData) {
    GetGameSys().ShowTip(GetAttrChangeText(cardData), false);
}

// ---- the upgrade button ----

UpgradeStep DevelopSystem::OnClickUpgrade() {
    const Data::CardDataPtr card = GetGlobalCfg().SelectedCard();
    if (!card || card->Level >= GetStoredLevelCap(*card)) {
        return UpgradeStep::Nothing; // the button is hidden at the cap
    }
    const auto* row = GetLevelUpRow(*card);
    if (row == nullptr) {
        return UpgradeStep::Nothing;
    }
    // The row alone decides the kind of upgrade: a Card2 count means evolution, a Card1 count
    // means star-up, and neither means a plain level paid on the spot.
    if (row->Card2() > 0) {
        if (card->Quality < 2) {
            return UpgradeStep::Nothing;
        }
        // The flag must be set before the popup opens, because GetGrowthMatLst and ConfirmGrowth
        // read it to choose their rules.
        GetGlobalCfg().SetIsEvolution(true);
        return UpgradeStep::OpenEvolution;
    }
    if (row->Card1() > 0) {
        GetGlobalCfg().SetIsEvolution(false);
        return UpgradeStep::OpenStarUp;
    }
    if (!JudgeAffordAndLevelUp(*card)) {
        ShowCannotAffordTip(*row);
        return UpgradeStep::CannotAfford;
    }
    ShowAttrChangeInfo(*card); // while the card still has its old level
    // The card is changed in place and only after payment; from here on GetLevelUpRow finds the
    // next row for it.
    card->Level += 1;
    return UpgradeStep::LevelUp;
}

// ---- the growth popup ----

bool DevelopSystem::IsGrowthItemUnlocked(int quality, int faction, int itemId) const {
    // Quality 1 and below accept no growth item, quality 2 only the blue one. From quality 3 the
    // general purple item fits every hero, and the ids following it belong to factions 1 to 6: a
    // faction 3 hero accepts MAT_PURPLE_ID + 3 but not MAT_PURPLE_ID + 4.
    if (quality <= 1) {
        return false;
    }
    if (quality == 2) {
        return itemId == Consts::MAT_BLUE_ID;
    }
    if (itemId == Consts::MAT_PURPLE_ID) {
        return true;
    }
    return faction >= 1 && faction <= 6 && itemId == Consts::MAT_PURPLE_ID + faction;
}

std::vector<GrowthMatSlot> DevelopSystem::GetGrowthMatLst() {
    std::vector<GrowthMatSlot> out;
    const Data::CardDataPtr card = GetGlobalCfg().SelectedCard();
    if (!card) {
        return out;
    }
    auto& mat = SelectedMat();
    auto& inventory = GetInventoryData();
    // Compares pointers, so two cards with the same CardId are still told apart.
    const auto isChosen = [&mat](const Data::CardDataPtr& c) {
        return std::find(mat.CardMatLst.begin(), mat.CardMatLst.end(), c) != mat.CardMatLst.end();
    };
    // Evolution offers cards only, and every card with a different CardId is shown locked. The
    // hero itself is left out so that it cannot be its own material.
    if (GetGlobalCfg().IsEvolution()) {
        for (const auto& other : inventory.CardPackage()) {
            if (other && other != card) {
                GrowthMatSlot slot{GrowthMatSlot::Kind::Card,     nullptr,        0, other,
                                   other->CardId != card->CardId, isChosen(other)};
                out.push_back(std::move(slot));
            }
        }
        return out;
    }
    // A card without a row gets faction 0, which unlocks no faction item.
    const int faction = card->GetCard() != nullptr ? card->GetCard()->Factions() : 0;
    // Units already chosen of each growth item, taken from the item's stacks in package order.
    std::vector<std::pair<int, int>> chosenLeft;
    // The returned reference points into chosenLeft and may dangle once another entry is added, so
    // the loop below finishes with it before asking for the next item.
    const auto chosenOf = [&](int itemId) -> int& {
        for (auto& entry : chosenLeft) {
            if (entry.first == itemId) {
                return entry.second;
            }
        }
        return chosenLeft.emplace_back(itemId, -1).second; // -1: not looked at yet
    };
    for (const auto& stack : inventory.ItemInPkg()) {
        if (!stack || !Consts::GrowIdLst.contains(stack->ItemId)) {
            continue;
        }
        int& left = chosenOf(stack->ItemId);
        if (left < 0) {
            // The chosen stack shows once, before the item's first package stack.
            left = 0;
            if (Data::ItemDataPtr chosen = mat.GetContainItem(*stack)) {
                left = chosen->Number;
                out.push_back({GrowthMatSlot::Kind::Item, chosen, chosen->Number, nullptr, false, true});
            }
        }
        // Spreads the chosen units over the stacks so that each shows only what is still free.
        // With 5 chosen and stacks of 3 and 4, the first takes 3 and shows 0, the second takes 2
        // and shows 2. The inner max keeps a negative stack from increasing what is left.
        const int taken = std::min(left, std::max(stack->Number, 0));
        left -= taken;
        out.push_back({GrowthMatSlot::Kind::Item, stack, stack->Number - taken, nullptr,
                       !IsGrowthItemUnlocked(card->Quality, faction, stack->ItemId), false});
    }
    // For star-up a card must match the hero's quality, whatever its CardId.
    for (const auto& other : inventory.CardPackage()) {
        if (other && other != card) {
            out.push_back({GrowthMatSlot::Kind::Card, nullptr, 0, other, other->Quality != card->Quality,
                           isChosen(other)});
        }
    }
    return out;
}

bool DevelopSystem::ChooseGrowthMat(const GrowthMatSlot& slot) {
    // The slot may be a stale copy: whether it is chosen or locked is worked out again from the
    // choice itself, so one card or unit can never be chosen twice.
    const Data::CardDataPtr card = GetGlobalCfg().SelectedCard();
    if (!card) {
        return false;
    }
    auto& mat = SelectedMat();
    auto& inventory = GetInventoryData();
    if (slot.kind == GrowthMatSlot::Kind::Item) {
        if (!slot.item || !Consts::GrowIdLst.contains(slot.item->ItemId)) {
            return false;
        }
        const int itemId = slot.item->ItemId;
        const bool chosen =
            std::find(mat.ItemMatLst.begin(), mat.ItemMatLst.end(), slot.item) != mat.ItemMatLst.end();
        const int faction = card->GetCard() != nullptr ? card->GetCard()->Factions() : 0;
        if (!chosen && !IsGrowthItemUnlocked(card->Quality, faction, itemId)) {
            return false;
        }
        if (!chosen) {
            int64_t held = 0;
            for (const auto& stack : inventory.ItemInPkg()) {
                held += stack && stack->ItemId == itemId ? std::max(stack->Number, 0) : 0;
            }
            if (held <= mat.GetContainItemNum(*slot.item) || JudgeMatEnough()) {
                return false; // every unit is chosen already, or the price is met
            }
        }
        const Data::ItemDataPtr unit = inventory.GetItemData(itemId, 1);
        if (chosen) {
            mat.RemoveItemMat(*unit);
        } else {
            mat.AddItemMat(unit);
        }
        SendEvent<Event::RefreshQualityGrowthEvt>();
        return true;
    }
    if (!slot.card || slot.card == card) {
        return false;
    }
    if (mat.HasCardMat(slot.card)) {
        return mat.RemoveCardMat(slot.card);
    }
    const auto& package = inventory.CardPackage();
    const bool owned = std::find(package.begin(), package.end(), slot.card) != package.end();
    const bool fits = GetGlobalCfg().IsEvolution() ? slot.card->CardId == card->CardId
                                                   : slot.card->Quality == card->Quality;
    if (!owned || !fits || JudgeMatEnough()) {
        return false;
    }
    return mat.AddCardMat(slot.card);
}

std::string DevelopSystem::GetSelectedCountText(int selectedCount) {
    const bool enough = JudgeMatEnough();
    // Only the selected number is coloured. It comes from the caller, while the colour comes from
    // the shared selection, so the caller must pass the count of that same selection.
    return UtiGeneral::GetColorfulStr(enough ? "#00AD43" : "#CE0000", std::to_string(selectedCount)) + "/" +
           std::to_string(GetMatNeedCount());
}

bool DevelopSystem::ConfirmGrowth() {
    const Data::CardDataPtr card = GetGlobalCfg().SelectedCard();
    bool grown = false;
    if (card && GetGlobalCfg().IsEvolution()) {
        // The check also takes the payment, so the card changes only when the materials are gone.
        // Both paths raise the level by one, which moves the card on to the next row; evolution
        // also starts its stars again from 0.
        if (JudgeAffordAndEvolution(*card)) {
            card->Quality += 1;
            card->Star = 0;
            card->Level += 1;
            grown = true;
        }
    } else if (card && JudgeAffordAndStarUp(*card)) {
        card->Star += 1;
        card->Level += 1;
        grown = true;
    }
    if (!grown) {
        GetGameSys().ShowTip(GetGlobalCfg().GetLangVal(Consts::KTipInsufficientMat), true);
    }
    SendEvent<Event::RefreshHeroInfoEvt>();
    return grown;
}

} // namespace Zarn::Manager
