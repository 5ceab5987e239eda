/*
 * Adds the bonuses of equipment rows to an attribute map in place. The list form feeds its pieces
 * one by one to the single form, which reads the piece's row, walks its slots and adds to entries
 * the map already has. The map must therefore hold its attribute ids beforehand; an empty map
 * stays empty.
 */
#include "api/CharacterAttrExpand.h"

#include "api/EquipData.h"
#include "engine/Log.h"

#include <array>
#include <limits>
#include <string>
#include <utility>

namespace Zarn::Data {

std::map<int, int>& CharacterAttrExpand::AddAttrVal(std::map<int, int>& attr, const EquipData& equipData) {
    const auto* row = equipData.GetEquip();
    if (row == nullptr) {
        Engine::Log::Warning("AddAttrVal: equipment " + std::to_string(equipData.EquipVal.EquipId) +
                             " has no row; it adds nothing");
        return attr;
    }
    const std::array<std::pair<int, int>, 4> slots{{{row->Attr1(), row->Attrnum1()},
                                                    {row->Attr2(), row->Attrnum2()},
                                                    {row->Attr3(), row->Attrnum3()},
                                                    {row->Attr4(), row->Attrnum4()}}};
    for (const auto& [id, value] : slots) {
        if (id <= 0) {
            continue;
        }
        // Looked up with find, since operator[] would create the missing entry.
        auto it = attr.find(id);
        if (it == attr.end()) {
            Engine::Log::Warning("AddAttrVal: equipment " + std::to_string(row->Id()) + " names attribute " +
                                 std::to_string(id) + ", which the attribute table does not list");
            continue;
        }
        // Summed in 64 bits and clamped to the int range, because signed overflow is undefined:
        // 2147483647 plus 10 stays 2147483647.
        const int64_t sum = int64_t{it->second} + value;
        it->second = sum > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
                     : sum < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                             : static_cast<int>(sum);
    }
    return attr;
}

std::map<int, int>& CharacterAttrExpand::AddAttrVal(std::map<int, int>& attr, const EquipList& equipLst) {
    for (const auto& piece : equipLst) {
        // Empty pointers are skipped here, as the single form takes a reference and needs a real
        // piece.
        if (piece) {
            AddAttrVal(attr, *piece);
        }
    }
    return attr;
}

} // namespace Zarn::Data
