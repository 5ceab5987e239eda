// The stage-selection page of the main city: the current chapter as a map of stage icons
// (cleared, current with its marker, locked; normal or boss), redrawn from the object pool on
// every showing and scrolled to the current stage; a header with the chapter's number and name
// and the campaign's progress; and the road picture that slides by when an idle wave starts.
//
// The idle road itself (made on the first showing, the game clock and the road's drawing layer
// while the page shows) is the idle system's part: it listens to the page's show and hide events.
//
// TowerStage: a floor of the tower screen (no behaviour yet beyond its floor label).
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/UnRegister.h"
#include "ui/PanelBase.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class ScrollRect;
class Slider;
class Text;
} // namespace Engine

namespace Zarn::UI {

class LevelSelectUI final : public PanelBase {
public:
    // Authored with the page.
    Engine::ObjectRef<Engine::ScrollRect> scrollView; // vertical
    Engine::ObjectRef<Engine::Image> viewImage;       // the scroll view's own image
    Engine::ObjectRef<Engine::Image> bgImage;         // the chapter's map; the icons stand on it
    Engine::ObjectRef<Engine::GameObject> roadPicture;
    Engine::ObjectRef<Engine::Text> txtChapterNum;  // "Chapter 3 of 20"
    Engine::ObjectRef<Engine::Text> txtChapterName; // the chapter's name
    Engine::ObjectRef<Engine::Text> txtProgress;    // stages cleared of the campaign
    Engine::ObjectRef<Engine::Slider> sliderCampaign;

    // First activation: the map images let taps through, the road picture's place is kept, and
    // the page listens to new idle waves and language switches for its life.
    void Awake() override;
    // Returns the icons of the last showing to the pool, draws the current chapter's icons, scrolls
    // to the current stage and fills the header.
    void InitWnd() override;
    // The scroll view's vertical position (0 bottom, 1 top) that shows the current stage's icon in
    // the middle of the view, or as near as the map's ends allow.
    float CurrentStageScroll();

    // The icons and markers on display, in the order they were placed (icon, then its marker).
    const std::vector<Engine::ObjectRef<Engine::GameObject>>& Icons() const { return _icons; }
    // The template an icon of that stage takes: by stage type (1 normal, anything else a boss)
    // and by its number against the current one (smaller cleared, equal current, larger locked).
    static std::string_view IconName(int stageType, int stageNum, int curStageNum);

private:
    void RecycleIcons();
    void DrawIcons();
    // The road between the stages as a row of dots, walked (gold) up to the current stage.
    void DrawPath();
    void RefreshHeader();
    // An idle wave starts: the road picture runs left and comes back to its place.
    void OnStartLayBattle();

    Engine::Vec3 _roadHome{}; // the road picture's local position, kept at the first activation
    std::vector<Engine::ObjectRef<Engine::GameObject>> _icons;
    // Made on the first showing beneath the icons and placed again on every showing.
    std::vector<Engine::ObjectRef<Engine::GameObject>> _pathDots;
};

// A tower floor: its label reads the floor's number in the current language.
class TowerStage final : public UIBase {
public:
    Engine::ObjectRef<Engine::Text> txtFloor;

    void Awake() override;

private:
    void Refresh();
};

} // namespace Zarn::UI
