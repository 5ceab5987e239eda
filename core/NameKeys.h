// Language keys of the display names of table rows: a hero or monster card, an item, an
// equipment piece and a chapter each have one, in the three languages of the language table. The content
// generator writes them (tools/contentgen), the validator requires them, the game shows them.
#pragma once

#include <string>

namespace Zarn::Data::NameKeys {

inline std::string Card(int cardId) {
    return "k_card_" + std::to_string(cardId);
}
inline std::string Item(int itemId) {
    return "k_itemname_" + std::to_string(itemId);
}
inline std::string Equip(int equipId) {
    return "k_equip_" + std::to_string(equipId);
}
// A chapter of the campaign (its number).
inline std::string Chapter(int chapter) {
    return "k_chapter_" + std::to_string(chapter);
}

} // namespace Zarn::Data::NameKeys
