// One hero or enemy card: which card, its quality, level and star, its attribute copy and whether
// it stands in the card group; the card multipliers of the attribute formula.
#pragma once

#include "api/Forward.h"
#include "config/Rows.h"

#include <map>
#include <string>

namespace Zarn::Data {

class CardData {
public:
    int CardId = 0;
    std::map<int, int> CharAttr; // attribute id -> value
    int Quality = 0;
    int Star = 0;
    int Level = 0;     // the stored level (the shown one is GetLevel)
    bool IsOn = false; // stands in the card group

    // Empty, as read back from the save store.
    CardData() = default;
    // Quality from the row, star 0, level 1. The row must outlive the card (rows live with the
    // tables for the whole run).
    CardData(const cfg::card::Card& card, std::map<int, int> charAttr);
    CardData(const cfg::card::Card& card, std::map<int, int> charAttr, int quality, int level, int star = 0);

    // The card's row; nullptr until one is bound. A card read back from the save store gets its
    // row from the model that loads it (BindCard), which owns the rows.
    const cfg::card::Card* GetCard() const { return card_; }
    // Binds the row of CardId (the row must outlive the card) and takes its initial quality.
    void BindCard(const cfg::card::Card& card);
    // The row's res with its first character in upper case: the hero name of actors, skill data
    // and pooled objects. "" without a row.
    std::string GetCharName() const;
    std::string GetCharUiName() const;
    // The card's name in the player's language (the row's name without a language text); "" without
    // a row.
    std::string GetDisplayName() const;
    std::string GetCharLiHuiName() const;
    // The level shown to the player: Level - (Quality - initial quality) x 100.
    int GetLevel() const;
    // The row's quality (0 without a row).
    int GetInitQuality() const;

    // The card multipliers: round(float(base) x float(row atk) x 0.0001), halves to even, in
    // single precision; 0 without a row.
    int GetAtk(int baseAtk) const;
    int GetDef(int baseDef) const;
    int GetHp(int baseHp) const;

    // The saved fields (CardId, CharAttr, Quality, Star, Level, IsOn) are equal; the row is not
    // compared.
    bool SameSavedFields(const CardData& other) const;

private:
    const cfg::card::Card* card_ = nullptr;
    int initQuality_ = 0;
};

} // namespace Zarn::Data
