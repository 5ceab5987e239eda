#include "ui/FirstRunGrant.h"

#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/IEquipmentSystem.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/ItemData.h"
#include "api/PlayerSave.h"
#include "api/ZarnBase.h"
#include "core/Consts.h"
#include "engine/Log.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace Zarn {

namespace {

using Data::Consts;

constexpr std::array<int, 5> kCards = {1001, 1002, 1005, 1006, 1008};
// One stack of 1 each, appended to the bag's list as they are (before and after one 3000003 added
// through the stacking rules).
constexpr std::array<int, 5> kAppendedFirst = {Consts::ITEM_EXP_ID, Consts::ITEM_HG_ID, 2000003, 2000005,
                                               3000003};
constexpr std::array<int, 6> kAppendedThen = {3000005, 3000006, 4000003, 4000005, 5000003, 5000005};
// Item id and count. The pairs go in as one list through AddItemToPkg, unlike the single items
// above, which are pushed straight onto the bag's list.
constexpr std::array<std::pair<int, int>, 16> kStacked = {{{Consts::ITEM_COIN_ID, 100000},
                                                           {Consts::ITEM_DIA_ID, 10000},
                                                           {Consts::ITEM_EXP_ID, 10000},
                                                           {Consts::ITEM_KJY_ID, 8000000},
                                                           {Consts::ITEM_HG_ID, 10000},
                                                           {Consts::MAT_BLUE_ID, 100},
                                                           {2010002, 100},
                                                           {2010003, 10},
                                                           {2010004, 10},
                                                           {2010005, 10},
                                                           {2010006, 10},
                                                           {2010007, 10},
                                                           {2010008, 10},
                                                           {Consts::ITEM_CKJ1_ID, 20},
                                                           {2020002, 20},
                                                           {2020003, 20}}};
// An id may repeat: 101100 stands here twice and gives two separate EquipData objects.
constexpr std::array<int, 10> kEquipment = {101100, 101100, 102100, 103100, 202100,
                                            304100, 311100, 401100, 532100, 603100};

// A grant the tables cannot fill is said, never dropped unseen.
void Missing(const char* what, int id) {
    Engine::Log::Error(std::string("first-run grant: no ") + what + " row " + std::to_string(id) +
                       "; it is not granted");
}

} // namespace

std::span<const int> FirstRunCardIds() {
    return kCards;
}

bool GrantFirstRun() {
    auto& reg = ZarnBase::Interface();
    auto& storage = reg.GetUtility<Data::DataStorage>();
    if (storage.HasKey(Consts::KFirstRun)) {
        return false;
    }
    // The grant and its mark land together: a crash leaves either both or neither.
    auto batch = storage.BeginSave("first-run grant");
    auto& inventory = reg.GetModel<Data::IInventoryData>();
    // What the bag held before, by value (stacking changes stacks in place), to undo a grant the
    // file refuses: kept in memory without its mark, the next save would store it unmarked and
    // the next run would grant it again.
    const size_t cardsBefore = inventory.CardPackage().size();
    Data::ItemList itemsBefore;
    for (const auto& stack : inventory.ItemInPkg()) {
        itemsBefore.push_back(stack ? std::make_shared<Data::ItemData>(*stack) : nullptr);
    }
    Data::EquipList equipBefore;
    for (const auto& piece : inventory.EquipInPkg()) {
        equipBefore.push_back(piece ? std::make_shared<Data::EquipData>(*piece) : nullptr);
    }
    auto& inventorySys = reg.GetSystem<Manager::IInventorySys>();
    for (int id : kCards) {
        if (Data::CardDataPtr card = inventorySys.GetCardDataById(id)) {
            inventory.CardPackage().push_back(std::move(card));
        } else {
            Missing("card", id);
        }
    }
    const auto append = [&inventory](int id) {
        if (const auto* row = inventory.GetItemById(id)) {
            inventory.ItemInPkg().push_back(std::make_shared<Data::ItemData>(*row, 1));
        } else {
            Missing("item", id);
        }
    };
    for (int id : kAppendedFirst) {
        append(id);
    }
    if (const auto* row = inventory.GetItemById(3000003)) {
        inventorySys.AddItemToPkg(std::make_shared<Data::ItemData>(*row, 1));
    } else {
        Missing("item", 3000003);
    }
    for (int id : kAppendedThen) {
        append(id);
    }
    Data::ItemList stacks;
    for (const auto& [id, count] : kStacked) {
        if (const auto* row = inventory.GetItemById(id)) {
            stacks.push_back(std::make_shared<Data::ItemData>(*row, count));
        } else {
            Missing("item", id);
        }
    }
    inventorySys.AddItemToPkg(stacks);
    auto& equipment = reg.GetSystem<Manager::IEquipmentSystem>();
    for (int id : kEquipment) {
        if (const auto* row = equipment.GetEquipById(id)) {
            Data::EquipDataExpand::AddEquipData(inventory.EquipInPkg(),
                                                std::make_shared<Data::EquipData>(*row));
        } else {
            Missing("equipment", id);
        }
    }
    SavePlayerState(reg);
    storage.Save(Consts::KFirstRun, true);
    if (!batch.Commit()) {
        // Reported by the store; the next run grants again.
        inventory.CardPackage().resize(cardsBefore);
        inventory.SetItemInPkg(std::move(itemsBefore));
        inventory.SetEquipInPkg(std::move(equipBefore));
        return false;
    }
    return true;
}

} // namespace Zarn
