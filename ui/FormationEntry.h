// A hero entry of the formation screen's list, put on a "Slot_Character" instance: the hero's
// name and level, and a check mark while the card stands in the formation. A tap on the entry
// ticks it and asks for the hero to be placed (ClickCharaSlotCmd); a tap on the check mark asks
// for the doll to come back (ClickCharaBackPkgCmd). A ticked entry takes no taps.
#pragma once

#include "api/Forward.h"
#include "engine/Object.h"
#include "ui/UIBase.h"

namespace Engine {
class Button;
class GameObject;
class Text;
} // namespace Engine

namespace Zarn::UI {

class FormationEntry final : public UIBase {
public:
    Data::CardDataPtr cardData;

    void Awake() override;
    // Shows the card; the check mark follows its IsOn.
    void SetCharaCard(Data::CardDataPtr card);
    // Sets the card's IsOn; while set the entry takes no taps and the check mark shows.
    void SetCheck(bool hasCheck);
    void OnClickSlot();
    void OnClickCheck();

    Engine::GameObject* Check() const { return _check.Get(); }

private:
    void EnsureParts();

    bool _partsMade = false;
    Engine::ObjectRef<Engine::Button> _button;
    Engine::ObjectRef<Engine::GameObject> _check;
    Engine::ObjectRef<Engine::Text> _text;
};

} // namespace Zarn::UI
