// The interface root: the three panel layers ("Bg" and "Common" under "Canvas", "PopUI" under
// "WorldCanvas"), the interface camera "UICamera" and the main canvas "Canvas", all children of
// the object that carries it; and the list of every panel, registered from the `design`
// container at the start of the game. Panels are shown and hidden by name.
//
// Screens that game logic opens (ShowPanelEvt, from the interface event system) are shown here.
// How the layers stack is the scene's: "WorldCanvas" draws after "Canvas", so the pop-up layer
// is above the other two. The static state belongs to the root that woke last and is cleared when
// it is destroyed; with no root in the scene every call does nothing.
#pragma once

#include "api/Events.h"
#include "core/AssetNames.h"
#include "core/Enums.h"
#include "engine/Object.h"
#include "ui/UIBase.h"

#include <string_view>
#include <vector>

namespace Engine {
class Camera;
class Canvas;
class CanvasScaler;
class GameObject;
} // namespace Engine

namespace Zarn::UI {

class PanelBase;

class UIRoot final : public UIBase {
public:
    static constexpr std::string_view Bg = "Bg";
    static constexpr std::string_view Common = "Common";
    static constexpr std::string_view PopUI = "PopUI";

    // The container under which every panel is authored (switched off when the root wakes).
    Engine::ObjectRef<Engine::GameObject> design;

    // nullptr while no root lives.
    static UIRoot* Ins();
    static Engine::GameObject* GameUI();
    static Engine::Canvas* MainCanvas();
    static Engine::CanvasScaler* CanvasScaler();
    static Engine::Camera* UICamera();
    // The layer object of a type ("Common" for any value that is not a layer).
    static Engine::GameObject* Layer(Data::PanelType type);
    // The registered panels, in registration order (freed ones skipped).
    static std::vector<PanelBase*> UIBases();

    // Every registered panel of that object name: SetWndState(true), then to the end of the layer.
    static void ShowPanel(Data::PanelEnum panel, Data::PanelType type = Data::PanelType::Common);
    static void ShowPanel(std::string_view panelName, Data::PanelType type = Data::PanelType::Common);
    // The same with SetWndState(false); the hidden panel also moves to the layer of `type`.
    static void HidePanel(Data::PanelEnum panel, Data::PanelType type = Data::PanelType::Common);
    static void HidePanel(std::string_view panelName, Data::PanelType type = Data::PanelType::Common);
    // Makes the panel the last child of the layer, keeping its place in the world.
    static void SetParent(PanelBase& panel, Data::PanelType type);
    // Sets or clears bit x (modulo 32) of the interface camera's culling mask: objects on scene
    // layer x are drawn or not.
    static void OpenMask(int x);
    static void CloseMask(int x);
    static void SetResolution(int width, int height, float matchOnWidthOrHeight);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Registers the panels under `design` in child order, then Init and ClearWnd of each in turn.
    void OnStartGame(const Event::StartGameEvt& evt);
    static void SetWndState(std::string_view panelName, bool isActive, Data::PanelType type);
};

} // namespace Zarn::UI
