// The equipment popups: the selection popup of a hero's slot with one bar per candidate piece
// (wear one piece of a package stack, take a piece another hero wears), and the information popup
// of one piece (its texts; take off or replace it when it is shown from the hero's own slots). The
// moves themselves are the equipment system's; after one both popups close.
#pragma once

#include "api/Forward.h"
#include "engine/Object.h"
#include "ui/PanelBase.h"

#include <vector>

namespace Engine {
class Button;
class GameObject;
class Text;
} // namespace Engine

namespace Zarn::Manager {
struct EquipSelectEntry;
}

namespace Zarn::UI {

class SlotCardHead;
class SlotEquip;

// One candidate of the selection popup.
class EquipSelectBar final : public UIBase {
public:
    Engine::ObjectRef<SlotEquip> slotEquip;
    Engine::ObjectRef<Engine::Text> txtName;
    Engine::ObjectRef<SlotCardHead> cardHead; // the current holder
    Engine::ObjectRef<Engine::GameObject> wornMark;
    Engine::ObjectRef<Engine::Button> btnEquip, btnReplace;

    void Awake() override;
    // Shows the entry for the hero; oldEquip is the piece being replaced (may be null).
    void SetEntry(const Manager::EquipSelectEntry& entry, Data::CardDataPtr hero,
                  Data::EquipDataPtr oldEquip);
    void OnClickEquip();
    void OnClickReplace();
    const Data::EquipDataPtr& GetEquipData() const { return _equip; }

private:
    Data::EquipDataPtr _equip, _oldEquip;
    Data::CardDataPtr _hero;
};

class PopupEquipSelect final : public PanelBase {
public:
    Engine::ObjectRef<Engine::GameObject> content;
    Engine::ObjectRef<Engine::Button> btnClose;

    // Listens to ShowEquipSelectEvt for the popup's life (it opens itself).
    void Init() override;
    void Awake() override;
    void ClearWnd() override;
    // Opens with the candidates of the hero's slot `type`.
    void ShowSelection(int type, const Data::CardDataPtr& hero, const Data::EquipDataPtr& oldEquip);
    const std::vector<Engine::GameObject*>& Bars() const { return _reusableObjLst; }

private:
    void Recycle();
    Data::CardDataPtr _selectCardData;
    std::vector<Engine::GameObject*> _reusableObjLst;
};

class PopupEquipInfo final : public PanelBase {
public:
    Engine::ObjectRef<Engine::Text> txtName, txtPower, txtPosition, txtCareer, txtDesc, txtSpecial;
    Engine::ObjectRef<SlotEquip> slotEquip;
    std::vector<Engine::ObjectRef<Engine::Text>> txtAttrLst;
    Engine::ObjectRef<Engine::Button> btnImprove, btnReset, btnRemove, btnStrengthen, btnReplace, btnEquip,
        btnClose, bgClose;
    Engine::ObjectRef<Engine::GameObject> buttonGroup;

    // Listens to ShowEquipInfoEvt for the popup's life.
    void Init() override;
    void Awake() override;
    void ShowEquip(const Data::EquipDataPtr& equip, bool interactive);
    void OnClickRemove();
    void OnClickReplace();
    const Data::EquipDataPtr& GetEquipData() const { return _equipData; }

private:
    Data::EquipDataPtr _equipData;
    bool _interactive = false;
};

} // namespace Zarn::UI
