/*
 * Draws an underline image beneath each laid-out line of a text and turns that text into a
 * clickable link. Start finds the text and its button, Update waits until a layout exists, and
 * BuildUnderlines turns the measurements from UnderlineProperties into child images. The images
 * are kept as references in line order. The pointer handlers only multiply the alpha of these
 * images, so a press and its release belong together as a pair.
 */
#include "ui/MultipleLinkButton.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace Zarn::UI {

namespace {

// The anchor's number runs row by row in threes, so the remainder gives the column and the whole
// quotient the row: 5 gives x = 1 and y = 0.5, middle right. The division of v must stay an
// integer one.
Engine::Vec2 PivotOf(Engine::TextAnchor a) {
    const int v = static_cast<int>(a);
    const float x = (v % 3) * 0.5f;       // left, centre, right
    const float y = 1.f - (v / 3) * 0.5f; // upper, middle, lower
    return {x, y};
}

} // namespace

std::vector<UnderlineProperty> MultipleLinkButton::UnderlineProperties(const Engine::Text& text) {
    std::vector<UnderlineProperty> out;
    const Engine::TextLayout& layout = text.layout();
    const auto& chars = layout.characters;
    // Whole-number division: size 24 gives a thickness of 2, and a size below 10 gives 0, which is
    // raised to 1 further down.
    const int height = text.fontSize() / 10;
    const Engine::Vec2 pivot = PivotOf(text.alignment());
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const Engine::TextLineInfo& line = layout.lines[l];
        const size_t first = static_cast<size_t>(line.startCharIdx);
        if (first >= chars.size()) {
            continue;
        }
        // The line runs to the character before the next one whose cursor lies further left (or
        // the text's end); trailing blanks and line breaks do not count.
        size_t last = first;
        for (size_t i = first + 1; i < chars.size() && chars[i].cursorPos.x >= chars[i - 1].cursorPos.x;
             ++i) {
            // The cursor test alone misses a next line that starts no further left, such as a
            // short centred line below a long one; the line number catches it.
            if (chars[i].line != static_cast<int>(l)) {
                break;
            }
            last = i;
        }
        const float startX = chars[first].cursorPos.x;
        // Our layout has no caret after the last character: the line ends where its last
        // visible character ends, as wide as the laid-out line.
        const float width =
            std::fmax(0.f, std::fmin(chars[last].cursorPos.x + chars[last].charWidth - startX, line.width));
        UnderlineProperty p;
        p.Color = text.color();
        p.Height = static_cast<float>(height == 0 ? 1 : height);
        p.Width = width;
        p.Position = {startX, chars[first].cursorPos.y - line.height, 0.f};
        p.Pivot = pivot;
        out.push_back(p);
    }
    return out;
}

std::vector<Engine::Image*> MultipleLinkButton::Lines() const {
    std::vector<Engine::Image*> out;
    for (const auto& l : _lines) {
        if (Engine::Image* img = l.Get()) {
            out.push_back(img);
        }
    }
    return out;
}

void MultipleLinkButton::Start() {
    _text = gameObject()->GetComponent<Engine::Text>();
    if (!_text) {
        return;
    }
    auto* button = _text->gameObject()->GetComponent<Engine::Button>();
    if (button == nullptr) {
        button = _text->gameObject()->AddComponent<Engine::Button>();
    }
    // The listener holds a reference instead of the bare pointer, so a click after this component
    // is gone does nothing. ClickEvent is read at the click, so it may be set after Start.
    const Engine::ObjectRef<MultipleLinkButton> self(this);
    button->onClick().AddListener([self] {
        if (MultipleLinkButton* link = self.Get(); link != nullptr && link->ClickEvent) {
            link->ClickEvent();
        }
    });
}

void MultipleLinkButton::Update() {
    Engine::Text* text = _text.Get();
    if (text == nullptr || !text->HasLayout() || text->layout().lines.empty()) {
        return;
    }
    const int count = static_cast<int>(text->layout().characters.size());
    // The flag forces the first build even when the count equals the initial 0.
    if (!_isInitUnderline) {
        _isInitUnderline = true;
        _curCharacterCount = count;
        BuildUnderlines();
    } else if (count != _curCharacterCount) {
        _curCharacterCount = count;
        BuildUnderlines();
    }
}

// Needs a live text, which Update has checked. Every child of the text's object is removed here,
// so that object must not carry children meant to stay.
void MultipleLinkButton::BuildUnderlines() {
    Engine::Text* text = _text.Get();
    Engine::GameObject* owner = text->gameObject();
    for (Engine::Transform* child : owner->transform().Children()) {
        child->gameObject()->SetActive(false);
        world().Destroy(child->gameObject());
    }
    _lines.clear();
    const Engine::Vec2 textPivot =
        owner->rectTransform() != nullptr ? owner->rectTransform()->pivot() : Engine::Vec2{0.5f, 0.5f};
    const std::vector<UnderlineProperty> props = UnderlineProperties(*text);
    for (size_t i = 0; i < props.size(); ++i) {
        const UnderlineProperty& p = props[i];
        Engine::GameObject* go = world().CreateUIObject("underline" + std::to_string(i), &owner->transform());
        go->SetLayer(owner->layer());
        Engine::RectTransform* rt = go->rectTransform();
        // Anchored at the text's pivot: the layout's coordinates are relative to it.
        rt->SetAnchors(textPivot, textPivot);
        rt->SetPivot(p.Pivot);
        // A sprite of Width x Height whole pixels in the colour, at its pixel size.
        rt->SetSizeDelta({std::floor(p.Width), std::floor(p.Height)});
        // The underline's own pivot decides which of its points is placed: the left edge at the
        // line's start, the centre on the anchor, or the right edge at start plus width, so -40
        // and 100 give 60. Comparing floats exactly works because PivotOf yields exactly 0, 0.5 or
        // 1.
        float x = p.Position.x;
        if (p.Pivot.x == 0.5f) {
            x = 0.f;
        } else if (p.Pivot.x == 1.f) {
            x = p.Position.x + p.Width;
        }
        rt->SetLocalPosition({x, p.Position.y, 0.f});
        auto* image = go->AddComponent<Engine::Image>();
        image->SetColor(p.Color);
        // The underline must not catch the pointer in place of the text.
        image->SetRaycastTarget(false);
        _lines.emplace_back(image);
    }
}

void MultipleLinkButton::ScaleAlpha(float factor) {
    for (Engine::Image* img : Lines()) {
        Engine::Color c = img->color();
        c.a *= factor;
        img->SetColor(c);
    }
}

void MultipleLinkButton::OnPointerDown(Engine::PointerEventData& /*e*/) {
    ScaleAlpha(kPressedAlpha);
}

void MultipleLinkButton::OnPointerUp(Engine::PointerEventData& /*e*/) {
    // The reciprocal undoes the press: alpha 1 drops to 0.7 and returns to about 1.
    ScaleAlpha(1.f / kPressedAlpha);
}

} // namespace Zarn::UI
