// What the screens ask of the slot widgets of the card, item and equipment lists (the widgets
// are in ui/Slots.h).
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

// A slot that shows one hero card.
class ISlotCard : public ISlot {
public:
    virtual void SetSlotCard(Data::CardDataPtr cardData) = 0;
    virtual const Data::CardDataPtr& GetCardData() const = 0;
};

// A slot that shows one equipment stack; interactive: a tap offers the piece's actions.
class ISlotEquipment : public ISlot {
public:
    virtual void SetSlotEquip(Data::EquipDataPtr equipData, bool interactive) = 0;
    virtual const Data::EquipDataPtr& GetEquipData() const = 0;
};

// A slot that can be shown locked (a lock mark; taps do nothing while locked).
class ICanLock {
public:
    virtual ~ICanLock() = default;
    virtual void SetLocked(bool locked = true) = 0;
};

} // namespace Zarn::UI
