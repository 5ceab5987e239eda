#include "systems/EquipmentSystem.h"

#include "api/CardData.h"
#include "api/CharacterAttrExpand.h"
#include "api/EquipData.h"
#include "api/Events.h"
#include "api/ICharacterData.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/InitTrace.h"
#include "api/LocalName.h"
#include "api/Rounding.h"
#include "core/Consts.h"
#include "core/NameKeys.h"
#include "engine/Log.h"
#include "framework/Cached.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

namespace Zarn::Manager {

using Data::Consts;
using Data::EquipDataPtr;

void EquipmentSystem::OnInit() {
    InitTrace::Note("EquipmentSystem");
}

Data::ICharacterData& EquipmentSystem::GetCharacterData() {
    return Framework::Cached(_characterData, *this);
}

Data::IInventoryData& EquipmentSystem::GetInventoryData() {
    return Framework::Cached(_inventoryData, *this);
}

IInventorySys& EquipmentSystem::GetInventorySys() {
    return Framework::Cached(_inventorySys, *this);
}

// Searches row by row, so ids need be neither sorted nor contiguous; an unknown id gives nullptr.
const cfg::equip::Equip* EquipmentSystem::GetEquipById(int id) const {
    for (const auto& row : equipCfg_) {
        if (row.Id() == id) {
            return &row;
        }
    }
    return nullptr;
}

// ---- texts ----

std::string EquipmentSystem::GetAttrString(const Data::EquipData& equipData, int attrIndex) {
    const auto* row = equipData.GetEquip();
    if (row == nullptr) {
        return {};
    }
    // The first pair is the default, so an index outside 2 to 4 reads it too. An unused pair, with
    // an id of 0 or less, gives an empty text below.
    int id = row->Attr1();
    int value = row->Attrnum1();
    switch (attrIndex) {
    case 2:
        id = row->Attr2();
        value = row->Attrnum2();
        break;
    case 3:
        id = row->Attr3();
        value = row->Attrnum3();
        break;
    case 4:
        id = row->Attr4();
        value = row->Attrnum4();
        break;
    default:
        break;
    }
    if (id <= 0) {
        return {};
    }
    return GetCharacterData().GetCharAttrName(id) + "：" +
           Uti::UtiGeneral::DisplayNum(static_cast<float>(value));
}

std::string EquipmentSystem::GetPositionStr(const Data::EquipData& equipData) {
    const auto* row = equipData.GetEquip();
    const int position = row != nullptr ? row->Position() : 0;
    return position >= 1 && static_cast<size_t>(position) < Consts::EquStr.size()
               ? Data::LocalName(Data::NameKeys::Position(position),
                                 Consts::EquStr[static_cast<size_t>(position)])
               : std::string();
}

std::string EquipmentSystem::GetCareerStr(const Data::EquipData& equipData) {
    const auto* row = equipData.GetEquip();
    const int career = row != nullptr ? row->Career() : 0;
    return career >= 1 && static_cast<size_t>(career) < Consts::CareerStr.size()
               ? Data::LocalName(Data::NameKeys::Career(career),
                                 Consts::CareerStr[static_cast<size_t>(career)])
               : std::string();
}

// ---- the equipment share of a hero ----

std::map<int, int> EquipmentSystem::GetAllAttr(const Data::CardData& card) {
    // Works on a local copy, so adding the equipment leaves the attribute model's own dictionary
    // unchanged.
    std::map<int, int> attr = GetCharacterData().GetAttrDict();
    Data::CharacterAttrExpand::AddAttrVal(attr, GetInventorySys().GetAllEquipment(card));
    return attr;
}

float EquipmentSystem::AttrValue(int id, int stored) {
    // As an attribute dictionary reads it: type 1 as stored, other types in ten-thousandths; an id
    // the attribute table lacks is not in the dictionary and reads 0.
    for (const auto& row : GetCharacterData().AttributeCfg()) {
        if (row.Id() == id) {
            const float value = static_cast<float>(stored);
            // A stored 1500 of a type other than 1 becomes 0.15.
            return row.Type() == 1 ? value : value * 0.0001f;
        }
    }
    Engine::Log::Warning("the attribute table has no attribute " + std::to_string(id) +
                         "; worn equipment adds nothing of it");
    return 0.f;
}

int EquipmentSystem::GetEquipShare(const Data::CardData& card, int flatId, int percentId) {
    // The same totals as GetAllAttr, without building the dictionary: battles ask for these each
    // time a combatant is made, and must not allocate.
    int flat = 0;
    int percent = 0;
    // Adds in 64 bits and stops at the limits of int, so extreme table values cannot wrap a total
    // round to the opposite sign.
    const auto add = [](int& total, int value) {
        const int64_t sum = int64_t{total} + value;
        total = sum > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
                : sum < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                        : static_cast<int>(sum);
    };
    for (const auto& piece : GetInventoryData().EquipHasHolder()) {
        // The holder is matched by address, so the caller must pass the very card object that
        // wears the pieces; a copy of it would get a share of 0.
        const auto* row = piece && piece->Holder.get() == &card ? piece->GetEquip() : nullptr;
        if (row == nullptr) {
            continue;
        }
        // A fixed array on the stack keeps this loop free of allocation. One attribute may appear
        // in several pairs or pieces, and all of them add up.
        const std::array<std::pair<int, int>, 4> pairs{{{row->Attr1(), row->Attrnum1()},
                                                        {row->Attr2(), row->Attrnum2()},
                                                        {row->Attr3(), row->Attrnum3()},
                                                        {row->Attr4(), row->Attrnum4()}}};
        for (const auto& [id, value] : pairs) {
            if (id == flatId) {
                add(flat, value);
            } else if (id == percentId) {
                add(percent, value);
            }
        }
    }
    const float v = AttrValue(flatId, flat);
    const float p = AttrValue(percentId, percent);
    const float product = v * p; // each step rounded to single precision
    // The percentage raises only the flat value that comes from equipment, not the hero's own.
    // With a flat 200 and a percentage stored as 1500, the share is 200 + 200 * 0.15 = 230;
    // without any flat value it is 0.
    return Data::RoundToEven(v + product);
}

int EquipmentSystem::GetEquipAtk(const Data::CardData& card) {
    return GetEquipShare(card, Consts::ATK_ID, Consts::ATK_ADD_ID);
}

int EquipmentSystem::GetEquipDef(const Data::CardData& card) {
    return GetEquipShare(card, Consts::DEF_ID, Consts::DEF_ADD_ID);
}

int EquipmentSystem::GetEquipHp(const Data::CardData& card) {
    return GetEquipShare(card, Consts::HP_ID, Consts::HP_ADD_ID);
}

// ---- the popups' moves ----

EquipDataPtr EquipmentSystem::GetWornEquip(const Data::CardData& hero, int position) {
    for (const auto& piece : GetInventoryData().EquipHasHolder()) {
        const auto* row = piece ? piece->GetEquip() : nullptr;
        if (row != nullptr && piece->Holder.get() == &hero && row->Position() == position) {
            return piece;
        }
    }
    return nullptr;
}

// Lists the piece now worn first, then fitting pieces that are already worn, then those in the
// package. A piece fits when its position equals type and its career equals the hero's. The worn
// piece is listed even if the hero has no row, though nothing follows it then.
std::vector<EquipSelectEntry> EquipmentSystem::GetEquipSelectLst(int type, const Data::CardData& hero,
                                                                 const EquipDataPtr& oldEquip) {
    std::vector<EquipSelectEntry> out;
    if (oldEquip) {
        out.push_back({EquipSelectEntry::Kind::Shown, oldEquip});
    }
    const auto* heroRow = hero.GetCard();
    if (heroRow == nullptr) {
        Engine::Log::Warning("GetEquipSelectLst: card " + std::to_string(hero.CardId) +
                             " has no row; no equipment fits it");
        return out;
    }
    const auto fits = [&](const EquipDataPtr& piece) {
        const auto* row = piece ? piece->GetEquip() : nullptr;
        return row != nullptr && row->Position() == type && row->Career() == heroRow->Occup();
    };
    for (const auto& piece : GetInventoryData().EquipHasHolder()) {
        // The piece already shown at the top is skipped so that it does not appear twice.
        if (piece != oldEquip && fits(piece)) {
            out.push_back({EquipSelectEntry::Kind::Replace, piece});
        }
    }
    for (const auto& piece : GetInventoryData().EquipInPkg()) {
        if (fits(piece)) {
            out.push_back({EquipSelectEntry::Kind::Wear, piece});
        }
    }
    return out;
}

bool EquipmentSystem::WearEquip(const Data::CardDataPtr& hero, const EquipDataPtr& equip) {
    auto& inventory = GetInventoryData();
    auto& package = inventory.EquipInPkg();
    const auto* row = equip ? equip->GetEquip() : nullptr;
    // Everything is checked before the first change, so a refused call leaves both lists and the
    // hero's present piece as they were.
    if (!hero || row == nullptr || equip->HasHolder() || equip->Number < 1 ||
        std::find(package.begin(), package.end(), equip) == package.end()) {
        Engine::Log::Warning("WearEquip: the piece is not a stack of the package; nothing is worn");
        return false;
    }
    // The old piece comes off first, so the hero does not end up with two in one position. This
    // must happen before Number is read below: if a single equip takes in the old piece and grows
    // to 2, it has to be split, not removed from the package.
    if (EquipDataPtr worn = GetWornEquip(*hero, row->Position())) {
        GetInventorySys().RemoveEquipHolder(worn); // may merge into equip itself
    }
    if (equip->Number > 1) {
        // The stack stays in the package, and only the piece split from it gets a holder and joins
        // the worn list.
        EquipDataPtr piece = equip->SplitData();
        piece->Holder = hero;
        inventory.EquipHasHolder().push_back(std::move(piece));
    } else {
        equip->Holder = hero;
        // The last piece moves over as the same object, so it must leave the package list or it
        // would be in both.
        std::erase(package, equip);
        inventory.EquipHasHolder().push_back(equip);
    }
    SendEvent<Event::RefreshHeroInfoEvt>();
    return true;
}

bool EquipmentSystem::ReplaceEquip(const Data::CardDataPtr& hero, const EquipDataPtr& equip,
                                   const EquipDataPtr& oldEquip) {
    const auto& worn = GetInventoryData().EquipHasHolder();
    const auto isWorn = [&](const EquipDataPtr& piece) {
        return piece && piece->HasHolder() && std::find(worn.begin(), worn.end(), piece) != worn.end();
    };
    // An old piece is optional, but if given it must be worn as well.
    if (!hero || !isWorn(equip) || (oldEquip && !isWorn(oldEquip))) {
        Engine::Log::Warning("ReplaceEquip: the pieces are not worn; nothing changes hands");
        return false;
    }
    if (oldEquip) {
        // The two pieces trade holders, so the old one must take over equip's holder before that
        // is overwritten. If hero A wears X and B wears Y, giving Y to A leaves X with B. Without
        // an old piece, B simply loses Y. Both stay worn, so the worn list does not change.
        oldEquip->Holder = equip->Holder;
    }
    equip->Holder = hero;
    SendEvent<Event::RefreshHeroInfoEvt>();
    return true;
}

bool EquipmentSystem::TakeOffEquip(const EquipDataPtr& equip) {
    const auto& worn = GetInventoryData().EquipHasHolder();
    // A piece that is not worn is refused without a warning, and no refresh is sent.
    if (!equip || !equip->HasHolder() || std::find(worn.begin(), worn.end(), equip) == worn.end()) {
        return false;
    }
    GetInventorySys().RemoveEquipHolder(equip);
    SendEvent<Event::RefreshHeroInfoEvt>();
    return true;
}

} // namespace Zarn::Manager
