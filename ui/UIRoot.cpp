#include "ui/UIRoot.h"

#include "api/IResourceSys.h"
#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "ui/PanelBase.h"

namespace Zarn::UI {

namespace {

// The root's findings; they belong to the root that woke last.
struct RootState {
    Engine::ObjectRef<UIRoot> ins;
    Engine::ObjectRef<Engine::GameObject> gameUI;
    Engine::ObjectRef<Engine::Canvas> mainCanvas;
    Engine::ObjectRef<Engine::CanvasScaler> canvasScaler;
    Engine::ObjectRef<Engine::Camera> uiCamera;
    Engine::ObjectRef<Engine::GameObject> bg, common, popUI;
    // Filled in OnStartGame, not in Awake.
    std::vector<Engine::ObjectRef<PanelBase>> uiBases;
};

RootState& State() {
    return Engine::Context::Current().Get<RootState>();
}

// Accepts a null parent so that calls can be nested: if WorldCanvas is missing, the lookup of
// PopUI inside it also gives null.
Engine::GameObject* Child(Engine::GameObject* of, std::string_view path) {
    if (of == nullptr) {
        return nullptr;
    }
    Engine::Transform* t = of->transform().Find(path);
    return t != nullptr ? t->gameObject() : nullptr;
}

} // namespace

UIRoot* UIRoot::Ins() {
    return State().ins.Get();
}

Engine::GameObject* UIRoot::GameUI() {
    return State().gameUI.Get();
}

Engine::Canvas* UIRoot::MainCanvas() {
    return State().mainCanvas.Get();
}

Engine::CanvasScaler* UIRoot::CanvasScaler() {
    return State().canvasScaler.Get();
}

Engine::Camera* UIRoot::UICamera() {
    return State().uiCamera.Get();
}

Engine::GameObject* UIRoot::Layer(Data::PanelType type) {
    switch (type) {
    case Data::PanelType::Bg:
        return State().bg.Get();
    case Data::PanelType::PopUI:
        return State().popUI.Get();
    case Data::PanelType::Common:
        // Leaves the switch for the return below, which also serves values outside the enum.
        break;
    }
    return State().common.Get();
}

// Returns a fresh vector, so callers can loop over it while panels are shown, hidden or registered
// again.
std::vector<PanelBase*> UIRoot::UIBases() {
    std::vector<PanelBase*> out;
    for (const auto& p : State().uiBases) {
        if (PanelBase* panel = p.Get()) {
            out.push_back(panel);
        }
    }
    return out;
}

void UIRoot::Awake() {
    RootState& s = State();
    // Starts from empty state, so nothing found by an earlier root remains where this one lacks a
    // child.
    s = RootState{};
    s.ins = this;
    s.gameUI = gameObject();
    if (Engine::GameObject* d = design.Get()) {
        d->SetActive(false); // nothing authored shows before it is asked for
    }
    Engine::GameObject* canvas = Child(gameObject(), "Canvas");
    s.mainCanvas = canvas != nullptr ? canvas->GetComponent<Engine::Canvas>() : nullptr;
    s.canvasScaler = canvas != nullptr ? canvas->GetComponent<Engine::CanvasScaler>() : nullptr;
    Engine::GameObject* cam = Child(gameObject(), "UICamera");
    s.uiCamera = cam != nullptr ? cam->GetComponent<Engine::Camera>() : nullptr;
    s.bg = Child(canvas, Bg);
    s.common = Child(canvas, Common);
    s.popUI = Child(Child(gameObject(), "WorldCanvas"), PopUI);
    // A missing child is only reported. Its reference stays null, and the code that uses it tests
    // for that: SetParent, for one, leaves the panel where it is.
    if (!s.mainCanvas || !s.uiCamera || !s.bg || !s.common || !s.popUI) {
        Engine::Log::Warning("UIRoot: the interface root needs the children Canvas (with Bg and Common), "
                             "UICamera and WorldCanvas/PopUI");
    }
}

void UIRoot::Start() {
    (void)GetResLoad();
    OnEvent<Event::StartGameEvt>(this, &UIRoot::OnStartGame);
    // Game logic opens screens through the interface event system (the battle its result screens).
    OnEvent<Event::ShowPanelEvt>(this,
                                 [](UIRoot&, const Event::ShowPanelEvt& e) { ShowPanel(e.Panel, e.Layer); });
    // ... and shows or hides the idle road's layer the same way.
    OnEvent<Event::CameraMaskEvt>(this, [](UIRoot&, const Event::CameraMaskEvt& e) {
        if (e.Draw) {
            OpenMask(e.Layer);
        } else {
            CloseMask(e.Layer);
        }
    });
}

void UIRoot::OnDestroy() {
    // If a newer root has already woken, the state is its own and must survive the end of this
    // one.
    if (State().ins.Get() == this) {
        State() = RootState{};
    }
}

void UIRoot::OnStartGame(const Event::StartGameEvt& /*evt*/) {
    RootState& s = State();
    s.uiBases.clear();
    if (Engine::GameObject* d = design.Get()) {
        // Direct children only: a panel nested deeper under `design` is not registered and cannot
        // be shown by name.
        for (Engine::Transform* child : d->transform().Children()) {
            if (auto* panel = child->gameObject()->GetComponent<PanelBase>()) {
                s.uiBases.emplace_back(panel);
            }
        }
    }
    // Runs after the whole list is built, so a panel's Init can already find the others. This is
    // the panel's own SetWndState, which does not go through SetParent here, so the loop itself
    // does not move panels to a layer.
    for (PanelBase* panel : UIBases()) {
        panel->Init();
        panel->SetWndState(false, Data::PanelType::Common);
    }
}

void UIRoot::SetWndState(std::string_view panelName, bool isActive, Data::PanelType type) {
    // A copy: a panel's InitWnd or ClearWnd may show or hide others.
    for (PanelBase* panel : UIBases()) {
        // An exact match on the object's name, not on its type. The loop goes on after a hit, so
        // panels that share a name switch together; a name that matches none does nothing, without
        // a warning.
        if (panel->gameObject()->name() != panelName) {
            continue;
        }
        panel->SetWndState(isActive, type);
        SetParent(*panel, type);
    }
}

void UIRoot::ShowPanel(Data::PanelEnum panel, Data::PanelType type) {
    // The text for the enum value must equal the panel object's name, or nothing matches.
    ShowPanel(Data::ToString(panel), type);
}

void UIRoot::ShowPanel(std::string_view panelName, Data::PanelType type) {
    SetWndState(panelName, true, type);
}

void UIRoot::HidePanel(Data::PanelEnum panel, Data::PanelType type) {
    HidePanel(Data::ToString(panel), type);
}

void UIRoot::HidePanel(std::string_view panelName, Data::PanelType type) {
    SetWndState(panelName, false, type);
}

void UIRoot::SetParent(PanelBase& panel, Data::PanelType type) {
    Engine::GameObject* layer = Layer(type);
    if (layer == nullptr) {
        return;
    }
    Engine::Transform& t = panel.transform();
    // Reparents only when the layer changes, but the move to the end below happens each time, so a
    // panel shown again in the same layer still comes last.
    if (t.parent() != &layer->transform()) {
        t.SetParent(&layer->transform(), true);
    }
    t.SetAsLastSibling();
}

void UIRoot::OpenMask(int x) {
    if (Engine::Camera* cam = UICamera()) {
        // The & 31 keeps the shift below 32, since a larger one is undefined for a 32-bit value: x
        // = 33 sets bit 1, and x = -1 sets bit 31.
        cam->SetCullingMask(cam->cullingMask() | (1u << (static_cast<unsigned>(x) & 31u)));
    }
}

void UIRoot::CloseMask(int x) {
    if (Engine::Camera* cam = UICamera()) {
        // Clears the one bit and keeps the others: mask 7 with x = 1 becomes 5.
        cam->SetCullingMask(cam->cullingMask() & ~(1u << (static_cast<unsigned>(x) & 31u)));
    }
}

void UIRoot::SetResolution(int width, int height, float matchOnWidthOrHeight) {
    if (Engine::CanvasScaler* scaler = CanvasScaler()) {
        scaler->SetReferenceResolution({static_cast<float>(width), static_cast<float>(height)});
        scaler->SetMatchWidthOrHeight(matchOnWidthOrHeight);
    }
}

} // namespace Zarn::UI
