#include "boot/LocalText.h"

#include "api/IGlobalCfg.h"
#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "framework/Cached.h"

namespace Zarn::UI {

LocalText::~LocalText() {
    StopListening();
}

Data::IGlobalCfg& LocalText::GetGlobalCfg() {
    return Framework::Cached(_globalCfg, *this);
}

void LocalText::Awake() {
    text_ = gameObject()->GetComponent<Engine::Text>();
    // The handler reads key when it runs, so a key changed later is used at the next switch.
    listener_ = Global::OnLanguageChanged.Register([this] { UpdateText(key); });
    if (setTextOnInit) {
        UpdateText(key);
    }
    if (isDynamic) {
        OnValueChange = [this] { UpdateText(key); };
    }
}

void LocalText::OnDestroy() {
    StopListening();
}

void LocalText::StopListening() {
    listener_.UnRegister();
    // Both OnDestroy and the destructor come here, so the handle is emptied for the second call.
    listener_ = {};
}

void LocalText::UpdateText(const std::string& keyStr) {
    if (keyStr.empty()) {
        Engine::Log::Warning("未设置key" + gameObject()->name());
        SetText(std::string(Data::Consts::UnSetKey));
        return;
    }
    std::string val = GetGlobalCfg().GetLangVal(keyStr);
    if (isDynamic) {
        val = OnLanguageChange ? OnLanguageChange(val) : std::string();
    }
    SetText(val);
}

void LocalText::SetText(const std::string& val) {
    // One size in every language: a label is laid out for its rectangle, not squeezed or
    // stretched per language (the layout check holds every language to the same rectangle).
    transform().SetLocalScale({1.f, 1.f, 1.f});
    if (text_ != nullptr) {
        text_->SetText(val);
    }
}

} // namespace Zarn::UI
