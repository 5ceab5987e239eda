#include "ui/ImageDrag.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasLayout.h"
#include "util/MyLog.h"

namespace Zarn::UI {

void ImageDrag::Awake() {
    _oriPos = transform().localPosition();
}

bool ImageDrag::PointerWorld(const Engine::PointerEventData& e, Engine::Vec3& out) const {
    const Engine::RectTransform* rect = gameObject()->rectTransform();
    if (rect == nullptr) {
        return false;
    }
    return Engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, e.position,
                                                                            e.pressEventCamera, out);
}

void ImageDrag::OnPointerClick(Engine::PointerEventData&) {
    if (!canClick || _isDragging) {
        return;
    }
    onClick.Invoke();
    Uti::MyLog::Log("点击");
}

void ImageDrag::OnBeginDrag(Engine::PointerEventData& e) {
    if (!canDrag) {
        return;
    }
    Engine::Vec3 pointer;
    _grab = PointerWorld(e, pointer) ? transform().position() - pointer : Engine::Vec3{};
    _isDragging = true;
    onBeginDrag.Invoke();
    Uti::MyLog::Log("开始拖拽");
}

void ImageDrag::OnDrag(Engine::PointerEventData& e) {
    if (!_isDragging) {
        return;
    }
    Engine::Vec3 pointer;
    if (PointerWorld(e, pointer)) {
        transform().SetPosition(pointer + _grab);
    }
    onDragging.Invoke();
}

void ImageDrag::OnEndDrag(Engine::PointerEventData&) {
    if (!_isDragging) {
        return;
    }
    _isDragging = false;
    if (!canDrag) {
        return;
    }
    if (autoReset) {
        ResetPos();
    }
    onDragEnd.Invoke();
    Uti::MyLog::Log("结束拖拽");
}

void ImageDrag::ResetPos() {
    transform().SetLocalPosition(_oriPos);
}

} // namespace Zarn::UI
