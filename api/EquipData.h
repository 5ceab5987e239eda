// Equipment: the identity of a piece (EquipVal: row, enhancement level and experience) and a stack
// of identical pieces or one worn piece (EquipData), with the equality and merge rules.
#pragma once

#include "api/Forward.h"
#include "config/Rows.h"

#include <string>

namespace Zarn::Data {

class EquipVal {
public:
    int EquipId = 0;
    int Level = 0; // enhancement level, 0 for a new piece
    int Exp = 0;   // enhancement experience, 0 for a new piece

    EquipVal() = default;
    explicit EquipVal(const cfg::equip::Equip& equip) : EquipVal(equip, 0, 0) {}
    EquipVal(const cfg::equip::Equip& equip, int level, int exp)
        : EquipId(equip.Id()), Level(level), Exp(exp), _equip(&equip) {}

    // The piece's row. Without a bound row it is looked up by EquipId in the equipment system
    // (through the registry, once it exists) and kept: pieces read back from the save store are
    // loaded before the equipment rows are handed out. nullptr when no row has the id.
    const cfg::equip::Equip* Equip() const;
    void BindEquip(const cfg::equip::Equip& equip) { _equip = &equip; }

private:
    mutable const cfg::equip::Equip* _equip = nullptr;
};

class EquipData {
public:
    Data::EquipVal EquipVal;
    CardDataPtr Holder; // the hero that wears it; empty for a piece in the package
    int Number = 0;     // pieces in this stack (1 for a worn piece)

    EquipData() = default;
    explicit EquipData(const cfg::equip::Equip& equip, int number = 1) : EquipData(equip, 0, 0, number) {}
    EquipData(const cfg::equip::Equip& equip, int level, int exp, int number)
        : EquipVal(equip, level, exp), Number(number) {}

    const cfg::equip::Equip* GetEquip() const { return EquipVal.Equip(); }
    // The piece's name in the player's language (the row's name without a language text), in the
    // colour of its quality; "" without a row.
    std::string GetEquipName() const;
    // The row's description in the player's language ("" without a row).
    std::string GetEquipDesc() const;
    bool HasHolder() const { return Holder != nullptr; }
    // Same row, level and experience (holder and number take no part).
    bool ValEqual(const EquipData& other) const;
    // One piece taken off a stack of 2 or more: a new stack of 1 without a holder; nullptr (and
    // nothing changes) for a stack below 2.
    EquipDataPtr SplitData();
};

struct EquipValExpand {
    static bool ValEqual(const EquipVal& equipVal, const EquipVal& equipVal1);
};

struct EquipDataExpand {
    // Merges equipData into the first ValEqual entry (its Number grows; equipData is not added),
    // else appends it. Returns equipLst.
    static EquipList& AddEquipData(EquipList& equipLst, EquipDataPtr equipData);
    // The single form for each entry of equipLst1, in order.
    static EquipList& AddEquipData(EquipList& equipLst, const EquipList& equipLst1);
};

} // namespace Zarn::Data
