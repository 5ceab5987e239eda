#include "ui/DraggableFormation.h"

#include "api/CardData.h"
#include "api/Commands.h"
#include "api/Events.h"
#include "api/IGameSystem.h"
#include "api/IInventoryData.h"
#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/ImageDrag.h"
#include "ui/PanelBase.h"
#include "util/CommonUti.h"
#include "util/ObjectPool.h"
#include "util/TimerManager.h"

namespace Zarn::UI {

namespace {
constexpr float kCameOutTime = 0.5f;
constexpr std::string_view kHitArea = "Hit"; // the image's tap area, not a doll
} // namespace

void DraggableFormation::Awake() {
    _hasCameOutEff = static_cast<bool>(cameOutEff);
    if (!imgDrag) {
        if (Engine::Transform* item = transform().Find(Data::Consts::DragItemPath)) {
            imgDrag = item->gameObject()->GetComponent<ImageDrag>();
        }
    }
    if (ImageDrag* image = imgDrag.Get()) {
        ChangeDragItem(*image);
    }
}

void DraggableFormation::Start() {
    RegisterEvt();
}

void DraggableFormation::RegisterEvt() {
    OnEvent<Event::ClickCharaBackPkgEvt>(
        this, [](DraggableFormation& slot, const Event::ClickCharaBackPkgEvt& evt) {
            slot.OnClickCharaBackPkg(evt);
        });
}

void DraggableFormation::OnClickCharaBackPkg(const Event::ClickCharaBackPkgEvt& evt) {
    if (HasChildChara() && GetCharaUIName() == evt.CharaUiNam) {
        RecycleChar();
    }
}

void DraggableFormation::SetDragChara(std::string_view charName, bool cameOut) {
    Engine::Transform* holder = GetCharaTrans();
    if (holder == nullptr) {
        return;
    }
    const Data::CardDataPtr card = GetInventoryData().GetPkgCardByCharName(charName);
    if (!card) {
        return; // no owned card of that hero: the slot stays as it is
    }
    Engine::GameObject* doll =
        GetGameSys().SpawnCharUIWithInfo(*card, holder, Data::Consts::DragDollPos, false);
    if (doll == nullptr) {
        return;
    }
    PanelBase::SetActive(indexText.Get(), false);
    if (cameOut) {
        PlayCameOutEff();
    }
}

void DraggableFormation::RecycleChar() {
    while (Engine::GameObject* doll = GetChildChara()) {
        ThirdPart::Utility::ObjectPool::Recycle(doll);
        if (doll->activeSelf()) {
            doll->SetActive(false); // not the pool's: still never counted as placed
        }
    }
    PanelBase::SetActive(indexText.Get(), true);
}

std::string DraggableFormation::GetCharaName() const {
    const std::string ui = GetCharaUIName();
    return ui.substr(0, ui.find('_'));
}

std::string DraggableFormation::GetCharaUIName() const {
    const Engine::GameObject* doll = GetChildChara();
    return doll != nullptr ? Uti::CommonUti::RemoveCloneSuffix(doll->name()) : std::string();
}

void DraggableFormation::RecycleDragChara() {
    if (!HasChildChara()) {
        return;
    }
    Command::ClickCharaBackPkgCmd cmd;
    cmd.CharaUIName = GetCharaUIName();
    SendCommand(cmd);
}

void DraggableFormation::ChangeDragItem(ImageDrag& image) {
    image.curParent = this;
    image.transform().SetParent(&transform(), false);
    image.transform().SetLocalPosition(Data::Consts::DragItemPos);
    imgDrag = &image;
    image.onClick.RemoveAllListeners();
    const Engine::ObjectRef<DraggableFormation> self(this);
    image.onClick.AddListener([self] {
        if (DraggableFormation* slot = self.Get()) {
            slot->RecycleDragChara();
        }
    });
    PanelBase::SetActive(indexText.Get(), !HasChildChara());
}

Engine::Vec3 DraggableFormation::GetImgWordPos() const {
    return transform().TransformPoint(Data::Consts::DragItemPos);
}

bool DraggableFormation::HasChildChara() const {
    return GetChildChara() != nullptr;
}

Engine::GameObject* DraggableFormation::GetChildChara() const {
    const Engine::Transform* holder = GetCharaTrans();
    if (holder == nullptr) {
        return nullptr;
    }
    for (Engine::Transform* child : holder->Children()) {
        if (child->gameObject()->activeSelf() && child->gameObject()->name() != kHitArea) {
            return child->gameObject();
        }
    }
    return nullptr;
}

Engine::Transform* DraggableFormation::GetCharaTrans() const {
    const ImageDrag* image = imgDrag.Get();
    return image != nullptr ? &const_cast<ImageDrag*>(image)->transform() : nullptr;
}

void DraggableFormation::PlayCameOutEff() {
    if (!_hasCameOutEff || !cameOutEff) {
        return;
    }
    PanelBase::SetActive(cameOutEff.Get(), true);
    const Engine::ObjectRef<DraggableFormation> self(this);
    ThirdPart::Utility::TimerManager::QuickTimer(kCameOutTime, [self] {
        if (DraggableFormation* slot = self.Get()) {
            slot->HideCameOutEff();
        }
    });
}

void DraggableFormation::HideCameOutEff() {
    PanelBase::SetActive(cameOutEff.Get(), false);
}

bool DraggableFormation::SpotLightOn() const {
    const Engine::GameObject* light = spotLight.Get();
    return light != nullptr && light->activeSelf();
}

void DraggableFormation::SetSpotLight(bool on) {
    PanelBase::SetActive(spotLight.Get(), on);
}

} // namespace Zarn::UI
