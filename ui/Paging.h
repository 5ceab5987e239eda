// Tab bars: the bag's classification tabs (ClassifyPaging) and the summon screen's pool tabs
// (SelectPaging).
#pragma once

#include "engine/Object.h"
#include "ui/UIBase.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class ScrollRect;
} // namespace Engine

namespace Zarn::UI {

// Tabs in a horizontal scroll view: the chosen tab grows and turns black, the others are white
// and clickable; the view glides to the chosen tab.
class ClassifyPaging final : public Engine::Component {
public:
    std::vector<Engine::ObjectRef<Engine::Button>> btnClassifyArr;

    void OnClickClassify(int index);
    void DefaultLayout() { OnClickClassify(0); }
    // Starts the glide: the target is index / (tabs - 1), 0 with a single tab.
    void SetPos(int index);

    float TargetX() const { return _targetX; }
    bool ClickEff() const { return _clickEff; }

    // Connects the tabs and selects tab 0.
    void Start() override;
    // Moves the view a fifth of the way to the target each frame while gliding.
    void Update() override;

private:
    Engine::ObjectRef<Engine::ScrollRect> _rect;
    float _targetX = 0.f;
    float _oriX = 0.f;
    bool _clickEff = false;
};

// The pool tabs of the summon screen: a tap selects the pool (the summon system's PageIndex) and
// enlarges its tab.
class SelectPaging final : public UIBase {
public:
    Engine::ObjectRef<Engine::ScrollRect> scrollRect;
    std::vector<Engine::ObjectRef<Engine::Button>> btnPoolLst;
    std::vector<std::string> spLst; // the pools' sprites

    void OnClickPool(int index);
    // The chosen tab becomes its parent's second child and grows to 1.3; the others that stand at
    // x 0.2 or more shrink back to 1 (0.2 s each, real time).
    void SetPoolBtnState(int index);

    void Start() override;
};

// A fold-out: the button shows or hides this object's first child and its own first child.
class ClassifyCardButtons final : public Engine::Component {
public:
    Engine::ObjectRef<Engine::Button> btnExpand;

    void OnClickExpand();
    bool IsExpand() const { return _isExpand; }

    void Awake() override;

private:
    Engine::ObjectRef<Engine::GameObject> _expandObj, _iconObj;
    bool _isExpand = false;
};

} // namespace Zarn::UI
