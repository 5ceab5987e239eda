// The engine's kit: the one place that knows every engine component type, and registers them by
// name for templates.
#include "engine/ComponentRegistry.h"

#include "engine/Camera.h"
#include "engine/kit/AnimationComponents.h"
#include "engine/render/WorldDrawable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine {

namespace {

// Enumerations go through templates as their int values.
template <class E, class T> auto SetEnum(void (T::*set)(E)) {
    return [set](T& c, int v) { (c.*set)(static_cast<E>(v)); };
}
template <class E, class T> auto GetEnum(E (T::*get)() const) {
    return [get](const T& c) { return static_cast<int>((c.*get)()); };
}

// The control's look follows this graphic (the first graphic of the referenced object).
template <class T> ComponentTypeBuilder<T>& TargetGraphic(ComponentTypeBuilder<T>& b) {
    return b.Ref(
        "targetGraphic",
        [](T& c, GameObject* go) {
            if (go != nullptr) {
                c.SetTargetGraphic(go->GetComponent<Graphic>());
            }
        },
        [](const T& c) { return c.targetGraphic() ? c.targetGraphic()->gameObject() : nullptr; });
}

void RegisterUi() {
    ComponentRegistry::Register(
        ComponentTypeBuilder<Canvas>("Canvas")
            .Enum("renderMode", SetEnum(&Canvas::SetRenderMode), GetEnum(&Canvas::renderMode), 3)
            .Int("sortingOrder", &Canvas::SetSortingOrder, &Canvas::sortingOrder)
            .Ref(
                "worldCamera",
                [](Canvas& c, GameObject* go) {
                    c.SetWorldCamera(go ? go->GetComponent<Camera>() : nullptr);
                },
                [](const Canvas& c) { return c.worldCamera() ? c.worldCamera()->gameObject() : nullptr; },
                "Camera")
            .Build());
    ComponentRegistry::Register(ComponentTypeBuilder<RectMask2D>("RectMask2D").Build());
    ComponentRegistry::Register(ComponentTypeBuilder<CanvasScaler>("CanvasScaler")
                                    .Vector2("referenceResolution", &CanvasScaler::SetReferenceResolution,
                                             &CanvasScaler::referenceResolution)
                                    .Float("matchWidthOrHeight", &CanvasScaler::SetMatchWidthOrHeight,
                                           &CanvasScaler::matchWidthOrHeight)
                                    .Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<CanvasGroup>("CanvasGroup")
            .Float("alpha", &CanvasGroup::SetAlpha, &CanvasGroup::alpha)
            .Bool("interactable", &CanvasGroup::SetInteractable, &CanvasGroup::interactable)
            .Bool("blocksRaycasts", &CanvasGroup::SetBlocksRaycasts, &CanvasGroup::blocksRaycasts)
            .Bool("ignoreParentGroups", &CanvasGroup::SetIgnoreParentGroups, &CanvasGroup::ignoreParentGroups)
            .Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<Image>("Image")
            .String("sprite", &Image::SetSprite, &Image::sprite)
            .Colour("color", &Image::SetColor, &Image::color)
            .Enum("type", SetEnum(&Image::SetType), GetEnum(&Image::type), 4)
            .Float("fillAmount", &Image::SetFillAmount, &Image::fillAmount)
            .Enum("fillMethod", SetEnum(&Image::SetFillMethod), GetEnum(&Image::fillMethod), 5)
            .Int("fillOrigin", &Image::SetFillOrigin, &Image::fillOrigin)
            .Bool("fillClockwise", &Image::SetFillClockwise, &Image::fillClockwise)
            .Bool("preserveAspect", &Image::SetPreserveAspect, &Image::preserveAspect)
            .Bool("raycastTarget", &Image::SetRaycastTarget, &Image::raycastTarget)
            .Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<Text>("Text")
            .String("text", &Text::SetText, &Text::text)
            .Int("fontSize", &Text::SetFontSize, &Text::fontSize)
            .Colour("color", &Text::SetColor, &Text::color)
            .Enum("alignment", SetEnum(&Text::SetAlignment), GetEnum(&Text::alignment), 9)
            .Bool("richText", &Text::SetRichText, &Text::richText)
            .Bool("raycastTarget", &Text::SetRaycastTarget, &Text::raycastTarget)
            .Enum("horizontalOverflow", SetEnum(&Text::SetHorizontalOverflow),
                  GetEnum(&Text::horizontalOverflow), 2)
            .Enum("verticalOverflow", SetEnum(&Text::SetVerticalOverflow), GetEnum(&Text::verticalOverflow),
                  2)
            .Float("lineSpacing", &Text::SetLineSpacing, &Text::lineSpacing)
            .Bool("resizeTextForBestFit", &Text::SetResizeTextForBestFit, &Text::resizeTextForBestFit)
            .Int("resizeTextMinSize", &Text::SetResizeTextMinSize, &Text::resizeTextMinSize)
            .Int("resizeTextMaxSize", &Text::SetResizeTextMaxSize, &Text::resizeTextMaxSize)
            .String("spriteSheet", &Text::SetSpriteSheet, &Text::spriteSheet)
            .Build());
    {
        ComponentTypeBuilder<Button> b("Button");
        b.Bool("interactable", &Button::SetInteractable, &Button::interactable);
        ComponentRegistry::Register(TargetGraphic(b).Build());
    }
    ComponentRegistry::Register(
        ComponentTypeBuilder<ToggleGroup>("ToggleGroup")
            .Bool("allowSwitchOff", &ToggleGroup::SetAllowSwitchOff, &ToggleGroup::allowSwitchOff)
            .Build());
    ComponentTypeBuilder<Toggle> toggle("Toggle");
    TargetGraphic(toggle);
    ComponentRegistry::Register(
        toggle.Bool("interactable", &Toggle::SetInteractable, &Toggle::interactable)
            .Ref(
                "graphic",
                [](Toggle& t, GameObject* go) { t.SetGraphic(go ? go->GetComponent<Graphic>() : nullptr); },
                [](const Toggle& t) { return t.graphic() ? t.graphic()->gameObject() : nullptr; })
            // References are set last: a toggle authored on then switches its group's others off.
            .Ref(
                "group",
                [](Toggle& t, GameObject* go) { t.SetGroup(go ? go->GetComponent<ToggleGroup>() : nullptr); },
                [](const Toggle& t) { return t.group() ? t.group()->gameObject() : nullptr; }, "ToggleGroup")
            .Bool("isOn", &Toggle::SetIsOnWithoutNotify, &Toggle::isOn)
            .Build());
    ComponentTypeBuilder<Slider> slider("Slider");
    TargetGraphic(slider);
    ComponentRegistry::Register(
        slider.Bool("interactable", &Slider::SetInteractable, &Slider::interactable)
            .Ref("fillRect", &Slider::SetFillRect, &Slider::fillRect)
            .Ref("handleRect", &Slider::SetHandleRect, &Slider::handleRect)
            .Enum("direction", SetEnum(&Slider::SetDirection), GetEnum(&Slider::direction), 4)
            .Float("minValue", &Slider::SetMinValue, &Slider::minValue)
            .Float("maxValue", &Slider::SetMaxValue, &Slider::maxValue)
            .Bool("wholeNumbers", &Slider::SetWholeNumbers, &Slider::wholeNumbers)
            .Float("value", &Slider::SetValueWithoutNotify, &Slider::value)
            .Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<ScrollRect>("ScrollRect")
            .Bool("horizontal", &ScrollRect::SetHorizontal, &ScrollRect::horizontal)
            .Bool("vertical", &ScrollRect::SetVertical, &ScrollRect::vertical)
            .Vector2("normalizedPosition", &ScrollRect::SetNormalizedPosition,
                     &ScrollRect::normalizedPosition)
            .Enum("movementType", SetEnum(&ScrollRect::SetMovementType), GetEnum(&ScrollRect::movementType),
                  3)
            .Float("elasticity", &ScrollRect::SetElasticity, &ScrollRect::elasticity)
            .Bool("inertia", &ScrollRect::SetInertia, &ScrollRect::inertia)
            .Float("decelerationRate", &ScrollRect::SetDecelerationRate, &ScrollRect::decelerationRate)
            .Float("scrollSensitivity", &ScrollRect::SetScrollSensitivity, &ScrollRect::scrollSensitivity)
            .Ref("content", &ScrollRect::SetContent, &ScrollRect::content)
            .Ref("viewport", &ScrollRect::SetViewport, &ScrollRect::viewport)
            .Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<GridLayoutGroup>("GridLayoutGroup")
            .Vector2("cellSize", &GridLayoutGroup::SetCellSize, &GridLayoutGroup::cellSize)
            .Vector2("spacing", &GridLayoutGroup::SetSpacing, &GridLayoutGroup::spacing)
            .Int(
                "paddingLeft",
                [](GridLayoutGroup& g, int v) {
                    RectOffset p = g.padding();
                    p.left = v;
                    g.SetPadding(p);
                },
                [](const GridLayoutGroup& g) { return g.padding().left; })
            .Int(
                "paddingRight",
                [](GridLayoutGroup& g, int v) {
                    RectOffset p = g.padding();
                    p.right = v;
                    g.SetPadding(p);
                },
                [](const GridLayoutGroup& g) { return g.padding().right; })
            .Int(
                "paddingTop",
                [](GridLayoutGroup& g, int v) {
                    RectOffset p = g.padding();
                    p.top = v;
                    g.SetPadding(p);
                },
                [](const GridLayoutGroup& g) { return g.padding().top; })
            .Int(
                "paddingBottom",
                [](GridLayoutGroup& g, int v) {
                    RectOffset p = g.padding();
                    p.bottom = v;
                    g.SetPadding(p);
                },
                [](const GridLayoutGroup& g) { return g.padding().bottom; })
            .Enum("startCorner", SetEnum(&GridLayoutGroup::SetStartCorner),
                  GetEnum(&GridLayoutGroup::startCorner), 4)
            .Enum("startAxis", SetEnum(&GridLayoutGroup::SetStartAxis), GetEnum(&GridLayoutGroup::startAxis),
                  2)
            .Enum("childAlignment", &GridLayoutGroup::SetChildAlignment, &GridLayoutGroup::childAlignment, 9)
            .Enum("constraint", SetEnum(&GridLayoutGroup::SetConstraint),
                  GetEnum(&GridLayoutGroup::constraint), 3)
            .Int("constraintCount", &GridLayoutGroup::SetConstraintCount, &GridLayoutGroup::constraintCount)
            .Build());
    ComponentTypeBuilder<Dropdown> dropdown("Dropdown");
    TargetGraphic(dropdown);
    ComponentRegistry::Register(
        dropdown.Bool("interactable", &Dropdown::SetInteractable, &Dropdown::interactable)
            .StringList("options", &Dropdown::SetOptions, &Dropdown::options)
            .Ref(
                "captionText",
                [](Dropdown& d, GameObject* go) {
                    d.SetCaptionText(go ? go->GetComponent<Text>() : nullptr);
                },
                [](const Dropdown& d) { return d.captionText() ? d.captionText()->gameObject() : nullptr; },
                "Text")
            .Int("value", &Dropdown::SetValueWithoutNotify, &Dropdown::value)
            .Int("itemFontSize", &Dropdown::SetItemFontSize, &Dropdown::itemFontSize)
            .Build());
    ComponentTypeBuilder<InputField> input("InputField");
    TargetGraphic(input);
    ComponentRegistry::Register(
        input.Bool("interactable", &InputField::SetInteractable, &InputField::interactable)
            .Ref(
                "placeholder",
                [](InputField& f, GameObject* go) {
                    f.SetPlaceholder(go ? go->GetComponent<Graphic>() : nullptr);
                },
                [](const InputField& f) { return f.placeholder() ? f.placeholder()->gameObject() : nullptr; })
            .Int("characterLimit", &InputField::SetCharacterLimit, &InputField::characterLimit)
            .Ref(
                "textComponent",
                [](InputField& f, GameObject* go) {
                    f.SetTextComponent(go ? go->GetComponent<Text>() : nullptr);
                },
                [](const InputField& f) {
                    return f.textComponent() ? f.textComponent()->gameObject() : nullptr;
                },
                "Text")
            .String("text", &InputField::SetTextWithoutNotify, &InputField::text)
            .Build());
}

} // namespace

void RegisterEngineComponents() {
    // Register keeps the first registration of a name, so calling this again changes nothing.
    ComponentRegistry::Register(
        ComponentTypeBuilder<Camera>("Camera")
            .Float("orthographicSize", &Camera::SetOrthographicSize, &Camera::orthographicSize)
            .Float("depth", &Camera::SetDepth, &Camera::depth)
            // Stored as the int of the same bits: -1 is every layer.
            .Int(
                "cullingMask", [](Camera& c, int v) { c.SetCullingMask(static_cast<uint32_t>(v)); },
                [](const Camera& c) { return static_cast<int>(c.cullingMask()); })
            .Colour("backgroundColor", &Camera::SetBackgroundColor, &Camera::backgroundColor)
            .Enum("clearFlags", SetEnum(&Camera::SetClearFlags), GetEnum(&Camera::clearFlags), 3)
            .Build());
    ComponentRegistry::Register(
        ComponentTypeBuilder<SpriteRenderer>("SpriteRenderer")
            .String("sprite", &SpriteRenderer::SetSprite, &SpriteRenderer::sprite)
            .Colour("color", &SpriteRenderer::SetColor, &SpriteRenderer::color)
            .Vector2("size", &SpriteRenderer::SetSize, &SpriteRenderer::size)
            .Bool("flipX", &SpriteRenderer::SetFlipX, &SpriteRenderer::flipX)
            .Bool("flipY", &SpriteRenderer::SetFlipY, &SpriteRenderer::flipY)
            .Int("sortingOrder", &SpriteRenderer::SetSortingOrder, &SpriteRenderer::sortingOrder)
            .Build());
    RegisterUi();
    RegisterAnimationComponents();
}

} // namespace Engine
