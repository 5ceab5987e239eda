// The screens of a stage battle, one family:
//
//   BattlePanel       the battle screen (common layer): the 180-s countdown on game time, the
//                     hero-point and enemy-point marks, the fighters' bars and damage numbers, the
//                     portrait on a companion's unique skill, the quit button; it brings the claw
//                     machine's screen with it and takes it away again
//   DollMachinePanel  the claw machine's screen (the machine itself is the battle's Grapple on the
//                     same object); this part shows what a press will do: one lit energy cell per
//                     catch the energy pays for, the catch button dimmed while a press cannot pay,
//                     and a notice when an unpaid press drops the claw (its doll will fall)
//   BattleWinPanel    the win screen (pop-up layer): the experience bar, the reward entries one
//                     by one on real time, the two task texts and the next-stage button; closing
//                     it advances the stage by one
//   BattleLosePanel   the lose screen (pop-up layer): close, try again, three links
//
// The battle opens the result screens; the formation screen opens the battle screen when the
// battle starts. Each screen listens while it is shown.
#pragma once

#include "api/Events.h"
#include "engine/Object.h"
#include "framework/UnRegister.h"
#include "ui/PanelBase.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ThirdPart::Utility {
class UniTimer;
}

namespace Engine {
class Animator;
class Button;
class GameObject;
class Image;
class Slider;
class Text;
} // namespace Engine

namespace Zarn::UI {

class BattlePanel final : public PanelBase {
public:
    static constexpr std::string_view CountDownTimer = "BattleCountDown_0";
    // How long a portrait shows, in seconds of real time.
    static constexpr float LiHuiSeconds = 1.f;

    Engine::ObjectRef<Engine::Text> txtCountDown;
    Engine::ObjectRef<Engine::GameObject> heroPointTrans;  // one child per point; its first child the mark
    Engine::ObjectRef<Engine::GameObject> enemyPointTrans; // the same
    Engine::ObjectRef<Engine::Button> btnQuitBattle;
    Engine::ObjectRef<Engine::GameObject> sliderParent;
    Engine::ObjectRef<Engine::GameObject> dmgTextParent;
    // The portrait frame; its child 1 holds one portrait per hero ("<hero>_LiHui"), made from the
    // pool the first time that hero's portrait is asked for.
    Engine::ObjectRef<Engine::GameObject> liHui;

    void Init() override;
    // Starts the 180-s countdown and brings the claw machine.
    void InitWnd() override;
    void OnEnable() override;
    void OnDisable() override;
    // Writes the countdown as the frame begins (before the frame's timers step), so a battle
    // one second old still reads 00:02:59 until the frame after its first full second.
    void Update() override;

    // The 180-s countdown ran out: the battle is lost.
    void OnCountDownEnd();
    void OnClickQuit();
    // The mark of point i shows exactly when i < point.
    static void SetCampPoint(Engine::GameObject* row, int point);
    void OnShowLiHui(const Event::ShowLiHuiEvt& evt);
    void OnHideSlider(const Event::HideSliderEvt& evt);
    // The countdown stops, every bar goes back to the pool, the claw machine and this screen close.
    void OnBattleQuit();

    // Seconds left of the countdown (0 when none runs).
    float CountDownLeft() const;
    // The countdown of this showing ran out (the battle was lost to the clock).
    bool CountDownEnded() const { return countDownEnded_; }
    // The countdown's text: whole seconds left, truncated, as hours, minutes and seconds of two
    // digits each ("00:03:00" for 180, "00:00:00" for 0.5).
    static std::string_view FormatCountDown(float secondsLeft, std::array<char, 32>& out);

private:
    void WriteCountDown(float secondsLeft);
    void HideLiHui();

    Framework::UnRegisterList listening_;
    Engine::ObjectRef<ThirdPart::Utility::UniTimer> countDown_;
    float liHuiLeft_ = 0.f; // real seconds until the portrait hides; 0 while it is hidden
    int shownSeconds_ = -1;
    bool countDownEnded_ = false;
    std::array<char, 32> countDownText_{};
};

class DollMachinePanel final : public PanelBase {
public:
    // Preset by the template (paths inside the claw machine's screen).
    Engine::ObjectRef<Engine::Button> btnCatch;
    Engine::ObjectRef<Engine::GameObject> imgEnergy;   // its children are the energy cells
    Engine::ObjectRef<Engine::GameObject> txtNoEnergy; // the notice of an unpaid press
    float noticeSeconds = 1.5f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Catches the energy pays for now (whole hundreds).
    int Affordable();
    bool NoticeShown() const;

private:
    void OnCatchPressed(const Event::CatchPressedEvt& evt);
    void Refresh();

    Framework::UnRegisterList listening_;
    std::vector<Engine::Image*> cells_;
    Engine::Image* buttonImage_ = nullptr;
    float noticeLeft_ = 0.f;
    int shown_ = -1;
};

class BattleWinPanel final : public PanelBase {
public:
    // Reward entries: the item and equipment slot widgets.
    static constexpr std::string_view ItemSlot = "Slot_Item_Reward";
    static constexpr std::string_view EquipSlot = "Slot_Equip";
    // The wait before the experience bar, between entries, and before each of the last three.
    static constexpr float ExpDelay = 1.2f;
    static constexpr float EntryDelay = 0.16f;
    static constexpr float RevealDelay = 0.6f;

    Engine::ObjectRef<Engine::Button> btnClosePanel;
    Engine::ObjectRef<Engine::Text> txtStageNum;
    Engine::ObjectRef<Engine::Slider> sliderExp;
    Engine::ObjectRef<Engine::Text> txtExp;
    Engine::ObjectRef<Engine::GameObject> awardContent;
    Engine::ObjectRef<Engine::GameObject> txtDailyTask;
    Engine::ObjectRef<Engine::GameObject> txtMainTask;
    Engine::ObjectRef<Engine::Button> btnStartNextStage;

    void Init() override;
    void InitWnd() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The stage text in the current language: "k_label_stage_num" with chapter and stage.
    void RefreshStageText();
    // The next stage becomes current (unless this was the last one), the screen closes and the
    // main city opens.
    void OnBattleQuit();

    const std::vector<Engine::GameObject*>& ItemSlotLst() const { return _itemSlotLst; }

private:
    void RunSequence();
    void ShowExp();
    void AddEntry(size_t index);

    Framework::UnRegisterList listening_;
    Framework::UnRegisterHandle language_;
    std::vector<Engine::GameObject*> _itemSlotLst;
    // Bumped on every showing and hiding: a step of an older sequence does nothing.
    uint32_t sequence_ = 0;
};

class BattleLosePanel final : public PanelBase {
public:
    Engine::ObjectRef<Engine::Button> btnClosePanel;
    Engine::ObjectRef<Engine::Button> btnTryAgain;

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;
    // The screen closes and the main city opens.
    void OnBattleQuit();

private:
    Framework::UnRegisterList listening_;
};

} // namespace Zarn::UI
