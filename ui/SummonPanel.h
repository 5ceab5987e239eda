// The summon screen: the pool selector, the wallet and the prices of the selected pool, one and ten
// draws (paid, drawn and added to the package at once by the summon system), the reveal of each
// hero with its effect and doll, the result slots and the confirm button on their timings, and the
// skip toggle (also on Space) that makes every timing instant. Its moves and fades run on real
// time, so a paused game still summons.
#pragma once

#include "api/Forward.h"
#include "engine/Object.h"
#include "ui/PanelBase.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class ScrollRect;
class Text;
class Toggle;
} // namespace Engine

namespace Zarn::UI {

class SelectPaging;

class SummonPanel final : public PanelBase {
public:
    // Authored with the panel.
    Engine::ObjectRef<Engine::GameObject> topBar; // with a CanvasGroup
    Engine::ObjectRef<Engine::Text> txtPkgLimit, txtTicket, txtDiamond, txtPoint;
    Engine::ObjectRef<Engine::Image> imgTicket, imgPoint;
    Engine::ObjectRef<Engine::GameObject> mainAni;             // the idle picture, with a CanvasGroup
    Engine::ObjectRef<Engine::GameObject> reveal;              // the group of the reveal places
    std::vector<Engine::ObjectRef<Engine::GameObject>> posLst; // ten places; a single draw uses the last
    Engine::ObjectRef<Engine::GameObject> resultArea;
    Engine::ObjectRef<Engine::GameObject> resultParent;
    Engine::ObjectRef<Engine::Button> btnConfirm;
    Engine::ObjectRef<Engine::GameObject> summonControls; // with a CanvasGroup
    Engine::ObjectRef<Engine::Toggle> tglSkipAni;
    Engine::ObjectRef<Engine::Image> imgSelectedPool;
    Engine::ObjectRef<Engine::Button> btnOne, btnTen;
    Engine::ObjectRef<Engine::Image> imgOnePrice, imgTenPrice;
    Engine::ObjectRef<Engine::Text> txtOnePrice, txtTenPrice;
    Engine::ObjectRef<SelectPaging> selectPaging;
    Engine::ObjectRef<Engine::Button> btnBack;

    // Default timings in seconds: the moves and zooms, between two heroes of a ten-draw's reveal,
    // between two result slots.
    static constexpr float kScaleAniTime = 1.f;
    static constexpr float kWaitCardTime = 1.5f;
    static constexpr float kWaitUiTime = 0.16f;

    void Awake() override;
    // Recycles the last result, rebuilds the pool list, refreshes and goes idle.
    void InitWnd() override;
    void ClearWnd() override;
    // Space flips the skip toggle; the reveal's steps run when due.
    void Update() override;

    void OnClickOne();
    void OnClickTen();
    void OnClickConfirm();
    void OnClickBack();
    // The package limit, the wallet and the prices of the selected pool.
    void Refresh();
    // false: idle (controls back, result gone); true: the result (controls away, result area shown).
    void SetSummonUiState(bool result);
    void SetSkip(bool skip);

    bool Skip() const { return _skip; }
    // Seconds from the last draw until its result slots start and until its confirm button shows.
    float WaitTimeSum() const { return _waitTimeSum; }
    float ConfirmTime() const { return _confirmAt; }
    // Every effect, doll and slot of the current result.
    const std::vector<Engine::GameObject*>& ReusableObjects() const { return _reusableObjLst; }
    // Steps of the current draw still to come (0 once everything has shown).
    int PendingSteps() const;

private:
    enum class StepKind { ZoomIn, Reveal, Doll, Slot, ZoomOut, Confirm };
    struct Step {
        float at = 0.f; // seconds after the draw, real time
        StepKind kind = StepKind::Reveal;
        int index = 0; // the card, and for a reveal or doll its place
        int place = 0;
        bool done = false;
    };

    void ShowPrices();
    void Recycle();
    // Runs the steps due after elapsed more seconds.
    void RunDue(float elapsed);
    void TakeCards(const Data::CardList& cards);
    void Schedule(float at, StepKind kind, int index = 0, int place = 0);
    void RunStep(const Step& step);
    void ShowControls(bool show);
    Engine::Transform* Place(int index) const;

    bool _skip = false;
    bool _oneDraw = false;
    float _scaleAniTime = kScaleAniTime;
    float _waitCardTime = kWaitCardTime;
    float _waitUiTime = kWaitUiTime;
    float _waitTimeSum = 0.f;
    float _confirmAt = 0.f;
    float _oriTopPosY = 0.f;
    float _oriControlsY = 0.f;
    float _oriRevealY = 0.f;
    float _clock = 0.f; // real seconds since the last draw
    std::vector<Engine::GameObject*> _reusableObjLst;
    std::vector<Data::CardDataPtr> _cards; // the last draw, in revealed order
    // Template names, made when a draw is tapped so that the reveal's frames make none.
    std::vector<std::string> _effectNames, _dollNames;
    std::vector<Step> _steps;
};

} // namespace Zarn::UI
