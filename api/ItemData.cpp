#include "api/ItemData.h"

#include "api/IInventoryData.h"
#include "api/LocalName.h"
#include "api/ZarnBase.h"
#include "config/ItemPages.h"
#include "core/NameKeys.h"
#include "framework/MisuseError.h"

namespace Zarn::Data {

ItemData::ItemData(const cfg::item::Item& item, int number)
    : ItemId(item.Id()), Number(number), _Item(&item) {}

// Only a found row is kept: after a failed lookup _Item stays null and the next call searches
// again.
const cfg::item::Item* ItemData::Item() const {
    if (_Item == nullptr && ZarnBase::IsCreated()) {
        try {
            _Item = ZarnBase::Interface().GetModel<IInventoryData>().GetItemById(ItemId);
        } catch (const Framework::MisuseError&) {
            // A registry without the inventory model (a test's) knows no rows.
        }
    }
    return _Item;
}

// Without a row the type passed is 0, which gives page 10.
int ItemData::GetPageType() const {
    const auto* row = Item();
    return cfg::BagPageOfItemType(row != nullptr ? row->Type() : 0);
}

std::string ItemData::GetDisplayName() const {
    const auto* row = Item();
    return row != nullptr ? LocalName(NameKeys::Item(row->Id()), row->Name()) : std::string();
}

std::string ItemData::GetDisplayDesc() const {
    const auto* row = Item();
    return row != nullptr ? LocalName(NameKeys::ItemDesc(row->Id()), row->Desc()) : std::string();
}

} // namespace Zarn::Data
