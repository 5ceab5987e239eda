// One formation slot: its highlight, its number (shown while empty), an optional appearance
// effect, and the draggable image it owns (its child "DragItem"), under which the hero's doll
// stands. Images change slots when dolls are swapped; whether a slot holds a hero is read from
// the image it owns now.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/UIBase.h"

#include <string>
#include <string_view>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Zarn::Event {
struct ClickCharaBackPkgEvt;
}

namespace Zarn::UI {

class ImageDrag;

class DraggableFormation final : public UIBase {
public:
    Engine::ObjectRef<Engine::GameObject> spotLight;
    Engine::ObjectRef<Engine::GameObject> cameOutEff; // optional
    Engine::ObjectRef<Engine::GameObject> indexText;
    Engine::ObjectRef<ImageDrag> imgDrag; // the image this slot owns now

    void Awake() override;
    void Start() override;
    // Listens for a doll going back to the hero list.
    void RegisterEvt();
    void OnClickCharaBackPkg(const Event::ClickCharaBackPkgEvt& evt);
    // Shows the hero's doll (the first owned card of that hero) under the image; with cameOut the
    // appearance effect plays for 0.5 s of real time. An unknown hero leaves the slot empty.
    void SetDragChara(std::string_view charName, bool cameOut = true);
    // The doll goes back to the pool; the number shows again.
    void RecycleChar();
    // The hero name of the doll ("Ailier" of "Ailier_DollUi(Clone)"); empty when none.
    std::string GetCharaName() const;
    // The doll's name without "(Clone)"; empty when none.
    std::string GetCharaUIName() const;
    // The image's tap: the doll goes back to the hero list (nothing for an empty slot).
    void RecycleDragChara();
    // This slot takes the image: it becomes the image's slot and parent, at the image's place.
    void ChangeDragItem(ImageDrag& image);
    // World position of this slot's image place (where an image it owns rests).
    Engine::Vec3 GetImgWordPos() const;
    bool HasChildChara() const;
    // The active doll under the image, or nullptr.
    Engine::GameObject* GetChildChara() const;
    // The image's transform (the doll's parent), or nullptr.
    Engine::Transform* GetCharaTrans() const;
    void PlayCameOutEff();
    void HideCameOutEff();

    bool SpotLightOn() const;
    void SetSpotLight(bool on);

private:
    bool _hasCameOutEff = false;
};

} // namespace Zarn::UI
