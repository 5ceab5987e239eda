// Equipment: the equipment table, the display texts of a piece, what worn pieces add to a card,
// and the moves of the equipment popups (wear from the package, take from another hero, take off)
// with the candidate list of the selection popup.
#pragma once

#include "api/Forward.h"
#include "api/RowList.h"
#include "framework/Roles.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Zarn::Manager {

// One bar of the selection popup, in the order the popup shows them.
struct EquipSelectEntry {
    enum class Kind {
        Shown,   // the piece being replaced: shown with its holder, no button
        Replace, // worn by another hero: the replace button takes it
        Wear,    // in the package: the equip button wears one piece of the stack
    };
    Kind kind = Kind::Wear;
    Data::EquipDataPtr equip;
};

class IEquipmentSystem : public Framework::ISystem {
public:
    virtual Data::RowList<cfg::equip::Equip> EquipCfg() const = 0;
    virtual void SetEquipCfg(Data::RowList<cfg::equip::Equip> rows) = 0;
    // The first equipment row with that id, or nullptr.
    virtual const cfg::equip::Equip* GetEquipById(int id) const = 0;
    // One attribute line of the piece: attrIndex 2, 3 or 4 picks that pair, anything else the
    // first; "" when the pair's id is 0 or less (or the piece has no row); else the attribute's
    // name, "：" and the stored value as a short number (also for values in ten-thousandths).
    virtual std::string GetAttrString(const Data::EquipData& equipData, int attrIndex = 1) = 0;
    // A fresh attribute dictionary (every attribute id at 0) plus the four pairs of every piece
    // the card wears. Stack counts, levels and experience of pieces do not count.
    virtual std::map<int, int> GetAllAttr(const Data::CardData& card) = 0;
    // The equipment share of the card's attack: v + v x p rounded halves to even (single
    // precision), v and p the worn totals of attack (101) and its percentage (120) read as
    // attribute values. Defence (102, 121) and hit points (103, 122) alike.
    virtual int GetEquipAtk(const Data::CardData& card) = 0;
    virtual int GetEquipDef(const Data::CardData& card) = 0;
    virtual int GetEquipHp(const Data::CardData& card) = 0;

    // The piece's position (helmet ... weapon) and career names in the player's language (the
    // English of Consts::EquStr and Consts::CareerStr where the language table has none); "" for a
    // value outside 1..5 or a piece without a row.
    virtual std::string GetPositionStr(const Data::EquipData& equipData) = 0;
    virtual std::string GetCareerStr(const Data::EquipData& equipData) = 0;
    // The piece the hero wears at that position (1..5), or nullptr: what the hero info panel shows
    // in slot position - 1.
    virtual Data::EquipDataPtr GetWornEquip(const Data::CardData& hero, int position) = 0;
    // The bars of the selection popup for the hero's slot `type` (a position): the piece being
    // replaced first (when oldEquip is set), then every worn piece of that position and of the
    // hero's career (oldEquip left out), then every such stack of the package, each in list order.
    virtual std::vector<EquipSelectEntry> GetEquipSelectLst(int type, const Data::CardData& hero,
                                                            const Data::EquipDataPtr& oldEquip) = 0;
    // Equip: the hero wears one piece of the package stack. A piece the hero wears at the same
    // position goes back to the package first (and may merge into that very stack). false, and
    // nothing changes, when the stack is not in the package. Sends RefreshHeroInfoEvt.
    virtual bool WearEquip(const Data::CardDataPtr& hero, const Data::EquipDataPtr& equip) = 0;
    // Replace: the hero takes a piece another hero wears; when oldEquip is set its holder gets
    // oldEquip in exchange (the two swap). false, and nothing changes, when the piece is not worn.
    // Sends RefreshHeroInfoEvt.
    virtual bool ReplaceEquip(const Data::CardDataPtr& hero, const Data::EquipDataPtr& equip,
                              const Data::EquipDataPtr& oldEquip) = 0;
    // Remove: a worn piece leaves its holder for the package (merging into an equal stack). false
    // for a piece that is not worn. Sends RefreshHeroInfoEvt.
    virtual bool TakeOffEquip(const Data::EquipDataPtr& equip) = 0;
};

} // namespace Zarn::Manager
