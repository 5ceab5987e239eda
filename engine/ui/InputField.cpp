#include "engine/ui/InputField.h"

#include "engine/ui/Text.h"

namespace Engine {

namespace {

// Byte length of the first `limit` UTF-8 code points of s (continuation bytes do not count).
size_t CutPoint(const std::string& s, int limit) {
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        if ((byte & 0xC0u) != 0x80u) {
            if (count == limit) {
                return i;
            }
            ++count;
        }
    }
    return s.size();
}

} // namespace

void InputField::Set(std::string t, bool notify) {
    if (characterLimit_ > 0) {
        t.resize(CutPoint(t, characterLimit_));
    }
    if (t == text_) {
        return;
    }
    text_ = std::move(t);
    if (Text* shown = textComponent_.Get()) {
        shown->SetText(text_);
    }
    if (notify) {
        onValueChanged_.Invoke(text_);
    }
}

void InputField::SetText(std::string t) {
    Set(std::move(t), true);
}

void InputField::SetTextWithoutNotify(std::string t) {
    Set(std::move(t), false);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    Set(text_, true);
}

bool InputField::EndEdit() {
    if (!IsInteractable()) {
        return false;
    }
    onEndEdit_.Invoke(text_);
    return true;
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    if (t != nullptr) {
        t->SetText(text_);
    }
}

} // namespace Engine
