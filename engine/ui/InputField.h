// A text input: the text typed, a length limit, and listeners for changes and the end of editing.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace Engine {

class Text;

class InputField final : public Selectable {
public:
    const std::string& text() const { return text_; }
    // Cut to characterLimit characters (UTF-8 code points); onValueChanged runs only when the
    // stored text changes. The text component, if any, shows it.
    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);
    // 0: no limit. Lowering it cuts the current text (notifying).
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    UiEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
    UiEvent<const std::string&>& onEndEdit() { return onEndEdit_; }
    // The player finished editing: runs onEndEdit with the text when IsInteractable().
    bool EndEdit();

    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);

private:
    void Set(std::string t, bool notify);

    std::string text_;
    int characterLimit_ = 0;
    ObjectRef<Text> textComponent_;
    UiEvent<const std::string&> onValueChanged_;
    UiEvent<const std::string&> onEndEdit_;
};

} // namespace Engine
