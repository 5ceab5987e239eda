// The growth popup of a star-up or an evolution of the selected card: the title and tip of the
// step, the card now and after the step (tier cap, attack, defence, hit points, and its head), the
// chosen count against the price, the material panel that opens to the list of materials, and
// confirm, which pays and grows the card or tells that the materials fall short.
#pragma once

#include "api/Forward.h"
#include "engine/Object.h"
#include "ui/PanelBase.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Zarn::Manager {
struct GrowthMatSlot;
}

namespace Zarn::UI {

class SlotCardHead;

class PopupQualityGrowth final : public PanelBase {
public:
    // Heights of the material panel closed and open, and the time of its resize and fades.
    static constexpr float ANI_HEIGHT = 490.f;
    static constexpr float ORI_HEIGHT = 1000.f;
    static constexpr float kResizeTime = 0.3f;
    static constexpr float kFadeTime = 0.2f;

    // Authored with the popup: index 0 for a star-up, 1 for an evolution.
    std::vector<Engine::ObjectRef<Engine::GameObject>> titleLst, tipLst;
    Engine::ObjectRef<Engine::GameObject> skillUpgrade;
    Engine::ObjectRef<Engine::GameObject> attrChange;
    Engine::ObjectRef<SlotCardHead> cardHeadNow, cardHeadNext;
    // Tier cap, attack, defence, hit points; now and after the step.
    std::vector<Engine::ObjectRef<Engine::Text>> txtNowLst, txtNextLst;
    Engine::ObjectRef<Engine::Button> btnSelectMat;
    Engine::ObjectRef<Engine::Text> txtChosenCount;
    Engine::ObjectRef<Engine::GameObject> txtHint;
    Engine::ObjectRef<Engine::Image> imgChosen;
    Engine::ObjectRef<Engine::GameObject> materialPanel; // with a CanvasGroup
    Engine::ObjectRef<Engine::GameObject> matContent;
    Engine::ObjectRef<Engine::Button> btnMatConfirm, btnMatCancel, btnConfirm, btnCancel;

    void Awake() override;
    // Fills the step's titles and the two columns, and clears the choice.
    void InitWnd() override;
    void ClearWnd() override;
    void LateUpdate() override;

    void OnClickSelectMat();
    // The material panel's own confirm and cancel: both close it and keep the choice.
    void CloseMaterialPanel();
    void OnClickConfirm();
    void OnClickCancel();
    // The chosen count, the short-choice hint and the chosen icon for a count of n.
    void OnSelectedCount(int n);
    // Empties the material list and fills it again from the development rules.
    void RefreshMaterials();

    bool MaterialPanelOpen() const { return _matOpen; }
    const std::vector<Engine::GameObject*>& MaterialSlots() const { return _slotObjLst; }

private:
    void RecycleSlots();
    std::string SlotName(const Manager::GrowthMatSlot& material) const;

    Data::CardDataPtr _originalCard, _upgradedCard;
    bool _updateScale = false; // the material panel is resizing
    bool _matOpen = false;
    std::vector<Engine::GameObject*> _slotObjLst;
};

} // namespace Zarn::UI
