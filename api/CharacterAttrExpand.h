// Equipment bonuses on attribute dictionaries (attribute id -> value).
#pragma once

#include "api/Forward.h"

#include <map>

namespace Zarn::Data {

struct CharacterAttrExpand {
    // For each of the piece's four attribute slots with an id above 0, attr[id] += the slot's value.
    // A piece counts once, whatever its stack count. An id the dictionary lacks (the attribute
    // table does not list it) is skipped with a warning naming the piece. Returns attr.
    static std::map<int, int>& AddAttrVal(std::map<int, int>& attr, const EquipData& equipData);
    // The single form for every piece, in list order.
    static std::map<int, int>& AddAttrVal(std::map<int, int>& attr, const EquipList& equipLst);
};

} // namespace Zarn::Data
