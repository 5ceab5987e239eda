// The base of every screen and popup. A panel is made once with the scene, named exactly like
// its member of PanelEnum, and only switched on and off by the interface root: showing runs
// InitWnd (the panel fills itself), hiding runs ClearWnd.
#pragma once

#include "core/Enums.h"
#include "engine/GameObject.h"
#include "ui/UIBase.h"

#include <string_view>

namespace Engine {
class Text;
}

namespace Zarn::UI {

class PanelBase : public UIBase {
public:
    // The layer the panel belongs to (authored; the interface root does not read it).
    Data::PanelType panelType = Data::PanelType::Common;

    // Once, when the panel is registered at the start of the game (the panel is still off).
    virtual void Init() {}
    // Each time the panel is shown.
    virtual void InitWnd() {}
    // Each time the panel is hidden; by default every waiting and shown tip goes.
    virtual void ClearWnd();

    // Switches the panel's object on or off when it is not already so, then runs InitWnd (on) or
    // ClearWnd (off) in either case. `type` is not used here.
    void SetWndState(bool isActive = true, Data::PanelType type = Data::PanelType::Common);
    // Whether the panel's object is on.
    bool GetWndState() const;

    // Small helpers of every panel; null elements are skipped.
    static void SetActive(Engine::GameObject* element, bool state = true);
    static void SetActive(Engine::Transform* element, bool state = true);
    static void SetActive(Engine::Component* element, bool state = true);
    static void SetText(Engine::Text* text, std::string_view context = "");
    static void SetText(Engine::Text* text, int num);
    static void SetText(Engine::Transform* trans, std::string_view context = "");
    static void SetText(Engine::Transform* trans, int num);
    // The child `name` ("a/b" paths too) under trans, or under the panel when trans is null.
    Engine::Transform* GetTrans(Engine::Transform* trans, std::string_view name) const;
    // The object's component of type T, added when it has none.
    template <class T> static T* GetOrAddComponent(Engine::GameObject& obj) {
        if (T* c = obj.GetComponent<T>()) {
            return c;
        }
        return obj.AddComponent<T>();
    }
};

} // namespace Zarn::UI
