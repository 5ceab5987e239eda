/*
 * Builds a card record from its table row and derives asset names and the level within the current
 * quality.
 */
#include "data/CardData.h"

#include "core/Consts.h"
#include "util/UtiGeneral.h"

namespace Zarn::Data {

CardData::CardData(const cfg::card::Card& card, std::map<int, int> charAttr)
    : CardData(card, std::move(charAttr), card.Quality(), 1, 0) {}

CardData::CardData(const cfg::card::Card& card, std::map<int, int> charAttr, int quality, int level, int star)
    : CardId(card.Id()), CharAttr(std::move(charAttr)), Quality(quality), Star(star), Level(level),
      card_(&card), initQuality_(card.Quality()) {}

// Only the row's address is kept, so the row must outlive its use here; the initial quality is
// copied in the same step so that both match.
void CardData::BindCard(const cfg::card::Card& card) {
    card_ = &card;
    initQuality_ = card.Quality();
}

std::string CardData::GetCharName() const {
    const auto* card = GetCard();
    return card != nullptr ? Uti::UtiGeneral::FirstCharToUpper(card->Res()) : std::string();
}

std::string CardData::GetCharUiName() const {
    return GetCharName() + std::string(Consts::CharaUiSuffix);
}

std::string CardData::GetCharLiHuiName() const {
    return GetCharName() + std::string(Consts::CharLiHuiSuffix);
}

int CardData::GetInitQuality() const {
    return initQuality_;
}

// Each quality step above the initial one takes 100 off the stored level: initial quality 1,
// Quality 3 and Level 250 give 50.
int CardData::GetLevel() const {
    return Level - (Quality - GetInitQuality()) * 100;
}

} // namespace Zarn::Data
