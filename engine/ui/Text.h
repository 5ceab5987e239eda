// A text element: the string (with the game's rich-text tags), its size, colour and alignment.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace Engine {

// Where the text sits in its rectangle: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text final : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    // At least 1.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    TextAnchor alignment() const { return alignment_; }
    // Values outside the nine anchors are kept out: UpperLeft.
    void SetAlignment(TextAnchor a);
    bool richText() const { return richText_; }
    void SetRichText(bool v) { richText_ = v; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

private:
    std::string text_;
    int fontSize_ = 14;
    Color color_ = Color::Black();
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    bool raycastTarget_ = true;
};

} // namespace Engine
