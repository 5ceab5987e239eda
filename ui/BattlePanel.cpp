// The battle screen and the claw machine's screen (BattleScreens.h).
#include "api/IBattleSystem.h"
#include "api/IStageData.h"
#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BattleScreens.h"
#include "ui/ShowDamage.h"
#include "ui/StatusBar.h"
#include "ui/UIRoot.h"
#include "util/MyLog.h"
#include "util/ObjectPool.h"
#include "util/TimerManager.h"
#include "util/UniTimer.h"

#include <algorithm>
#include <cstdio>

namespace Zarn::UI {

using ThirdPart::Utility::ObjectPool;
using ThirdPart::Utility::TimerManager;
using ThirdPart::Utility::UniTimer;

namespace {

constexpr std::string_view kLiHuiSuffix = "_LiHui";
constexpr std::string_view kPlayLiHui = "PlayLh";

void EndTimer(Engine::ObjectRef<UniTimer>& ref) {
    if (UniTimer* t = ref.Get(); t != nullptr && !t->HasEnd()) {
        t->TimeOut();
    }
    ref.Reset();
}

} // namespace

// ---- BattlePanel ----------------------------------------------------------------------------

void BattlePanel::Init() {
    HideLiHui();
    const Engine::ObjectRef<BattlePanel> self(this);
    if (Engine::Button* b = btnQuitBattle.Get()) {
        b->onClick().AddListener([self] {
            if (BattlePanel* p = self.Get()) {
                p->OnClickQuit();
            }
        });
    }
}

void BattlePanel::OnEnable() {
    listening_.UnRegisterAll();
    listening_.Add(RegisterEvent<Event::SetHeroPointEvt>(
        [this](const Event::SetHeroPointEvt& e) { SetCampPoint(heroPointTrans.Get(), e.Point); }));
    listening_.Add(RegisterEvent<Event::SetEnemyPointEvt>(
        [this](const Event::SetEnemyPointEvt& e) { SetCampPoint(enemyPointTrans.Get(), e.Point); }));
    listening_.Add(RegisterEvent<Event::SpawnStatusBarEvt>([this](const Event::SpawnStatusBarEvt& e) {
        StatusBar::Spawn(sliderParent ? &sliderParent->transform() : nullptr, e);
    }));
    listening_.Add(RegisterEvent<Event::SpawnDmgTextEvt>([this](const Event::SpawnDmgTextEvt& e) {
        ShowDamage::Spawn(dmgTextParent ? &dmgTextParent->transform() : nullptr, e);
    }));
    listening_.Add(
        RegisterEvent<Event::ShowLiHuiEvt>([this](const Event::ShowLiHuiEvt& e) { OnShowLiHui(e); }));
    listening_.Add(
        RegisterEvent<Event::HideSliderEvt>([this](const Event::HideSliderEvt& e) { OnHideSlider(e); }));
    listening_.Add(
        RegisterEvent<Event::QuitBattleEvt>([this](const Event::QuitBattleEvt&) { OnBattleQuit(); }));
}

void BattlePanel::OnDisable() {
    listening_.UnRegisterAll();
}

void BattlePanel::InitWnd() {
    EndTimer(countDown_);
    UniTimer* timer = TimerManager::CreateTimer(CountDownTimer);
    countDown_ = timer;
    if (timer != nullptr) {
        const Engine::ObjectRef<BattlePanel> self(this);
        timer->StartTiming(static_cast<float>(Data::Consts::MAXBattleTime), true, [self] {
            if (BattlePanel* p = self.Get()) {
                p->OnCountDownEnd();
            }
        });
    }
    shownSeconds_ = -1;
    countDownEnded_ = false;
    WriteCountDown(static_cast<float>(Data::Consts::MAXBattleTime));
    if (Engine::GameObject* parent = sliderParent.Get()) {
        parent->SetActive(true);
    }
    // The claw machine comes with the battle screen.
    UIRoot::ShowPanel(Data::PanelEnum::DollMachinePanel, Data::PanelType::Common);
    // Drawn above the claw machine's belt, so the countdown and the quit button stay on top.
    transform().SetAsLastSibling();
}

void BattlePanel::Update() {
    if (countDown_) {
        WriteCountDown(CountDownLeft());
    }
    if (liHuiLeft_ > 0.f) {
        liHuiLeft_ -= Engine::Time::unscaledDeltaTime();
        if (liHuiLeft_ <= 0.f) {
            HideLiHui();
        }
    }
}

float BattlePanel::CountDownLeft() const {
    const UniTimer* t = countDown_.Get();
    return t != nullptr && !t->HasEnd() ? t->GetTimeNow() : 0.f;
}

std::string_view BattlePanel::FormatCountDown(float secondsLeft, std::array<char, 32>& out) {
    // A NaN or a negative time reads as zero; a time past a day still fits the buffer.
    const int whole = secondsLeft > 0.f ? static_cast<int>(std::min(secondsLeft, 3.6e6f)) : 0;
    const int n =
        std::snprintf(out.data(), out.size(), "%02d:%02d:%02d", whole / 3600, whole % 3600 / 60, whole % 60);
    return {out.data(), n > 0 ? static_cast<size_t>(n) : 0};
}

void BattlePanel::WriteCountDown(float secondsLeft) {
    const int whole = secondsLeft > 0.f ? static_cast<int>(std::min(secondsLeft, 3.6e6f)) : 0;
    if (whole == shownSeconds_ || !txtCountDown) {
        return;
    }
    shownSeconds_ = whole;
    txtCountDown->AssignText(FormatCountDown(secondsLeft, countDownText_));
}

void BattlePanel::OnCountDownEnd() {
    countDown_.Reset();
    countDownEnded_ = true;
    WriteCountDown(0.f);
    GetBattleSys().BattleFail();
    Uti::MyLog::Log("关卡倒计时结束触发游戏失败！");
}

void BattlePanel::OnClickQuit() {
    Uti::MyLog::Log("点击退出！");
    GetBattleSys().BattleFail();
}

void BattlePanel::SetCampPoint(Engine::GameObject* row, int point) {
    if (row == nullptr) {
        return;
    }
    int i = 0;
    for (Engine::Transform* child : row->transform().Children()) {
        if (Engine::Transform* mark = child->GetChild(0)) {
            mark->gameObject()->SetActive(i < point);
        }
        ++i;
    }
}

void BattlePanel::OnShowLiHui(const Event::ShowLiHuiEvt& evt) {
    Engine::GameObject* frame = liHui.Get();
    if (frame == nullptr) {
        return;
    }
    const std::string_view chara = evt.CharaName;
    const std::string_view hero = chara.substr(0, chara.find('_'));
    Engine::Transform* portraits = frame->transform().GetChild(1);
    if (portraits != nullptr) {
        bool found = false;
        for (Engine::Transform* p : portraits->Children()) {
            const std::string_view name = p->gameObject()->name();
            const bool match = name.size() == hero.size() + kLiHuiSuffix.size() && name.starts_with(hero) &&
                               name.ends_with(kLiHuiSuffix);
            p->gameObject()->SetActive(match);
            found = found || match;
        }
        if (!found && !hero.empty()) {
            // The first unique skill of this hero in this game: its portrait joins the frame.
            std::string name(hero);
            name += kLiHuiSuffix;
            if (Engine::GameObject* made = ObjectPool::Spawn(name, portraits)) {
                made->SetName(name);
                made->transform().SetLocalPosition({});
                made->transform().SetLocalScale(Engine::Vec3::One());
            }
        }
    }
    frame->SetActive(true);
    if (auto* ani = frame->GetComponent<Engine::Animator>()) {
        ani->SetTrigger(kPlayLiHui);
    }
    // Hidden again after a second of real time (the game may be slowed meanwhile).
    liHuiLeft_ = LiHuiSeconds;
}

void BattlePanel::HideLiHui() {
    liHuiLeft_ = 0.f;
    if (Engine::GameObject* frame = liHui.Get()) {
        frame->SetActive(false);
    }
}

void BattlePanel::OnHideSlider(const Event::HideSliderEvt& evt) {
    if (Engine::GameObject* parent = sliderParent.Get()) {
        parent->SetActive(!evt.Hide);
    }
}

void BattlePanel::OnBattleQuit() {
    EndTimer(countDown_);
    HideLiHui();
    if (Engine::GameObject* parent = sliderParent.Get()) {
        // Back to front: a recycled bar may leave its parent.
        const auto& bars = parent->transform().Children();
        for (size_t i = bars.size(); i-- > 0;) {
            if (i < bars.size() && bars[i]->gameObject()->activeSelf()) {
                ObjectPool::Recycle(bars[i]->gameObject());
            }
        }
    }
    UIRoot::HidePanel(Data::PanelEnum::DollMachinePanel);
    SetWndState(false);
}

// ---- DollMachinePanel -----------------------------------------------------------------------

void DollMachinePanel::Awake() {
    cells_.clear();
    if (Engine::GameObject* gauge = imgEnergy.Get()) {
        for (Engine::Transform* cell : gauge->transform().Children()) {
            cells_.push_back(cell->gameObject()->GetComponent<Engine::Image>());
        }
    }
    buttonImage_ = btnCatch ? btnCatch->gameObject()->GetComponent<Engine::Image>() : nullptr;
}

void DollMachinePanel::OnEnable() {
    listening_.UnRegisterAll();
    listening_.Add(RegisterEvent<Event::CatchPressedEvt>(
        [this](const Event::CatchPressedEvt& e) { OnCatchPressed(e); }));
    noticeLeft_ = 0.f;
    if (Engine::GameObject* notice = txtNoEnergy.Get()) {
        notice->SetActive(false);
    }
    shown_ = -1;
    Refresh();
}

void DollMachinePanel::OnDisable() {
    listening_.UnRegisterAll();
}

int DollMachinePanel::Affordable() {
    // The energy's whole hundreds, read without CatchNum (which would send its own event).
    const float energy = GetStageData().CatchEnergy();
    return energy > 0.f ? static_cast<int>(energy / static_cast<float>(Data::Consts::CatchCost)) : 0;
}

bool DollMachinePanel::NoticeShown() const {
    const Engine::GameObject* notice = txtNoEnergy.Get();
    return notice != nullptr && notice->activeSelf();
}

void DollMachinePanel::OnCatchPressed(const Event::CatchPressedEvt& evt) {
    if (evt.Paid) {
        noticeLeft_ = 0.f;
    } else {
        noticeLeft_ = noticeSeconds;
    }
    if (Engine::GameObject* notice = txtNoEnergy.Get()) {
        notice->SetActive(!evt.Paid);
    }
    Refresh();
}

void DollMachinePanel::Update() {
    if (noticeLeft_ > 0.f) {
        noticeLeft_ -= Engine::Time::deltaTime();
        if (noticeLeft_ <= 0.f) {
            if (Engine::GameObject* notice = txtNoEnergy.Get()) {
                notice->SetActive(false);
            }
        }
    }
    Refresh();
}

void DollMachinePanel::Refresh() {
    const int affordable = Affordable();
    if (affordable == shown_) {
        return;
    }
    shown_ = affordable;
    // A lit cell per catch paid for; the rest stay dark.
    for (size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i] != nullptr) {
            cells_[i]->SetColor(static_cast<int>(i) < affordable ? Engine::Color{1.f, 0.84f, 0.3f, 1.f}
                                                                 : Engine::Color{0.25f, 0.28f, 0.36f, 1.f});
        }
    }
    if (buttonImage_ != nullptr) {
        buttonImage_->SetColor(affordable > 0 ? Engine::Color::White()
                                              : Engine::Color{0.45f, 0.45f, 0.5f, 1.f});
    }
}

} // namespace Zarn::UI
