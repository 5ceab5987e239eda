#include "ui/Paging.h"

#include "api/ISummonSystem.h"
#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "util/TimerManager.h"

#include <cmath>

namespace Zarn::UI {

namespace {

// The chosen tab is dimmed (it cannot be pressed again): its label turns gold, which reads on the
// dimmed tab as white does on the others.
constexpr Engine::Color kChosenInk{1.f, 0.827f, 0.42f, 1.f};

void TintText(Engine::Button& tab, Engine::Color c) {
    if (auto* text = tab.gameObject()->GetComponentInChildren<Engine::Text>()) {
        text->SetColor(c);
    }
}

// The index is captured by value, so each button keeps reporting its own position in the list. A
// null button is skipped, and the remaining ones keep their numbers.
template <class C> void Connect(Engine::Button* button, C* owner, void (C::*method)(int), int index) {
    if (button == nullptr) {
        return;
    }
    const Engine::ObjectRef<C> self(owner);
    button->onClick().AddListener([self, method, index] {
        if (C* c = self.Get()) {
            (c->*method)(index);
        }
    });
}

} // namespace

// ---- ClassifyPaging ----

void ClassifyPaging::Start() {
    _rect = gameObject()->GetComponent<Engine::ScrollRect>();
    for (size_t i = 0; i < btnClassifyArr.size(); ++i) {
        Connect(btnClassifyArr[i].Get(), this, &ClassifyPaging::OnClickClassify, static_cast<int>(i));
    }
    DefaultLayout();
}

void ClassifyPaging::OnClickClassify(int index) {
    for (size_t i = 0; i < btnClassifyArr.size(); ++i) {
        Engine::Button* tab = btnClassifyArr[i].Get();
        if (tab == nullptr) {
            continue;
        }
        if (static_cast<int>(i) == index) {
            tab->SetInteractable(false);
            Engine::Tweens::DoScale(tab->transform(), Data::Consts::PagingScaleAni, 0.2f).SetUpdate(true);
            TintText(*tab, kChosenInk);
        } else if (!tab->interactable()) {
            tab->SetInteractable(true);
            Engine::Tweens::Kill(tab->gameObject());
            tab->transform().SetLocalScale({1.f, 1.f, 1.f});
            TintText(*tab, Engine::Color::White());
        }
    }
    SetPos(index);
}

void ClassifyPaging::SetPos(int index) {
    _clickEff = true;
    const int tabs = static_cast<int>(btnClassifyArr.size());
    // One tab has nowhere to glide to: its place is the start.
    _targetX = tabs > 1 ? static_cast<float>(index) / static_cast<float>(tabs - 1) : 0.f;
    const Engine::ObjectRef<ClassifyPaging> self(this);
    // Once the flag drops, Update no longer writes the scroll position, so the player's own
    // dragging is not pulled back to the target.
    ThirdPart::Utility::TimerManager::QuickTimer(0.2f, [self] {
        if (ClassifyPaging* p = self.Get()) {
            p->_clickEff = false;
        }
    });
}

void ClassifyPaging::Update() {
    Engine::ScrollRect* rect = _rect.Get();
    if (rect == nullptr) {
        return;
    }
    _oriX = rect->horizontalNormalizedPosition();
    // Each step covers a fifth of what remains: from 0 towards 1 the view goes to 0.2, 0.36,
    // 0.488. The tolerance of 0.01 ends an approach that would otherwise only creep closer.
    if (_clickEff && std::fabs(_oriX - _targetX) > 0.01f) {
        rect->SetHorizontalNormalizedPosition(_oriX + (_targetX - _oriX) * 0.2f);
    }
}

// ---- SelectPaging ----

void SelectPaging::Start() {
    for (size_t i = 0; i < btnPoolLst.size(); ++i) {
        Connect(btnPoolLst[i].Get(), this, &SelectPaging::OnClickPool, static_cast<int>(i));
    }
}

void SelectPaging::OnClickPool(int index) {
    GetSystem<Manager::ISummonSystem>().PageIndex().SetValue(index);
    SetPoolBtnState(index);
}

void SelectPaging::SetPoolBtnState(int index) {
    for (size_t i = 0; i < btnPoolLst.size(); ++i) {
        Engine::Button* tab = btnPoolLst[i].Get();
        if (tab == nullptr) {
            continue;
        }
        Engine::Transform& t = tab->transform();
        if (static_cast<int>(i) == index) {
            t.SetSiblingIndex(1);
            Engine::Tweens::DoScale(t, 1.3f, 0.2f).SetUpdate(true);
        } else if (t.localPosition().x >= 0.2f) {
            Engine::Tweens::DoScale(t, 1.f, 0.2f).SetUpdate(true);
        }
    }
}

// ---- ClassifyCardButtons ----

void ClassifyCardButtons::Awake() {
    // Both targets are found by position, so the parts to fold must stay the first child of this
    // object and of the button.
    Engine::Transform* first = transform().GetChild(0);
    _expandObj = first != nullptr ? first->gameObject() : nullptr;
    if (Engine::Button* b = btnExpand.Get()) {
        Engine::Transform* icon = b->transform().GetChild(0);
        _iconObj = icon != nullptr ? icon->gameObject() : nullptr;
        const Engine::ObjectRef<ClassifyCardButtons> self(this);
        b->onClick().AddListener([self] {
            if (ClassifyCardButtons* c = self.Get()) {
                c->OnClickExpand();
            }
        });
    }
}

void ClassifyCardButtons::OnClickExpand() {
    // Awake does not apply the flag, so the first tap switches both objects on, whatever state
    // they were in.
    _isExpand = !_isExpand;
    for (Engine::GameObject* go : {_expandObj.Get(), _iconObj.Get()}) {
        if (go != nullptr) {
            go->SetActive(_isExpand);
        }
    }
}

} // namespace Zarn::UI
