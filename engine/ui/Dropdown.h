// A drop-down list: its option texts, the chosen index and the caption that shows it. A click
// opens the list of options over the canvas (with a blocker behind it that closes it); picking an
// option sets the value and closes the list.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <vector>

namespace Engine {

class Text;

class Dropdown final : public Selectable, public IPointerClickHandler {
public:
    const std::vector<std::string>& options() const { return options_; }
    // Replaces the options; the value is kept inside them (notifying if that moves it).
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    // Index of the chosen option, clamped to the options (0 when there are none).
    int value() const { return value_; }
    // onValueChanged runs only when the index changes; the caption follows in both cases.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    UiEvent<int>& onValueChanged() { return onValueChanged_; }

    // The text that shows the chosen option (nullptr: none).
    Text* captionText() const { return caption_.Get(); }
    void SetCaptionText(Text* t);
    // Writes the chosen option's text into the caption ("" when there are no options).
    void RefreshShownValue();
    // Font size of the option texts of the open list; 0 (the default) takes the caption's.
    int itemFontSize() const { return itemFontSize_; }
    void SetItemFontSize(int size) { itemFontSize_ = size < 0 ? 0 : size; }

    // The open list: "Dropdown List" under the root canvas, one child "Item <i>" (a button with a
    // "Text") per option; nullptr while closed.
    bool IsExpanded() const { return list_.Get() != nullptr; }
    GameObject* list() const { return list_.Get(); }
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int index, bool notify);
    int Clamp(int index) const;

    std::vector<std::string> options_;
    int value_ = 0;
    int itemFontSize_ = 0;
    ObjectRef<Text> caption_;
    UiEvent<int> onValueChanged_;
    ObjectRef<GameObject> list_;
    ObjectRef<GameObject> blocker_;
};

} // namespace Engine
