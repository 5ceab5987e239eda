/*
 * Edits a line of UTF-8 text, with the caret and the length limit counted in code points and
 * converted to byte offsets only when the string is cut or changed. Selection gives focus; while
 * focused, OnUpdateSelected applies the frame's key events and then its typed text through Erase
 * and Insert. Each change goes through Show, which refreshes the text component and placeholder,
 * before listeners are told. LateUpdate then positions the caret object from the text's layout,
 * and losing focus goes through Unfocus.
 */
#include "engine/ui/InputField.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a code point. In C3 A9
// only C3 counts, so the pair is one character.
bool IsLead(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
}

// Byte offset of code point `index` of s (the end when past it).
size_t ByteOf(const std::string& s, int index) {
    int count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsLead(s[i])) {
            if (count == index) {
                return i;
            }
            ++count;
        }
    }
    return s.size();
}

int CodePoints(const std::string& s) {
    int n = 0;
    for (char c : s) {
        n += IsLead(c) ? 1 : 0;
    }
    return n;
}

} // namespace

void InputField::Set(std::string t, bool notify) {
    if (characterLimit_ > 0) {
        t.resize(ByteOf(t, characterLimit_));
    }
    // Compared after the cut, so text that differs only beyond the limit changes nothing and
    // notifies nobody.
    if (t == text_) {
        return;
    }
    text_ = std::move(t);
    // The caret is brought into range before Show, which inserts the composition at that position.
    caret_ = std::clamp(caret_, 0, CodePoints(text_));
    Show();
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
        t->SetRichText(false);
        Show();
    }
}

void InputField::SetCaretPosition(int index) {
    caret_ = std::clamp(index, 0, CodePoints(text_));
}

void InputField::Show() {
    // The composition goes only into this displayed copy; text_ holds committed text alone, so
    // limits and listeners ignore what is still being composed.
    shown_ = text_;
    const std::string& composing = Input::compositionString();
    if (focused_ && !composing.empty()) {
        shown_.insert(ByteOf(shown_, caret_), composing);
    }
    if (Text* t = textComponent_.Get()) {
        t->SetText(shown_);
    }
    if (Graphic* p = placeholder_.Get()) {
        Color tint = p->tint();
        // Hiding works through the tint's alpha, which leaves the placeholder's own colour
        // untouched.
        tint.a = shown_.empty() ? 1.f : 0.f;
        p->SetTint(tint);
    }
}

void InputField::Insert(const std::string& typed) {
    std::string add;
    for (char c : typed) {
        // Line breaks and other controls are not typed into a one-line field.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            add.push_back(c);
        }
    }
    if (characterLimit_ > 0) {
        // The limit cuts what is added, never the existing text: with limit 5, 3 characters
        // present and 4 typed, the first 2 go in.
        const int room = characterLimit_ - CodePoints(text_);
        if (room <= 0) {
            return;
        }
        add.resize(ByteOf(add, room));
    }
    if (add.empty()) {
        return;
    }
    std::string next = text_;
    next.insert(ByteOf(next, caret_), add);
    const int added = CodePoints(add);
    text_.swap(next);
    // The caret moves past the new text before Show and the listeners see it.
    caret_ += added;
    Show();
    onValueChanged_.Invoke(text_);
}

// Removes count code points starting at from, both clamped to the text. Delete at the end
// therefore has nothing to remove and sends no change event.
void InputField::Erase(int from, int count) {
    const int len = CodePoints(text_);
    from = std::clamp(from, 0, len);
    count = std::clamp(count, 0, len - from);
    if (count == 0) {
        return;
    }
    const size_t a = ByteOf(text_, from), b = ByteOf(text_, from + count);
    text_.erase(a, b - a);
    caret_ = from;
    Show();
    onValueChanged_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && !focused_) {
        OnSelect();
    }
}

// Clicks on an unfocused field also end up here. The caret starts at the end of the text.
void InputField::OnSelect() {
    Selectable::OnSelect();
    if (!IsInteractable() || focused_) {
        return;
    }
    focused_ = true;
    caret_ = CodePoints(text_);
    Input::SetTextInputWanted(true);
    Show();
}

void InputField::Unfocus(bool endEdit) {
    if (!focused_) {
        return;
    }
    // Cleared first, so Show leaves out the composition, and a deselection following Return finds
    // the field unfocused and does not run onEndEdit again.
    focused_ = false;
    Input::SetTextInputWanted(false);
    Show();
    if (GameObject* c = caretObject_.Get()) {
        c->SetActive(false);
    }
    if (endEdit) {
        EndEdit();
    }
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    Unfocus(true);
}

void InputField::OnUpdateSelected() {
    if (!focused_ || !IsInteractable()) {
        return;
    }
    for (const KeyEvent& k : Input::keyEvents()) {
        if (!k.down) {
            continue;
        }
        switch (k.key) {
        case KeyCode::Backspace:
            if (caret_ > 0) {
                Erase(caret_ - 1, 1);
            }
            break;
        case KeyCode::Delete:
            Erase(caret_, 1);
            break;
        case KeyCode::Left:
            caret_ = std::max(0, caret_ - 1);
            break;
        case KeyCode::Right:
            caret_ = std::min(CodePoints(text_), caret_ + 1);
            break;
        case KeyCode::Home:
            caret_ = 0;
            break;
        case KeyCode::End:
            caret_ = CodePoints(text_);
            break;
        case KeyCode::Return:
        case KeyCode::Escape:
            Unfocus(true);
            // The remaining key events and the typed text of this update are dropped once editing
            // has ended.
            return;
        default:
            break;
        }
    }
    for (const std::string& typed : Input::textInput()) {
        Insert(typed);
    }
    // The composition may have changed without any text being committed.
    Show();
}

// Creates the caret object the first time a layout is available, then moves it to match the
// displayed text. Its colour and size follow the text component.
void InputField::PlaceCaret() {
    Text* t = textComponent_.Get();
    if (t == nullptr || !t->HasLayout()) {
        return;
    }
    GameObject* caret = caretObject_.Get();
    if (caret == nullptr) {
        caret = world().CreateUIObject("Caret", &t->transform());
        caret->SetLayer(t->gameObject()->layer());
        auto* img = caret->AddComponent<Image>();
        img->SetRaycastTarget(false);
        caretObject_ = caret;
    }
    // Visible during the first half of each whole unit of realtime.
    const bool blinkOn = std::fmod(world().realtime(), 1.0) < 0.5;
    caret->SetActive(focused_ && blinkOn);
    if (!focused_) {
        return;
    }
    const TextLayout& l = t->layout();
    RectTransform* rt = caret->rectTransform();
    const Vec2 pivot = t->gameObject()->rectTransform() != nullptr ? t->gameObject()->rectTransform()->pivot()
                                                                   : Vec2{0.5f, 0.5f};
    // Anchored at the text's pivot, the caret's local position is in the layout's coordinates.
    rt->SetAnchors(pivot, pivot);
    // With a top-left pivot, the position set below is the caret's upper left corner and its
    // height extends downward.
    rt->SetPivot({0.f, 1.f});
    // The layout includes the composition, so its cursor is added: caret 3 with composition cursor
    // 2 gives index 5.
    const int index = caret_ + (Input::compositionString().empty() ? 0 : Input::compositionCursor());
    float x = 0.f, y = 0.f, h = static_cast<float>(t->fontSize());
    if (!l.characters.empty()) {
        const size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(l.characters.size())));
        const TextCharInfo& c = i < l.characters.size() ? l.characters[i] : l.characters.back();
        // Past the last character there is no entry to read, so the caret takes that character's
        // right edge.
        x = i < l.characters.size() ? c.cursorPos.x : c.cursorPos.x + c.charWidth;
        y = c.cursorPos.y;
        if (c.line >= 0 && static_cast<size_t>(c.line) < l.lines.size()) {
            h = l.lines[static_cast<size_t>(c.line)].height;
        }
    } else if (!l.lines.empty()) {
        y = l.lines[0].topY;
        h = l.lines[0].height;
        // With no characters to measure from, the horizontal alignment decides: the rectangle's
        // left edge, middle or right edge.
        const int col = static_cast<int>(t->alignment()) % 3;
        const RectF r =
            t->gameObject()->rectTransform() != nullptr ? t->gameObject()->rectTransform()->rect() : RectF{};
        x = col == 0 ? r.x : (col == 1 ? r.x + r.w * 0.5f : r.xMax());
    }
    // One twelfth of the font size, but at least 2 units: size 36 gives 3, size 14 gives 2.
    rt->SetSizeDelta({std::max(2.f, static_cast<float>(t->fontSize()) / 12.f), h});
    rt->SetAnchoredPosition({x, y});
    if (auto* img = caret->GetComponent<Image>()) {
        img->SetColor(t->color());
    }
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    PlaceCaret();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling drops focus without running onEndEdit, unlike deselecting.
    Unfocus(false);
}

} // namespace Engine
