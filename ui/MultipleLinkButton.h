// A text link with drawn underlines, one under each laid-out line of the text, rebuilt when the
// text's character count changes. Clicking the text calls ClickEvent; pressing dims the
// underlines.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

#include <functional>
#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Zarn::UI {

struct UnderlineProperty {
    Engine::Color Color;
    Engine::Vec3 Position; // the line's first character's cursor x, its cursor y less the line's height
    float Width = 0.f;
    float Height = 0.f;
    Engine::Vec2 Pivot; // by the text's alignment
};

class MultipleLinkButton final : public Engine::Component,
                                 public Engine::IPointerDownHandler,
                                 public Engine::IPointerUpHandler {
public:
    static constexpr float kPressedAlpha = 0.7f;

    std::function<void()> ClickEvent;

    // One property per laid-out line of the text (empty before the text was laid out).
    static std::vector<UnderlineProperty> UnderlineProperties(const Engine::Text& text);
    // The underline images, one per line, in line order.
    std::vector<Engine::Image*> Lines() const;

    // Takes the text on this object and makes it clickable.
    void Start() override;
    // Builds the underlines once the text has lines, and again when its character count changes.
    void Update() override;
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

private:
    void BuildUnderlines();
    void ScaleAlpha(float factor);

    Engine::ObjectRef<Engine::Text> _text;
    int _curCharacterCount = 0;
    std::vector<Engine::ObjectRef<Engine::Image>> _lines;
    bool _isInitUnderline = false;
};

} // namespace Zarn::UI
