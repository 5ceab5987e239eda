// A text input: the text typed, a length limit, and listeners for changes and the end of editing.
//
// A click focuses it (it becomes the selected object and asks for text input); typed text goes
// in at the caret, Backspace and Delete remove a character before or after it, Left, Right, Home
// and End move it, Return or Escape end the editing, and so does selecting anything else. The
// input method's composition shows at the caret until it is committed. The caret is a child
// "Caret" of the text element, blinking while focused.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace Engine {

class Text;

class InputField final : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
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

    // Shows the text (as plain text: rich-text tags typed are shown as typed).
    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);
    // Shown while the text is empty and nothing is being composed (nullptr: none).
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g) { placeholder_ = g; }

    bool isFocused() const { return focused_; }
    // In code points, 0..length.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int index);

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Set(std::string t, bool notify);
    void Insert(const std::string& typed);
    void Erase(int from, int count);
    void Unfocus(bool endEdit);
    void Show();
    void PlaceCaret();

    std::string text_;
    int characterLimit_ = 0;
    ObjectRef<Text> textComponent_;
    ObjectRef<Graphic> placeholder_;
    ObjectRef<GameObject> caretObject_;
    UiEvent<const std::string&> onValueChanged_;
    UiEvent<const std::string&> onEndEdit_;
    bool focused_ = false;
    int caret_ = 0;
    std::string shown_;
};

} // namespace Engine
