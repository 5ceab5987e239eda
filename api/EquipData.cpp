#include "api/EquipData.h"

#include "api/IEquipmentSystem.h"
#include "api/LocalName.h"
#include "api/ZarnBase.h"
#include "core/NameKeys.h"
#include "framework/MisuseError.h"
#include "util/CommonUti.h"

#include <limits>

namespace Zarn::Data {

const cfg::equip::Equip* EquipVal::Equip() const {
    // Only a found row is kept; after a failed lookup the next call tries again.
    if (_equip == nullptr && ZarnBase::IsCreated()) {
        try {
            _equip = ZarnBase::Interface().GetSystem<Manager::IEquipmentSystem>().GetEquipById(EquipId);
        } catch (const Framework::MisuseError&) {
            // A registry without the equipment system (a test's) knows no rows.
        }
    }
    return _equip;
}

std::string EquipData::GetEquipName() const {
    const auto* row = GetEquip();
    return row != nullptr ? Uti::CommonUti::GetRareStr(LocalName(NameKeys::Equip(row->Id()), row->Name()),
                                                       row->Quality())
                          : std::string();
}

std::string EquipData::GetEquipDesc() const {
    const auto* row = GetEquip();
    return row != nullptr ? LocalName(NameKeys::EquipDesc(row->Id()), row->Desc()) : std::string();
}

bool EquipData::ValEqual(const EquipData& other) const {
    return EquipValExpand::ValEqual(EquipVal, other.EquipVal);
}

EquipDataPtr EquipData::SplitData() {
    if (Number < 2) {
        return nullptr;
    }
    --Number;
    auto piece = std::make_shared<EquipData>();
    // This also copies the row pointer, so the new piece needs no lookup if the stack's row was
    // already known.
    piece->EquipVal = EquipVal;
    piece->Number = 1;
    return piece;
}

bool EquipValExpand::ValEqual(const EquipVal& equipVal, const EquipVal& equipVal1) {
    return equipVal.EquipId == equipVal1.EquipId && equipVal.Level == equipVal1.Level &&
           equipVal.Exp == equipVal1.Exp;
}

EquipList& EquipDataExpand::AddEquipData(EquipList& equipLst, EquipDataPtr equipData) {
    if (!equipData) {
        return equipLst;
    }
    for (const auto& entry : equipLst) {
        if (entry && entry->ValEqual(*equipData)) {
            // Added in 64 bits and capped at the int maximum, so a huge stack stops growing
            // instead of overflowing.
            const int64_t sum = int64_t{entry->Number} + equipData->Number;
            entry->Number = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                  : static_cast<int>(sum);
            return equipLst;
        }
    }
    equipLst.push_back(std::move(equipData));
    return equipLst;
}

EquipList& EquipDataExpand::AddEquipData(EquipList& equipLst, const EquipList& equipLst1) {
    // Appending to a list while looping over it could invalidate the loop's iterators. With the
    // same list on both sides, a single entry of 3 pieces merges with itself and becomes 6.
    const EquipList adding = equipLst1; // equipLst1 may be equipLst
    for (const auto& piece : adding) {
        AddEquipData(equipLst, piece);
    }
    return equipLst;
}

} // namespace Zarn::Data
