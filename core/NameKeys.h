// Language keys of the display names (and the descriptions) of table rows: a hero or monster card, an
// item, an equipment piece, an attribute and a chapter each have one, in the three languages of the
// language table. The content generator writes them (tools/contentgen), the validator requires them,
// the game shows them.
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
// The description of an item and of an equipment piece.
inline std::string ItemDesc(int itemId) {
    return "k_itemdesc_" + std::to_string(itemId);
}
inline std::string EquipDesc(int equipId) {
    return "k_equipdesc_" + std::to_string(equipId);
}
// An attribute of heroes and equipment (attack, hit points, ...): the equipment popups and the growth
// tips name it.
inline std::string Attribute(int attributeId) {
    return "k_attr_" + std::to_string(attributeId);
}
// An equipment position (1 helmet .. 5 weapon) and a career (1..5), as the equipment popups name them.
inline std::string Position(int position) {
    return "k_equippos_" + std::to_string(position);
}
inline std::string Career(int career) {
    return "k_career_" + std::to_string(career);
}
// A chapter of the campaign (its number).
inline std::string Chapter(int chapter) {
    return "k_chapter_" + std::to_string(chapter);
}

} // namespace Zarn::Data::NameKeys
