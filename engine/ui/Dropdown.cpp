/*
 * Keeps a chosen index within a list of option texts, mirrors it in a caption, and builds the open
 * list on demand from ordinary interface objects. Value changes funnel through Set, which clamps,
 * refreshes the caption and then notifies. Show creates a blocker and a list under the root
 * canvas, and their button listeners call back into SetValue and Hide. Both objects live outside
 * the dropdown's own hierarchy branch or beside it, so Hide, which disabling and destruction also
 * run, has to destroy them explicitly.
 */
#include "engine/ui/Dropdown.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Engine {

int Dropdown::Clamp(int index) const {
    // Without this exit the upper bound would be -1, below the lower bound, which std::clamp does
    // not allow.
    if (options_.empty()) {
        return 0;
    }
    return std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Set(int index, bool notify) {
    const int next = Clamp(index);
    const bool changed = next != value_;
    // Value and caption are updated before listeners run, so a listener that reads either sees the
    // new state.
    value_ = next;
    RefreshShownValue();
    if (changed && notify) {
        onValueChanged_.Invoke(value_);
    }
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // Clamps the old index against the new list: index 4 with three options becomes 2 and
    // notifies. If the index still fits, only the caption is rewritten.
    Set(value_, true);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    Set(value_, true);
}

void Dropdown::ClearOptions() {
    options_.clear();
    Set(value_, true);
}

void Dropdown::SetCaptionText(Text* t) {
    caption_ = t;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* t = caption_.Get()) {
        t->SetText(options_.empty() ? std::string() : options_[static_cast<size_t>(value_)]);
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled()) {
        return;
    }
    Canvas* root = CanvasLayout::RootCanvasOf(*gameObject());
    RectTransform* self = gameObject()->rectTransform();
    if (root == nullptr || self == nullptr) {
        return;
    }
    World& w = world();
    Transform* canvas = &root->transform();
    // The blocker covers the canvas: a click beside the list closes it.
    GameObject* blocker = w.CreateUIObject("Blocker", canvas);
    blocker->SetLayer(root->gameObject()->layer());
    blocker->rectTransform()->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    blocker->rectTransform()->SetSizeDelta({0.f, 0.f});
    // Fully transparent, yet still an Image, so that the blocker has a graphic for the pointer to
    // hit.
    blocker->AddComponent<Image>()->SetColor({0.f, 0.f, 0.f, 0.f});
    // The listeners hold a checked reference instead of this, so a click after the dropdown is
    // gone does nothing.
    const ObjectRef<Dropdown> self_ref(this);
    blocker->AddComponent<Button>()->onClick().AddListener([self_ref] {
        if (Dropdown* d = self_ref.Get()) {
            d->Hide();
        }
    });
    blocker_ = blocker;

    // The list hangs below the control, as wide as it, one control height per option.
    Vec3 corners[4];
    self->GetWorldCorners(corners);
    const Vec3 canvasScale = canvas->lossyScale();
    // Turns world distances into canvas units: with a canvas scale of 2, corners 300 apart give a
    // width of 150.
    const float unit = canvasScale.x != 0.f ? 1.f / canvasScale.x : 1.f;
    const float width = Vec3::Distance(corners[0], corners[3]) * unit;
    const float itemH = std::max(1.f, Vec3::Distance(corners[0], corners[1]) * unit);
    GameObject* list = w.CreateUIObject("Dropdown List", canvas);
    list->SetLayer(root->gameObject()->layer());
    RectTransform* lrt = list->rectTransform();
    lrt->SetPivot({0.5f, 1.f});
    lrt->SetSizeDelta({width, itemH * static_cast<float>(options_.size())});
    // With the pivot at the top centre, the list hangs from the midpoint of the control's bottom
    // edge.
    lrt->SetPosition((corners[0] + corners[3]) * 0.5f);
    list->AddComponent<Image>()->SetColor({0.95f, 0.95f, 0.95f, 1.f});
    const int fontSize = itemFontSize_ > 0           ? itemFontSize_
                         : caption_.Get() != nullptr ? caption_.Get()->fontSize()
                                                     : static_cast<int>(itemH * 0.5f);
    for (size_t i = 0; i < options_.size(); ++i) {
        GameObject* item = w.CreateUIObject("Item " + std::to_string(i), &list->transform());
        item->SetLayer(list->layer());
        RectTransform* irt = item->rectTransform();
        irt->SetAnchors({0.f, 1.f}, {1.f, 1.f});
        irt->SetPivot({0.5f, 1.f});
        irt->SetSizeDelta({0.f, itemH});
        // Offsets are negative because y points up: with itemH 40, item 2 sits 80 below the list's
        // top.
        irt->SetAnchoredPosition({0.f, -itemH * static_cast<float>(i)});
        auto* bg = item->AddComponent<Image>();
        bg->SetColor(static_cast<int>(i) == value_ ? Color{0.75f, 0.85f, 1.f, 1.f} : Color::White());
        const int index = static_cast<int>(i);
        item->AddComponent<Button>()->onClick().AddListener([self_ref, index] {
            if (Dropdown* d = self_ref.Get()) {
                d->SetValue(index);
                d->Hide();
            }
        });
        GameObject* label = w.CreateUIObject("Text", &item->transform());
        label->SetLayer(list->layer());
        label->rectTransform()->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        label->rectTransform()->SetSizeDelta({-itemH * 0.4f, 0.f});
        auto* t = label->AddComponent<Text>();
        t->SetText(options_[i]);
        t->SetFontSize(std::max(1, fontSize));
        t->SetAlignment(TextAnchor::MiddleLeft);
        t->SetRaycastTarget(false);
    }
    list_ = list;
}

void Dropdown::Hide() {
    if (GameObject* l = list_.Get()) {
        l->SetActive(false);
        l->world().Destroy(l);
    }
    if (GameObject* b = blocker_.Get()) {
        b->SetActive(false);
        b->world().Destroy(b);
    }
    list_ = nullptr;
    blocker_ = nullptr;
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

} // namespace Engine
