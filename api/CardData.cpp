/*
 * Turns a card's stored state and its bound table row into names, a shown level and scaled
 * attributes. The row reaches the card through a constructor or BindCard, and the name and
 * attribute getters test for it on each call, so a card without one still answers. The scaled
 * values are returned to the caller and not stored in the card.
 */
#include "api/CardData.h"

#include "api/LocalName.h"
#include "api/Rounding.h"
#include "core/Consts.h"
#include "core/NameKeys.h"
#include "util/UtiGeneral.h"

namespace Zarn::Data {

namespace {

// The multiplier counts in ten-thousandths: base 200 with 12500 gives 250. Multiplying as floats
// keeps a large product from overflowing int.
int Scale(int base, int multiplier) {
    return RoundToEven(static_cast<float>(base) * static_cast<float>(multiplier) * 0.0001f);
}

} // namespace

CardData::CardData(const cfg::card::Card& card, std::map<int, int> charAttr)
    : CardData(card, std::move(charAttr), card.Quality(), 1, 0) {}

CardData::CardData(const cfg::card::Card& card, std::map<int, int> charAttr, int quality, int level, int star)
    : CardId(card.Id()), CharAttr(std::move(charAttr)), Quality(quality), Star(star), Level(level),
      card_(&card), initQuality_(card.Quality()) {}

void CardData::BindCard(const cfg::card::Card& card) {
    card_ = &card;
    initQuality_ = card.Quality();
}

std::string CardData::GetCharName() const {
    const auto* card = GetCard();
    return card != nullptr ? Uti::UtiGeneral::FirstCharToUpper(card->Res()) : std::string();
}

std::string CardData::GetDisplayName() const {
    const auto* card = GetCard();
    return card != nullptr ? LocalName(NameKeys::Card(card->Id()), card->Name()) : std::string();
}

std::string CardData::GetCharUiName() const {
    // Without a row the suffix comes back alone, so an empty result is no test for a missing row.
    return GetCharName() + std::string(Consts::CharaUiSuffix);
}

std::string CardData::GetCharLiHuiName() const {
    return GetCharName() + std::string(Consts::CharLiHuiSuffix);
}

int CardData::GetInitQuality() const {
    return card_ != nullptr ? card_->Quality() : initQuality_;
}

int CardData::GetLevel() const {
    // Initial quality 2, Quality 4 and Level 230 show level 30. If no row was ever bound, the
    // initial quality counts as 0.
    return Level - (Quality - GetInitQuality()) * 100;
}

int CardData::GetAtk(int baseAtk) const {
    return card_ != nullptr ? Scale(baseAtk, card_->Atk()) : 0;
}

int CardData::GetDef(int baseDef) const {
    return card_ != nullptr ? Scale(baseDef, card_->Def()) : 0;
}

int CardData::GetHp(int baseHp) const {
    return card_ != nullptr ? Scale(baseHp, card_->Hp()) : 0;
}

bool CardData::SameSavedFields(const CardData& other) const {
    return CardId == other.CardId && CharAttr == other.CharAttr && Quality == other.Quality &&
           Star == other.Star && Level == other.Level && IsOn == other.IsOn;
}

} // namespace Zarn::Data
