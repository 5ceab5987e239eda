#include "ui/LevelSelectUI.h"

#include "api/Events.h"
#include "api/IGlobalCfg.h"
#include "api/IStageData.h"
#include "api/IStageSystem.h"
#include "core/Consts.h"
#include "core/Global.h"
#include "core/NameKeys.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "util/ObjectPool.h"

#include <algorithm>

namespace Zarn::UI {

namespace {

using ThirdPart::Utility::ObjectPool;

constexpr float kRoadFirstX = -380.f;   // eased in over kRoadFirstTime
constexpr float kRoadSecondX = -1080.f; // eased out over kRoadSecondTime
constexpr float kRoadFirstTime = 2.f;
constexpr float kRoadSecondTime = 1.f;
constexpr int kDotsPerStep = 4;
constexpr float kDotSize = 14.f;
constexpr Engine::Color kWalked{1.f, 0.83f, 0.42f, 0.9f};   // gold
constexpr Engine::Color kAhead{0.85f, 0.88f, 0.95f, 0.35f}; // faint
constexpr float kMarkerPulse = 1.12f;
constexpr float kMarkerPulseTime = 0.6f;

// The language text of key with "{0}", "{1}", ... filled in order.
std::string Fill(std::string text, std::initializer_list<std::string> args) {
    int i = 0;
    for (const std::string& arg : args) {
        const std::string slot = "{" + std::to_string(i++) + "}";
        for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + arg.size())) {
            text.replace(at, slot.size(), arg);
        }
    }
    return text;
}

void SetLabel(Engine::Text* text, std::string value) {
    if (text != nullptr) {
        text->SetText(std::move(value));
    }
}

} // namespace

std::string_view LevelSelectUI::IconName(int stageType, int stageNum, int curStageNum) {
    const bool normal = stageType == 1;
    if (stageNum < curStageNum) {
        return normal ? Data::Consts::IconStageNorClear : Data::Consts::IconStageBossClear;
    }
    if (stageNum == curStageNum) {
        return normal ? Data::Consts::IconStageNor : Data::Consts::IconStageBoss;
    }
    return normal ? Data::Consts::IconStageNorUnclear : Data::Consts::IconStageBossUnclear;
}

void LevelSelectUI::Awake() {
    for (Engine::Image* image : {viewImage.Get(), bgImage.Get()}) {
        if (image != nullptr) {
            image->SetRaycastTarget(false);
        }
    }
    // Its place on the page (the page's own units), so that a resized window, which moves the
    // canvas in the world, still brings it back to the right spot.
    if (Engine::GameObject* road = roadPicture.Get()) {
        _roadHome = road->transform().localPosition();
    }
    const Engine::ObjectRef<LevelSelectUI> self(this);
    Engine::GameObject& go = *gameObject();
    OnEvent<Event::StartLayBattleEvt>(this, [](LevelSelectUI& page) { page.OnStartLayBattle(); });
    Global::OnLanguageChanged
        .Register([self] {
            if (LevelSelectUI* page = self.Get()) {
                page->RefreshHeader();
            }
        })
        .UnRegisterWhenGameObjectDestroyed(go);
}

void LevelSelectUI::InitWnd() {
    RecycleIcons();
    DrawPath();
    DrawIcons();
    if (Engine::ScrollRect* view = scrollView.Get()) {
        view->StopMovement();
        view->SetVerticalNormalizedPosition(CurrentStageScroll());
    }
    RefreshHeader();
}

float LevelSelectUI::CurrentStageScroll() {
    // The current icon in the middle of the view, as far as the map reaches.
    Data::IStageData& stage = GetStageData();
    const Engine::ScrollRect* view = scrollView.Get();
    const Engine::RectTransform* content = view != nullptr ? view->contentRect() : nullptr;
    const Engine::RectTransform* viewRect = view != nullptr ? view->gameObject()->rectTransform() : nullptr;
    const Engine::Image* bg = bgImage.Get();
    const Engine::RectTransform* bgRect = bg != nullptr ? bg->gameObject()->rectTransform() : nullptr;
    if (content == nullptr || viewRect == nullptr || bgRect == nullptr) {
        return 0.f;
    }
    const float spare = content->RectSize().y - viewRect->RectSize().y;
    if (spare <= 0.f) {
        return 0.f;
    }
    // The map hangs from the content's top; an icon stands at its place from the map's middle.
    const float y = GetStageSys().GetStageUIPos(stage.CurStageId().Value()).y;
    const float fromBottom = content->RectSize().y - bgRect->RectSize().y * 0.5f + y;
    return std::clamp((fromBottom - viewRect->RectSize().y * 0.5f) / spare, 0.f, 1.f);
}

void LevelSelectUI::RecycleIcons() {
    // Markers first: they hang under icons.
    for (auto it = _icons.rbegin(); it != _icons.rend(); ++it) {
        Engine::Tweens::Kill(it->Get());
        ObjectPool::Recycle(it->Get());
    }
    _icons.clear();
}

void LevelSelectUI::DrawPath() {
    Engine::Image* bg = bgImage.Get();
    if (bg == nullptr) {
        return;
    }
    Manager::IStageSystem& stages = GetStageSys();
    const Data::StageList& list = stages.GetCurStageLst();
    const int cur = GetStageData().CurStageNum();
    const size_t steps = list.size() > 1 ? list.size() - 1 : 0;
    for (size_t i = _pathDots.size(); i < steps * kDotsPerStep; ++i) {
        Engine::GameObject* dot = bg->gameObject()->world().CreateUIObject("PathDot", &bg->transform());
        if (Engine::RectTransform* rect = dot->rectTransform()) {
            rect->SetSizeDelta({kDotSize, kDotSize});
        }
        auto* image = dot->AddComponent<Engine::Image>();
        image->SetSprite("white");
        image->SetRaycastTarget(false);
        dot->transform().SetAsFirstSibling(); // beneath the icons
        _pathDots.emplace_back(dot);
    }
    size_t used = 0;
    for (size_t s = 0; s < steps; ++s) {
        const Engine::Vec2 from = stages.GetStageUIPos(list[s]->Id());
        const Engine::Vec2 to = stages.GetStageUIPos(list[s + 1]->Id());
        const bool walked = list[s + 1]->Stage() <= cur;
        for (int k = 1; k <= kDotsPerStep; ++k) {
            Engine::GameObject* dot = _pathDots[used++].Get();
            if (dot == nullptr) {
                continue;
            }
            const float t = static_cast<float>(k) / static_cast<float>(kDotsPerStep + 1);
            dot->SetActive(true);
            dot->transform().SetLocalPosition(
                {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0.f});
            if (auto* image = dot->GetComponent<Engine::Image>()) {
                image->SetColor(walked ? kWalked : kAhead);
            }
        }
    }
    for (size_t i = used; i < _pathDots.size(); ++i) {
        if (Engine::GameObject* dot = _pathDots[i].Get()) {
            dot->SetActive(false);
        }
    }
}

void LevelSelectUI::DrawIcons() {
    Engine::Image* bg = bgImage.Get();
    if (bg == nullptr) {
        return;
    }
    Data::IStageData& stage = GetStageData();
    Manager::IStageSystem& stages = GetStageSys();
    const int cur = stage.CurStageNum();
    for (const cfg::mainstage::MainStage* row : stages.GetCurStageLst()) {
        Engine::GameObject* icon =
            ObjectPool::Spawn(IconName(row->Stagetype(), row->Stage(), cur), &bg->transform());
        if (icon == nullptr) {
            continue;
        }
        const Engine::Vec2 pos = stages.GetStageUIPos(row->Id());
        icon->transform().SetLocalPosition({pos.x, pos.y, 0.f});
        icon->transform().SetLocalScale({1.f, 1.f, 1.f});
        if (Engine::Transform* num = icon->transform().Find("txtNum")) {
            SetText(num, std::to_string(row->Chapter()) + "-" + std::to_string(row->Stage()));
        }
        _icons.emplace_back(icon);
        if (row->Stage() != cur) {
            continue;
        }
        const bool normal = row->Stagetype() == 1;
        Engine::GameObject* marker = ObjectPool::Spawn(
            normal ? Data::Consts::IconCurLvMkNor : Data::Consts::IconCurLvMkBoss, &icon->transform());
        if (marker != nullptr) {
            marker->transform().SetLocalPosition({0.f, 0.f, 0.f});
            marker->transform().SetLocalScale({1.f, 1.f, 1.f});
            marker->transform().SetAsFirstSibling(); // the ring beneath the icon's number
            // The ring breathes, so the eye finds the current stage.
            Engine::Tweens::DoScale(marker->transform(), kMarkerPulse, kMarkerPulseTime)
                .SetEase(Engine::Ease::InOutSine)
                .SetLoops(-1, Engine::LoopType::Yoyo)
                .SetTarget(marker);
            _icons.emplace_back(marker);
        }
    }
}

void LevelSelectUI::RefreshHeader() {
    Data::IStageData& stage = GetStageData();
    const Data::IGlobalCfg& global = GetGlobalCfg();
    const auto rows = stage.StageCfg();
    const int lastChapter = rows.empty() ? 0 : rows.back().Chapter();
    // Stages before the current one in play order are cleared.
    const int curId = stage.CurStageId().Value();
    const auto at =
        std::find_if(rows.begin(), rows.end(), [curId](const auto& r) { return r.Id() == curId; });
    const int cleared = at == rows.end() ? 0 : static_cast<int>(at - rows.begin());
    const int total = static_cast<int>(rows.size());
    SetLabel(txtChapterNum.Get(), Fill(global.GetLangVal("k_label_chapter_of"),
                                       {std::to_string(stage.CurChapter()), std::to_string(lastChapter)}));
    SetLabel(txtChapterName.Get(), global.GetLangVal(Data::NameKeys::Chapter(stage.CurChapter())));
    SetLabel(txtProgress.Get(), Fill(global.GetLangVal("k_label_campaign_cleared"),
                                     {std::to_string(cleared), std::to_string(total)}));
    if (Engine::Slider* bar = sliderCampaign.Get(); bar != nullptr && total > 0) {
        bar->SetValue(static_cast<float>(cleared) / static_cast<float>(total));
    }
    if (Engine::Image* bg = bgImage.Get()) {
        // Each chapter's map has a look of its own.
        bg->SetSprite("chapter_bg_" + std::to_string(stage.CurChapter()));
    }
}

void LevelSelectUI::OnStartLayBattle() {
    Engine::GameObject* road = roadPicture.Get();
    if (road == nullptr) {
        return;
    }
    Engine::Tweens::Kill(road);
    road->transform().SetLocalPosition(_roadHome);
    Engine::Transform& t = road->transform();
    const Engine::ObjectRef<LevelSelectUI> self(this);
    Engine::Tweens::DoLocalMoveX(t, kRoadFirstX, kRoadFirstTime)
        .SetEase(Engine::Ease::InSine)
        .SetTarget(road)
        .OnComplete([self] {
            LevelSelectUI* page = self.Get();
            Engine::GameObject* r = page != nullptr ? page->roadPicture.Get() : nullptr;
            if (r == nullptr) {
                return;
            }
            Engine::Tweens::DoLocalMoveX(r->transform(), kRoadSecondX, kRoadSecondTime)
                .SetEase(Engine::Ease::OutSine)
                .SetTarget(r)
                .OnComplete([self] {
                    LevelSelectUI* p = self.Get();
                    if (Engine::GameObject* back = p != nullptr ? p->roadPicture.Get() : nullptr) {
                        back->transform().SetLocalPosition(p->_roadHome);
                    }
                });
        });
}

void TowerStage::Awake() {
    const Engine::ObjectRef<TowerStage> self(this);
    Global::OnLanguageChanged
        .Register([self] {
            if (TowerStage* s = self.Get()) {
                s->Refresh();
            }
        })
        .UnRegisterWhenGameObjectDestroyed(*gameObject());
    Refresh();
}

void TowerStage::Refresh() {
    SetLabel(txtFloor.Get(), Fill(GetGlobalCfg().GetLangVal("k_label_tower_floor"), {"1"}));
}

} // namespace Zarn::UI
