// The formation screen before a stage battle: five slots (slot i holds card-group entry i), the
// list of owned heroes with race and career filters, the monsters of the coming wave, back and
// fight. A tap on a hero places it in the first empty slot; a tap on a doll or on an entry's
// check mark takes it out; dragging a doll onto another slot swaps the two (the slot under the
// dragged doll lights up, and its doll slides to the dragged one's place to show the swap).
// Leaving saves the formation in slot order; back rebuilds the idle road when it changed.
//
// A hero counts as in the formation only while its doll stands in a slot: a tap while every slot
// is full places nothing, leaves the entry unticked and says why (a tip); the fight button
// follows the slots.
#pragma once

#include "api/Forward.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/PanelBase.h"

#include <vector>

namespace Engine {
class Button;
class GameObject;
class Transform;
} // namespace Engine

namespace Zarn::Event {
struct ClickCharaSlotEvt;
struct ClickCharaBackPkgEvt;
} // namespace Zarn::Event

namespace Zarn::UI {

class DraggableFormation;
class SlotCharacter;
class ImageDrag;

class CombatReadinessPanel final : public PanelBase {
public:
    std::vector<Engine::ObjectRef<DraggableFormation>> formationLst; // in formation order
    std::vector<Engine::ObjectRef<Engine::GameObject>> enemyPosLst;  // places of the monster preview
    Engine::ObjectRef<Engine::GameObject> heroContent;               // parent of the hero entries
    Engine::ObjectRef<Engine::Button> btnAll, btnAll2;
    std::vector<Engine::ObjectRef<Engine::Button>> btnTypeArr;   // button i: race i + 1
    std::vector<Engine::ObjectRef<Engine::Button>> btnCareerArr; // button i: career i + 1
    Engine::ObjectRef<Engine::Button> btnBack, btnFight;

    // Hides the stage layer and the idle road, pauses the game, fills the screen, brings it to
    // the front.
    void InitWnd() override;
    void OnShowPanel();
    // The monsters of the current wave on the preview places.
    void ShowEnemies();
    void ClearChar();
    void ClearCharUI();
    void RegisterEvt();
    // Lights slot `index` (none for -1) and moves its image to targetPos; every other slot's
    // light goes off and its image goes home.
    void SetSpotLightAndPos(int index, Engine::Vec3 targetPos);
    void OnClickCharaSlot(const Event::ClickCharaSlotEvt& evt);
    void OnClickCharaBackPkg(const Event::ClickCharaBackPkgEvt& evt);
    // Fight takes taps only while a hero stands in a slot.
    void JudgeBtnFightState();
    void ShowAllSlotLst();
    void ShowCharSlotByType(int factionType);
    void ShowCharSlotByCareer(int careerType);
    void OnClickBack();
    void OnClickStartBattle();
    // The formation in slot order (empty slots stay empty entries).
    void SaveCardGroup(bool checkChange);
    void OnStartBattle();

    void Start() override;

    // The hero entries, in list order.
    const std::vector<Engine::ObjectRef<SlotCharacter>>& CharSlots() const { return _charSlotLst; }
    int PlacedCount() const;

private:
    void BindButtons();
    void BindImages();
    void OnBeginDrag(ImageDrag& image);
    void OnDragging(ImageDrag& image);
    void OnDragEnd(ImageDrag& image);
    // The slot nearest (in x and y) to a world point, or -1 without slots.
    int NearestSlot(Engine::Vec3 world) const;
    // Where the doll of a dragged image stands (the image less its place above the slot).
    Engine::Vec3 DollPoint(const ImageDrag& image) const;
    void ResizeContent();

    std::vector<Engine::ObjectRef<ImageDrag>> _imgDrags;
    std::vector<Engine::ObjectRef<SlotCharacter>> _charSlotLst;
    std::vector<Engine::ObjectRef<Engine::GameObject>> _reusableObjs;
    bool _imagesBound = false;
    bool _buttonsBound = false;
};

} // namespace Zarn::UI
