// What the screens ask of the slot widgets of the bag and reward lists (the widgets themselves
// come with the hero and bag screens).
#pragma once

#include "api/Forward.h"

namespace Zarn::UI {

class ISlot {
public:
    virtual ~ISlot() = default;
};

// A slot that shows one item stack.
class ISlotItem : public ISlot {
public:
    virtual void SetSlotItem(Data::ItemDataPtr itemData) = 0;
    virtual const Data::ItemDataPtr& GetItemData() const = 0;
};

} // namespace Zarn::UI
