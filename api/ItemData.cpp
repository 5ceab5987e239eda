#include "api/ItemData.h"

#include "api/IInventoryData.h"
#include "api/LocalName.h"
#include "api/ZarnBase.h"
#include "core/NameKeys.h"
#include "framework/MisuseError.h"

namespace Zarn::Data {

ItemData::ItemData(const cfg::item::Item& item, int number)
    : ItemId(item.Id()), Number(number), _Item(&item) {}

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

int ItemData::GetPageType() const {
    const auto* row = Item();
    switch (row != nullptr ? row->Type() : 0) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
    case 5:
    case 6:
        return 3;
    case 4:
        return 4;
    default:
        return 10;
    }
}

std::string ItemData::GetDisplayName() const {
    const auto* row = Item();
    return row != nullptr ? LocalName(NameKeys::Item(row->Id()), row->Name()) : std::string();
}

} // namespace Zarn::Data
