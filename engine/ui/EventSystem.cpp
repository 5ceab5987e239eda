#include "engine/ui/EventSystem.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/Input.h"

#include <algorithm>

namespace Engine {

namespace {

// Only active, enabled components count, so the search in HandlerObject passes over an object
// whose sole handler is switched off.
template <class H> bool HasHandler(const GameObject& o) {
    for (const auto& c : o.Components()) {
        if (dynamic_cast<H*>(c.get()) != nullptr && c->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest ancestor with an active handler of that kind.
template <class H> GameObject* HandlerObject(GameObject* go) {
    for (Transform* t = go != nullptr ? &go->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (HasHandler<H>(*t->gameObject())) {
            return t->gameObject();
        }
    }
    return nullptr;
}

// Calls fn on every active handler of the object, in component order. A handler may switch the
// object off or add components: both are checked before each call.
template <class H, class Fn> void Send(GameObject* o, Fn&& fn) {
    if (o == nullptr) {
        return;
    }
    const ObjectRef<GameObject> ref(o);
    // Indexing instead of iterating survives a handler that grows the component vector, which
    // could invalidate iterators.
    for (size_t i = 0; ref && o->activeInHierarchy() && i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        if (auto* h = dynamic_cast<H*>(c); h != nullptr && c->isActiveAndEnabled()) {
            fn(*h);
        }
    }
}

} // namespace

EventSystem::EventSystem(World& world, Renderer& renderer) : world_(world), renderer_(renderer) {
    hoverPath_.reserve(32);
    nextPath_.reserve(32);
    // The hook captures this, so the destructor has to remove it, and the world must outlive this
    // object.
    hookId_ = world_.AddPhaseHook(FramePhase::Input, [this] { Process(); });
}

EventSystem::~EventSystem() {
    world_.RemovePhaseHook(hookId_);
}

void EventSystem::SetSelected(GameObject* obj) {
    GameObject* old = selected_.Get();
    if (old == obj) {
        return;
    }
    selected_ = obj;
    Send<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may have selected something else. That nested call has then sent its own
    // OnSelect, and this one is skipped.
    if (selected_.Get() == obj) {
        Send<ISelectHandler>(obj, [](ISelectHandler& h) { h.OnSelect(); });
    }
}

const UiHitTarget* EventSystem::Hit(Vec2 screen) {
    if (!targetsFresh_) {
        CollectUiTargets(renderer_, targets_);
        targetsFresh_ = true;
    }
    const IRect vp = renderer_.Viewport();
    const Vec2 device{static_cast<float>(vp.x) + screen.x, static_cast<float>(vp.y + vp.h) - screen.y};
    for (size_t i = targets_.size(); i-- > 0;) {
        const UiHitTarget& t = targets_[i];
        if (!t.clip.Contains(device.x, device.y)) {
            continue;
        }
        if (t.rect.Contains(t.deviceToLocal.Apply(device))) {
            return &t;
        }
    }
    return nullptr;
}

GameObject* EventSystem::Raycast(Vec2 screen) {
    // The scene may have changed since the last event, so a direct query collects the targets
    // anew.
    targetsFresh_ = false;
    const UiHitTarget* t = Hit(screen);
    return t != nullptr ? t->object : nullptr;
}

// The object that a press on `hit` reaches: the nearest one, from `hit` up, that handles a click,
// a press, a drag or a scroll.
static GameObject* PressHandler(GameObject* hit) {
    GameObject* handler = HandlerObject<IPointerClickHandler>(hit);
    if (handler == nullptr) {
        handler = HandlerObject<IPointerDownHandler>(hit);
    }
    if (handler == nullptr) {
        handler = HandlerObject<IBeginDragHandler>(hit);
    }
    if (handler == nullptr) {
        handler = HandlerObject<IScrollHandler>(hit);
    }
    return handler;
}

std::vector<InteractableTarget> EventSystem::InteractableTargets() {
    std::vector<InteractableTarget> out;
    CollectUiTargets(renderer_, targets_);
    targetsFresh_ = true;
    const IRect vp = renderer_.Viewport();
    for (const UiHitTarget& t : targets_) {
        if (t.object == nullptr || !t.deviceToLocal.IsInvertible()) {
            continue;
        }
        GameObject* handler = PressHandler(t.object);
        if (handler == nullptr) {
            continue;
        }
        // The element's bounds on the output, cut to where it is visible.
        const Affine2 toDevice = t.deviceToLocal.Inverse();
        const Vec2 corners[4] = {
            toDevice.Apply({t.rect.x, t.rect.y}), toDevice.Apply({t.rect.xMax(), t.rect.y}),
            toDevice.Apply({t.rect.x, t.rect.yMax()}), toDevice.Apply({t.rect.xMax(), t.rect.yMax()})};
        float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
        for (const Vec2& p : corners) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        x0 = std::max(x0, static_cast<float>(t.clip.x));
        y0 = std::max(y0, static_cast<float>(t.clip.y));
        x1 = std::min(x1, static_cast<float>(t.clip.x + t.clip.w));
        y1 = std::min(y1, static_cast<float>(t.clip.y + t.clip.h));
        if (!(x1 - x0 >= 1.f && y1 - y0 >= 1.f)) {
            continue;
        }
        const Vec2 device{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
        const Vec2 screen{device.x - static_cast<float>(vp.x), static_cast<float>(vp.y + vp.h) - device.y};
        const UiHitTarget* top = Hit(screen);
        // Covered there by another element, unless that element passes the press to the same
        // handler (a button's own label or picture).
        if (top == nullptr || (top->object != t.object && PressHandler(top->object) != handler)) {
            continue;
        }
        if (std::none_of(out.begin(), out.end(),
                         [handler](const InteractableTarget& o) { return o.handler == handler; })) {
            out.push_back({t.object, handler, screen}); // once per handler: its first visible part
        }
    }
    targetsFresh_ = false; // the scene may change before the next hit test
    return out;
}

void EventSystem::UpdateHover(GameObject* hit, const Camera* cam) {
    nextPath_.clear();
    for (Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr; t = t->parent()) {
        nextPath_.emplace_back(t->gameObject());
    }
    data_.pointerEnter = hit;
    data_.enterEventCamera = cam;
    auto contains = [](const std::vector<ObjectRef<GameObject>>& list, const ObjectRef<GameObject>& r) {
        return std::find(list.begin(), list.end(), r) != list.end();
    };
    // Exits go from the old hit object outwards, and the enters below go from the root inwards.
    // Ancestors shared by both paths get neither call.
    for (const ObjectRef<GameObject>& old : hoverPath_) {
        if (!contains(nextPath_, old)) {
            Send<IPointerExitHandler>(old.Get(), [this](IPointerExitHandler& h) { h.OnPointerExit(data_); });
        }
    }
    for (size_t i = nextPath_.size(); i-- > 0;) {
        if (!contains(hoverPath_, nextPath_[i])) {
            Send<IPointerEnterHandler>(nextPath_[i].Get(),
                                       [this](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
        }
    }
    // The path is replaced only now, so hovered() still gives the previous object during the calls
    // above. Swapping lets both buffers be reused.
    std::swap(hoverPath_, nextPath_);
}

void EventSystem::Press(Vec2 p, GameObject* hit, const Camera* cam) {
    data_.position = p;
    data_.pressPosition = p;
    data_.delta = {};
    data_.dragging = false;
    data_.eligibleForClick = true;
    // Set before any handler runs, since a handler gets data_ by reference and may clear the flag
    // to let a drag start without the distance test.
    data_.useDragThreshold = true;
    data_.pressEventCamera = cam;
    data_.rawPointerPress = hit;
    rawPress_ = hit;
    GameObject* down = HandlerObject<IPointerDownHandler>(hit);
    GameObject* click = HandlerObject<IPointerClickHandler>(hit);
    // The nearest pointer-down handler takes the press, and the nearest click handler only when
    // there is none. Release sends a click only if this object is also the click handler found
    // there.
    GameObject* pressObj = down != nullptr ? down : click;
    press_ = pressObj;
    data_.pointerPress = pressObj;
    pressed_ = true;
    // Selection follows the press: an element that takes it, or nothing.
    GameObject* sel = HandlerObject<ISelectHandler>(hit);
    if (sel != selected_.Get()) {
        SetSelected(sel);
    }
    Send<IPointerDownHandler>(down, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    drag_ = HandlerObject<IDragHandler>(hit);
    data_.pointerDrag = drag_.Get();
    Send<IInitializePotentialDragHandler>(
        drag_.Get(), [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::Move(Vec2 p) {
    data_.delta = p - data_.position;
    data_.position = p;
    if (!pressed_) {
        return;
    }
    data_.pointerPress = press_.Get();
    data_.pointerDrag = drag_.Get();
    if (drag_ && !data_.dragging) {
        // Up to a height of 960 pixels the threshold stays as set, and above that it grows in
        // proportion: 10 becomes 20 at 1920.
        const float threshold = dragThreshold_ * std::max(1.f, static_cast<float>(Screen::Height()) / 960.f);
        if (!data_.useDragThreshold || Vec2::Distance(p, data_.pressPosition) >= threshold) {
            data_.dragging = true;
            Send<IBeginDragHandler>(drag_.Get(), [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
            if (press_.Get() != drag_.Get()) {
                // The press turned into a drag of something else: it ends without a click.
                Send<IPointerUpHandler>(press_.Get(), [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
                data_.eligibleForClick = false;
                press_ = nullptr;
                data_.pointerPress = nullptr;
            }
        }
    }
    // Tests drag_ again because OnBeginDrag may have destroyed the object. If it is still there,
    // the move that starts the drag also delivers the first OnDrag.
    if (data_.dragging && drag_) {
        Send<IDragHandler>(drag_.Get(), [this](IDragHandler& h) { h.OnDrag(data_); });
    }
}

void EventSystem::Release(Vec2 p, GameObject* hit) {
    data_.delta = p - data_.position;
    data_.position = p;
    data_.pointerPress = press_.Get();
    data_.pointerDrag = drag_.Get();
    GameObject* pressObj = press_.Get();
    Send<IPointerUpHandler>(pressObj, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* click = HandlerObject<IPointerClickHandler>(hit);
    // Tests press_ again because OnPointerUp may have destroyed the object that pressObj points
    // to.
    if (pressObj != nullptr && pressObj == click && data_.eligibleForClick && press_) {
        ++data_.clickCount;
        Send<IPointerClickHandler>(pressObj, [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging && drag_) {
        Send<IEndDragHandler>(drag_.Get(), [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    // Cleared only after the last send, so isDragging() stays true while the handlers that end a
    // drag run.
    press_ = nullptr;
    rawPress_ = nullptr;
    drag_ = nullptr;
    data_.dragging = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    pressed_ = false;
}

void EventSystem::Process() {
    Input::BeginFrame();
    targetsFresh_ = false;
    const auto& events = Input::pointerEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        const PointerEvent e = events[i];
        const UiHitTarget* t = Hit(e.position);
        GameObject* hit = t != nullptr ? t->object : nullptr;
        const Camera* cam = t != nullptr ? t->eventCamera : nullptr;
        switch (e.type) {
        case PointerEventType::Move:
            Move(e.position);
            UpdateHover(hit, cam);
            break;
        case PointerEventType::Down:
            if (pressed_) {
                Release(e.position, hit); // a press without its release: end it first
            }
            Move(e.position);
            UpdateHover(hit, cam);
            Press(e.position, hit, cam);
            targetsFresh_ = false;
            break;
        case PointerEventType::Up:
            if (pressed_) {
                // Moving first lets a release far from the last known position still start a drag,
                // which can cancel the click.
                Move(e.position);
                Release(e.position, hit);
                targetsFresh_ = false;
                // Tests the point again instead of reusing hit, since a click may have opened or
                // closed something under the pointer.
                const UiHitTarget* after = Hit(e.position);
                UpdateHover(after != nullptr ? after->object : nullptr,
                            after != nullptr ? after->eventCamera : nullptr);
            }
            break;
        case PointerEventType::Scroll:
            data_.scrollDelta = e.scroll;
            Send<IScrollHandler>(HandlerObject<IScrollHandler>(hit),
                                 [this](IScrollHandler& h) { h.OnScroll(data_); });
            // Reset so that later events do not carry this scroll amount.
            data_.scrollDelta = {};
            break;
        }
    }
    GameObject* sel = selected_.Get();
    if (sel != nullptr && !sel->activeInHierarchy()) {
        SetSelected(nullptr);
        sel = nullptr;
    }
    // Send ignores a null object, so nothing runs when there is no selection.
    Send<IUpdateSelectedHandler>(sel, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
}

} // namespace Engine
