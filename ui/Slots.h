// The slot widgets every list of cards, items and equipment is built from. Each lives on the root
// of its pooled template (tools/prefabgen/slots.py) and keeps the record it shows; showing another
// record replaces what a tap does. Any part a template leaves out is skipped.
//
// Set-up, after ObjectPool::Spawn(template, parent) and GetComponent<...>():
//   "Slot_Item", "Slot_Item_Show", "Slot_Item_Reward"  SlotItem::SetSlotItem(stack)
//   "Slot_Item_Select"                                  SlotItem::SetSlotItem(stack) (select buttons)
//   "Slot_Item_Growth"                                  SlotItemGrowth::SetSlotItem(stack),
//                                                       SetSelected(bool), SetLocked(bool)
//   "Slot_Card"                                         SlotCard::SetSlotCard(card)
//   "Slot_CardHead", "Slot_CardReward"                  SlotCardHead::SetCardHead(card)
//   "Slot_Card_Growth"                                  SlotCardGrowth::SetSlotCard(card),
//                                                       SetSelected(bool), SetLocked(bool)
//   "Slot_Character"                                    SlotCharacter::SetCharaCard(card)
//   "Slot_Equip"                                        SlotEquip::SetSlotEquip(piece, interactive)
//                                                       or SlotEquip::SetSlotEmpty(index)
// Every widget gives itself back with RecycleSlot() (or ObjectPool::Recycle of its object).
#pragma once

#include "api/IDevelopSystem.h"
#include "engine/Object.h"
#include "ui/ISlot.h"
#include "ui/UIBase.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Zarn::UI {

// The parts the slot templates share, and how each is drawn.
class SlotBase : public UIBase {
public:
    Engine::ObjectRef<Engine::Button> button; // the tap on the slot
    Engine::ObjectRef<Engine::Image> frame;   // rarity frame, or the card background
    Engine::ObjectRef<Engine::Image> icon;    // item or head icon, or the card picture
    Engine::ObjectRef<Engine::Image> race;    // race icon of a hero
    Engine::ObjectRef<Engine::Text> txtLevel; // "Lv.N"
    Engine::ObjectRef<Engine::Text> txtName;
    Engine::ObjectRef<Engine::Text> txtCount;                 // stack count, short form
    std::vector<Engine::ObjectRef<Engine::GameObject>> stars; // the first Star of them show

    // Forgets the record and gives the object back to the object pool.
    void RecycleSlot();

    void Awake() override;

protected:
    virtual void OnClick() {}
    virtual void Forget() {}

    void ShowFrame(std::string_view sprite);
    // An empty name shows the empty sprite (a missing icon).
    void ShowIcon(std::string_view sprite);
    // "zhongzu_" + factions; hidden for 0 (no hero).
    void ShowRace(int factions);
    // "Lv." + level; nothing hides the text.
    void ShowLevel(std::optional<int> level);
    void ShowStars(int count);
    void ShowName(std::string_view name);
    // The count through DisplayNum; nothing hides the text.
    void ShowCount(std::optional<int> count);
    // No icon, race, level, stars, name or count (the frame stays as it is).
    void ShowBlank();
};

// An item stack: rarity frame by the row's quality, the row's icon, the name cut short (four
// characters in Chinese, ten letters in English and Thai), the count. A tap makes it the selected item (the
// global settings' SelectedItem) and opens the item popup of its info type on the pop-up layer: Normal
// PopupItemInfo, SetNum PopupItemSelect_1, Select the "developing" tip. The select variant (btnSelect and
// btnSelected set, no slot button) flips its selected state instead.
class SlotItem : public SlotBase, public ISlotItem {
public:
    Engine::ObjectRef<Engine::Button> btnSelect;
    Engine::ObjectRef<Engine::Button> btnSelected;

    void SetSlotItem(Data::ItemDataPtr itemData) override;
    const Data::ItemDataPtr& GetItemData() const override { return _itemData; }

    bool IsSelected() const { return _selected; }
    // Shows btnSelected while selected, btnSelect otherwise.
    void SetSelectState(bool selected);

    void Awake() override;

protected:
    void OnClick() override;
    void Forget() override;
    // The name as shown: cut short here, whole in the growth slot.
    virtual std::string ShownName();

    Data::ItemDataPtr _itemData;
    bool _selected = false;
};

// A growth material item (the star-up popup): the name in full, and the chosen, lock and
// selectable marks. A tap chooses or drops one unit of it as a material of the selected card,
// unless it is locked or the price is already met and it is not chosen; the material list is
// then rebuilt.
class SlotItemGrowth final : public SlotItem, public ICanLock {
public:
    Engine::ObjectRef<Engine::GameObject> chosenMark;
    Engine::ObjectRef<Engine::GameObject> lockMark;
    Engine::ObjectRef<Engine::GameObject> selectableMark;

    // Shows an entry of the growth popup's material list (its units, chosen and lock marks); a
    // tap then chooses or drops it through the development rules.
    void SetMaterial(const Manager::GrowthMatSlot& material);
    void SetSlotItem(Data::ItemDataPtr itemData) override;
    void SetSelected(bool selected);
    void SetLocked(bool locked = true) override;
    bool IsChosen() const { return _chosen; }
    bool IsLocked() const { return _locked; }

protected:
    void OnClick() override;
    std::string ShownName() override;

private:
    void ShowMarks();
    bool _chosen = false;
    bool _locked = false;
    std::optional<Manager::GrowthMatSlot> _material; // set by SetMaterial
};

// A hero's head: rarity frame by the card's quality, head icon, race icon, level, name, stars.
// A tap selects the hero and opens its detail (the selected card, the detail event, its portrait
// and doll).
class SlotCardHead : public SlotBase {
public:
    void SetCardHead(Data::CardDataPtr cardData);
    const Data::CardDataPtr& GetCardData() const { return _cardData; }

protected:
    void OnClick() override;
    void Forget() override;
    void ShowHead(const Data::CardDataPtr& cardData, bool withName);

    Data::CardDataPtr _cardData;
};

// A hero's card: card background and frame by quality, card picture, race icon, level, name,
// stars. A tap as on a head.
class SlotCard final : public SlotBase, public ISlotCard {
public:
    Engine::ObjectRef<Engine::Image> cardFrame;

    void SetSlotCard(Data::CardDataPtr cardData) override;
    const Data::CardDataPtr& GetCardData() const override { return _cardData; }

protected:
    void OnClick() override;
    void Forget() override;

private:
    Data::CardDataPtr _cardData;
};

// A material card of the growth popup: a head without name, and the chosen, lock and
// selectable marks. A tap chooses or drops the card as a material, under the rules of the item
// material (the list is not rebuilt).
class SlotCardGrowth final : public SlotCardHead, public ISlotCard, public ICanLock {
public:
    Engine::ObjectRef<Engine::GameObject> chosenMark;
    Engine::ObjectRef<Engine::GameObject> lockMark;
    Engine::ObjectRef<Engine::GameObject> selectableMark;

    // As SlotItemGrowth::SetMaterial, for a card entry.
    void SetMaterial(const Manager::GrowthMatSlot& material);
    void SetSlotCard(Data::CardDataPtr cardData) override;
    const Data::CardDataPtr& GetCardData() const override { return _cardData; }
    void SetSelected(bool selected);
    void SetLocked(bool locked = true) override;
    bool IsChosen() const { return _chosen; }
    bool IsLocked() const { return _locked; }

protected:
    void OnClick() override;

private:
    void ShowMarks();
    bool _chosen = false;
    bool _locked = false;
    std::optional<Manager::GrowthMatSlot> _material;
};

// A hero of the formation screen's list: rarity frame by the card row's quality, head icon, race
// icon, level, and a check mark while the card stands in the group. A tap on the slot checks it
// and sends ClickCharaSlotCmd with the hero name; a tap on the check mark sends
// ClickCharaBackPkgCmd with the doll name (the formation screen unchecks it).
class SlotCharacter final : public SlotBase {
public:
    Engine::ObjectRef<Engine::Button> check;

    void SetCharaCard(Data::CardDataPtr cardData);
    const Data::CardDataPtr& GetCardData() const { return _cardData; }
    // Sets the card's IsOn; while set the slot button is off and the check mark shows.
    void SetCheck(bool hasCheck);

    void Awake() override;

protected:
    void OnClick() override;
    void Forget() override;

private:
    void OnClickCheck();
    Data::CardDataPtr _cardData;
};

// An equipment stack or an empty equipment place. Filled: rarity frame by quality, the row's
// icon, enhancement level (above 0), stars, the count above 1; a tap opens the piece's popup,
// with its actions when interactive. Empty: "public_item_bg_add" and nothing else, locked from
// index 5 on; a tap on an unlocked empty place asks for a piece of position index + 1 for the
// selected card.
class SlotEquip final : public SlotBase, public ISlotEquipment, public ICanLock {
public:
    Engine::ObjectRef<Engine::GameObject> lockMark;

    static constexpr int kLastOpenIndex = 4; // places above it are locked

    void SetSlotEquip(Data::EquipDataPtr equipData, bool interactive) override;
    const Data::EquipDataPtr& GetEquipData() const override { return _equipData; }
    void SetSlotEmpty(int index);
    void SetLocked(bool locked = true) override;
    bool IsLocked() const { return _locked; }
    bool IsInteractive() const { return _interactive; }
    int Index() const { return _index; }

protected:
    void OnClick() override;
    void Forget() override;

private:
    Data::EquipDataPtr _equipData;
    bool _interactive = false;
    bool _locked = false;
    int _index = -1;
};

} // namespace Zarn::UI
