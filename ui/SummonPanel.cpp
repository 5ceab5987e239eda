#include "ui/SummonPanel.h"

#include "api/CardData.h"
#include "api/IInventoryData.h"
#include "api/ISummonSystem.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTween.h"
#include "ui/OnClick.h"
#include "ui/Paging.h"
#include "ui/Slots.h"
#include "ui/UIRoot.h"
#include "util/CommonUti.h"
#include "util/ObjectPool.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <string>

namespace Zarn::UI {

namespace {

using ThirdPart::Utility::ObjectPool;

constexpr int kTenDraw = 10;
constexpr float kTopHiddenY = 1300.f;
constexpr float kControlsHiddenY = -1680.f;
constexpr float kZoomY = -300.f; // the reveal group's place and scale while a ten-draw shows its heroes
constexpr float kZoomScale = 1.5f;
constexpr float kDollDelay = 0.3f;    // after a hero's effect, its doll
constexpr float kConfirmDelay = 0.5f; // after the last slot, the confirm button
// Room for a ten-draw's steps: zoom in and out, ten reveals, dolls and slots, the confirm button.
constexpr size_t kMaxSteps = 2 + 3 * kTenDraw + 1;

void SetLabel(Engine::Text* text, const std::string& value) {
    if (text != nullptr) {
        text->SetText(value);
    }
}

Engine::CanvasGroup* GroupOf(Engine::GameObject* go) {
    return go != nullptr ? go->GetComponent<Engine::CanvasGroup>() : nullptr;
}

} // namespace

void SummonPanel::Awake() {
    _steps.reserve(kMaxSteps);
    _reusableObjLst.reserve(kMaxSteps);
    _cards.reserve(kTenDraw);
    _effectNames.reserve(kTenDraw);
    _dollNames.reserve(kTenDraw);
    if (Engine::GameObject* top = topBar.Get()) {
        _oriTopPosY = top->transform().localPosition().y;
    }
    if (Engine::GameObject* controls = summonControls.Get()) {
        _oriControlsY = controls->transform().localPosition().y;
    }
    if (Engine::GameObject* group = reveal.Get()) {
        _oriRevealY = group->transform().localPosition().y;
    }
    SetSummonUiState(false);
    const Engine::ObjectRef<SummonPanel> self(this);
    GetSystem<Manager::ISummonSystem>()
        .PageIndex()
        .Register([self](const int&) {
            if (SummonPanel* panel = self.Get()) {
                panel->ShowPrices();
            }
        })
        .UnRegisterWhenGameObjectDestroyed(*gameObject());
    OnClick(btnOne.Get(), this, [](SummonPanel& s) { s.OnClickOne(); });
    OnClick(btnTen.Get(), this, [](SummonPanel& s) { s.OnClickTen(); });
    OnClick(btnConfirm.Get(), this, [](SummonPanel& s) { s.OnClickConfirm(); });
    OnClick(btnBack.Get(), this, [](SummonPanel& s) { s.OnClickBack(); });
    if (Engine::Toggle* toggle = tglSkipAni.Get()) {
        toggle->SetIsOnWithoutNotify(_skip);
        toggle->onValueChanged().AddListener([self](bool on) {
            if (SummonPanel* panel = self.Get()) {
                panel->SetSkip(on);
            }
        });
    }
}

void SummonPanel::InitWnd() {
    Recycle();
    GetSystem<Manager::ISummonSystem>().GetAvailableSummonLst();
    Refresh();
    SetSummonUiState(false);
}

void SummonPanel::ClearWnd() {
    PanelBase::ClearWnd();
    // A reveal left half-way stops here; its cards are in the package already.
    _steps.clear();
}

void SummonPanel::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space)) {
        if (Engine::Toggle* toggle = tglSkipAni.Get()) {
            toggle->SetIsOn(!_skip); // tells SetSkip
        } else {
            SetSkip(!_skip);
        }
    }
    RunDue(Engine::Time::unscaledDeltaTime());
}

void SummonPanel::RunDue(float elapsed) {
    if (_steps.empty()) {
        return;
    }
    _clock += elapsed;
    bool pending = false;
    // A step may add none: the list does not grow while it is walked.
    for (Step& step : _steps) {
        if (!step.done && step.at <= _clock) {
            step.done = true;
            RunStep(step);
        }
        pending = pending || !step.done;
    }
    if (!pending) {
        _steps.clear();
    }
}

int SummonPanel::PendingSteps() const {
    return static_cast<int>(
        std::count_if(_steps.begin(), _steps.end(), [](const Step& s) { return !s.done; }));
}

void SummonPanel::SetSkip(bool skip) {
    if (skip == _skip) {
        return;
    }
    _skip = skip;
    _scaleAniTime = skip ? 0.f : kScaleAniTime;
    _waitCardTime = skip ? 0.f : kWaitCardTime;
    _waitUiTime = skip ? 0.f : kWaitUiTime;
    if (Engine::Toggle* toggle = tglSkipAni.Get()) {
        toggle->SetIsOnWithoutNotify(skip);
    }
}

// ---- the wallet and the prices ----

void SummonPanel::Refresh() {
    Data::IInventoryData& inventory = GetInventoryData();
    SetLabel(txtPkgLimit.Get(), inventory.GetPkgLimitStr());
    SetLabel(txtTicket.Get(), Uti::UtiGeneral::DisplayNum(static_cast<float>(inventory.GetTicketNor())));
    SetLabel(txtDiamond.Get(), Uti::UtiGeneral::DisplayNum(static_cast<float>(inventory.GetDiamondNum())));
    SetLabel(txtPoint.Get(), Uti::UtiGeneral::DisplayNum(static_cast<float>(inventory.GetLikability())));
    ShowPrices();
}

void SummonPanel::ShowPrices() {
    auto& summon = GetSystem<Manager::ISummonSystem>();
    const auto& pools = summon.GetHeroPool();
    if (pools.empty()) {
        return;
    }
    if (const SelectPaging* paging = selectPaging.Get(); paging != nullptr && !paging->spLst.empty()) {
        const int page = summon.PageIndex().Value();
        const int n = static_cast<int>(paging->spLst.size());
        if (page >= 0) {
            SetSprite(imgSelectedPool.Get(), paging->spLst[static_cast<size_t>(page % n)]);
        }
    }
    const Manager::SummonPriceView view = summon.GetPriceDisplay();
    if (!view.shown) {
        return;
    }
    if (view.ticketIcon) {
        SetSprite(imgTicket.Get(), *view.ticketIcon);
    }
    if (view.ticketCount) {
        SetLabel(txtTicket.Get(), *view.ticketCount);
    }
    if (view.pointIcon) {
        SetSprite(imgPoint.Get(), *view.pointIcon);
    }
    if (view.pointCount) {
        SetLabel(txtPoint.Get(), *view.pointCount);
    }
    SetSprite(imgOnePrice.Get(), view.oneIcon);
    SetSprite(imgTenPrice.Get(), view.tenIcon);
    SetLabel(txtOnePrice.Get(), view.oneText);
    SetLabel(txtTenPrice.Get(), view.tenText);
}

// ---- the states ----

void SummonPanel::SetSummonUiState(bool result) {
    SetActive(btnConfirm.Get(), false);
    SetActive(resultArea.Get(), result);
    ShowControls(!result);
    if (!result) {
        _steps.clear();
        Recycle();
    }
}

void SummonPanel::ShowControls(bool show) {
    const float time = show ? _scaleAniTime * 0.4f : _scaleAniTime;
    const float alpha = show ? 1.f : 0.f;
    const auto fadeAndMove = [&](Engine::GameObject* go, float y) {
        if (go == nullptr) {
            return;
        }
        Engine::Tweens::Kill(go);
        if (Engine::CanvasGroup* group = GroupOf(go)) {
            group->SetBlocksRaycasts(show);
            Engine::Tweens::DoFade(*group, alpha, time).SetUpdate(true);
        }
        Engine::Tweens::DoLocalMoveY(go->transform(), y, time).SetUpdate(true);
    };
    fadeAndMove(topBar.Get(), show ? _oriTopPosY : kTopHiddenY);
    fadeAndMove(summonControls.Get(), show ? _oriControlsY : kControlsHiddenY);
    if (Engine::CanvasGroup* group = GroupOf(mainAni.Get())) {
        Engine::Tweens::Kill(mainAni.Get());
        const float factor = _skip || _oneDraw ? 0.2f : 0.5f;
        Engine::Tweens::DoFade(*group, alpha, _scaleAniTime * factor).SetUpdate(true);
    }
}

void SummonPanel::Recycle() {
    Uti::CommonUti::ClearReusableObjLst(_reusableObjLst);
    _cards.clear();
    _effectNames.clear();
    _dollNames.clear();
    if (Engine::GameObject* group = reveal.Get()) {
        Engine::Tweens::Kill(group);
        Engine::Transform& t = group->transform();
        const Engine::Vec3 p = t.localPosition();
        t.SetLocalPosition({p.x, _oriRevealY, p.z});
        t.SetLocalScale({1.f, 1.f, 1.f});
    }
}

// ---- the draws ----

void SummonPanel::OnClickOne() {
    _oneDraw = true;
    Data::CardList cards = GetSystem<Manager::ISummonSystem>().PayAndDraw(Manager::SummonDraw::One);
    if (cards.empty()) {
        return; // could not pay: nothing shows
    }
    Recycle();
    _steps.clear();
    _clock = 0.f;
    TakeCards(cards);
    const int last = static_cast<int>(posLst.size()) - 1;
    Schedule(0.f, StepKind::Reveal, 0, last);
    Schedule(kDollDelay, StepKind::Doll, 0, last);
    Schedule(0.f, StepKind::Slot, 0);
    _waitTimeSum = 0.f;
    _confirmAt = kWaitUiTime + kConfirmDelay;
    Schedule(_confirmAt, StepKind::Confirm);
    Refresh();
    SetSummonUiState(true);
    RunDue(0.f); // what is due at once shows in this frame
}

void SummonPanel::OnClickTen() {
    _oneDraw = false;
    Data::CardList cards = GetSystem<Manager::ISummonSystem>().PayAndDraw(Manager::SummonDraw::Ten);
    if (cards.empty()) {
        return;
    }
    Recycle();
    _steps.clear();
    _clock = 0.f;
    TakeCards(cards);
    const int count = static_cast<int>(_cards.size());
    if (_skip) {
        for (int i = 0; i < count; ++i) {
            Schedule(0.f, StepKind::Reveal, i, i);
            Schedule(kDollDelay, StepKind::Doll, i, i);
        }
        for (int i = 0; i < count; ++i) {
            Schedule(_waitUiTime * static_cast<float>(i + 1), StepKind::Slot, i);
        }
        _waitTimeSum = _waitUiTime * 11.f;
        _confirmAt = _waitUiTime * 11.f + kConfirmDelay;
    } else {
        // Zoom in, one hero every _waitCardTime, zoom out; each step after the wait before it.
        float at = _scaleAniTime;
        Schedule(at, StepKind::ZoomIn);
        for (int i = 0; i < count; ++i) {
            at += _waitCardTime;
            Schedule(at, StepKind::Reveal, i, i);
            Schedule(at + kDollDelay, StepKind::Doll, i, i);
        }
        Schedule(at + _scaleAniTime, StepKind::ZoomOut);
        _waitTimeSum = _waitCardTime * 10.f + _scaleAniTime * 2.f + 1.f;
        for (int i = 0; i < count; ++i) {
            Schedule(_waitTimeSum + _waitUiTime * static_cast<float>(i + 1), StepKind::Slot, i);
        }
        _confirmAt = _waitUiTime * 10.f + _waitTimeSum + kConfirmDelay;
    }
    Schedule(_confirmAt, StepKind::Confirm);
    Refresh();
    SetSummonUiState(true);
    RunDue(0.f);
}

void SummonPanel::OnClickConfirm() {
    SetSummonUiState(false);
}

void SummonPanel::OnClickBack() {
    UIRoot::ShowPanel(Data::PanelEnum::MainCityPanel, Data::PanelType::Common);
    UIRoot::HidePanel(Data::PanelEnum::SummonPanel);
}

void SummonPanel::TakeCards(const Data::CardList& cards) {
    _cards.assign(cards.begin(), cards.end());
    for (const auto& card : _cards) {
        const auto* row = card->GetCard();
        _effectNames.push_back("Effect_ShowCard_" +
                               std::to_string(row != nullptr ? row->Quality() : card->Quality));
        _dollNames.push_back(card->GetCharUiName());
    }
}

void SummonPanel::Schedule(float at, StepKind kind, int index, int place) {
    if (_steps.size() < kMaxSteps) {
        _steps.push_back({at, kind, index, place, false});
    }
}

Engine::Transform* SummonPanel::Place(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= posLst.size()) {
        return nullptr;
    }
    Engine::GameObject* go = posLst[static_cast<size_t>(index)].Get();
    return go != nullptr ? &go->transform() : nullptr;
}

void SummonPanel::RunStep(const Step& step) {
    const Data::CardDataPtr card = step.index >= 0 && static_cast<size_t>(step.index) < _cards.size()
                                       ? _cards[static_cast<size_t>(step.index)]
                                       : nullptr;
    switch (step.kind) {
    case StepKind::ZoomIn:
    case StepKind::ZoomOut:
        if (Engine::GameObject* group = reveal.Get()) {
            const bool in = step.kind == StepKind::ZoomIn;
            Engine::Tweens::DoLocalMoveY(group->transform(), in ? kZoomY : _oriRevealY, _scaleAniTime)
                .SetUpdate(true);
            Engine::Tweens::DoScale(group->transform(), in ? kZoomScale : 1.f, _scaleAniTime).SetUpdate(true);
        }
        break;
    case StepKind::Reveal:
        if (card) {
            if (Engine::GameObject* go =
                    ObjectPool::Spawn(_effectNames[static_cast<size_t>(step.index)], Place(step.place))) {
                _reusableObjLst.push_back(go);
            }
        }
        break;
    case StepKind::Doll:
        if (card) {
            if (Engine::GameObject* doll =
                    ObjectPool::Spawn(_dollNames[static_cast<size_t>(step.index)], Place(step.place))) {
                Uti::CommonUti::SetCharacterUi(doll, false);
                _reusableObjLst.push_back(doll);
            }
        }
        break;
    case StepKind::Slot:
        if (card) {
            Engine::GameObject* parent = resultParent.Get();
            if (Engine::GameObject* go = ObjectPool::Spawn(
                    "Slot_CardReward", parent != nullptr ? &parent->transform() : nullptr)) {
                if (auto* slot = go->GetComponent<SlotCardHead>()) {
                    slot->SetCardHead(card);
                }
                _reusableObjLst.push_back(go);
            }
        }
        break;
    case StepKind::Confirm:
        SetActive(btnConfirm.Get(), true);
        break;
    }
}

} // namespace Zarn::UI
