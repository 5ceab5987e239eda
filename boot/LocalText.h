// A localised label: shows the text of its key in the current language and refreshes itself on
// every language switch, also while its object is hidden. It starts listening when its object
// first becomes active and stops when it is destroyed.
#pragma once

#include "api/ZarnBase.h"
#include "core/Global.h"
#include "engine/Component.h"

#include <functional>
#include <string>

namespace Engine {
class Text;
}

namespace Zarn::Data {
class IGlobalCfg;
}

namespace Zarn::UI {

class LocalText final : public Engine::Component, public ZarnController {
public:
    ~LocalText() override;

    // Settings; set before the object first becomes active (a template does).
    bool setTextOnInit = true;
    bool isDynamic = false;
    std::string key;
    // A dynamic label's owner fills the placeholders of the text; without it the label is empty.
    std::function<std::string(const std::string&)> OnLanguageChange;
    // Made for dynamic labels when they first become active: refreshes the label.
    std::function<void()> OnValueChange;

    void Awake() override;
    void OnDestroy() override;

    void UpdateText(const std::string& keyStr);
    void SetText(const std::string& val);

private:
    Data::IGlobalCfg& GetGlobalCfg();
    void StopListening();

    Engine::Text* text_ = nullptr;         // the label's text on the same object, if any
    Framework::UnRegisterHandle listener_; // set while listening
    Data::IGlobalCfg* _globalCfg = nullptr;
};

} // namespace Zarn::UI
