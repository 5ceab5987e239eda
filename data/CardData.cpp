#include "data/CardData.h"

#include "core/Consts.h"
#include "core/api/IInventoryData.h"
#include "core/api/ZarnBase.h"
#include "util/UtiGeneral.h"

namespace Zarn::Data {

CardData::CardData(const cfg::card::Card& card, std::map<int, int> charAttr)
    : CardData(card, std::move(charAttr), card.Quality(), 1, 0) {}

CardData::CardData(const cfg::card::Card& card, std::map<int, int> charAttr, int quality, int level, int star)
    : CardId(card.Id()), CharAttr(std::move(charAttr)), Quality(quality), Star(star), Level(level),
      card_(&card), initQuality_(card.Quality()) {}

const cfg::card::Card* CardData::GetCard() const {
    if (card_ == nullptr) {
        card_ = ZarnBase::Interface().GetModel<IInventoryData>().GetCardCfg(CardId);
    }
    return card_;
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
    if (const auto* card = GetCard()) {
        initQuality_ = card->Quality();
    }
    return initQuality_;
}

int CardData::GetLevel() const {
    return Level - (Quality - GetInitQuality()) * 100;
}

} // namespace Zarn::Data
