#include "ui/CombatReadinessPanel.h"

#include "api/CardData.h"
#include "api/Events.h"
#include "api/IBattleSystem.h"
#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IStageSystem.h"
#include "api/IUIEventSystem.h"
#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "ui/DraggableFormation.h"
#include "ui/ImageDrag.h"
#include "ui/PopupTip.h"
#include "ui/Slots.h"
#include "ui/UIRoot.h"
#include "util/ObjectPool.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_set>

namespace Zarn::UI {

namespace {

using ThirdPart::Utility::ObjectPool;

constexpr std::string_view kCharacterSlot = "Slot_Character";
constexpr std::string_view kFormationFullKey = "k_tip_formation_full";

float Distance2D(Engine::Vec3 a, Engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

const cfg::card::Card* RowOf(const SlotCharacter* entry) {
    return entry != nullptr && entry->GetCardData() ? entry->GetCardData()->GetCard() : nullptr;
}

} // namespace

// ---- opening ----------------------------------------------------------------------------------

void CombatReadinessPanel::InitWnd() {
    BindButtons();
    BindImages();
    GetUIEventSys().SetLevelSelect(false);
    UIRoot::CloseMask(0);
    GetGameSys().PauseGame();
    OnShowPanel();
    transform().SetAsLastSibling();
}

void CombatReadinessPanel::OnShowPanel() {
    ClearChar();
    const Data::CardList& group = GetInventoryData().CardGroup();
    for (size_t i = 0; i < group.size() && i < formationLst.size(); ++i) {
        DraggableFormation* slot = formationLst[i].Get();
        if (slot != nullptr && group[i]) {
            slot->SetDragChara(group[i]->GetCharName(), false);
        }
    }
    ClearCharUI();
    std::unordered_set<std::string> listed;
    Engine::Transform* parent = heroContent ? &heroContent->transform() : nullptr;
    for (const Data::CardDataPtr& card : GetInventoryData().GetSortedCardInPkg()) {
        if (!card || !listed.insert(card->GetCharName()).second) {
            continue;
        }
        Engine::GameObject* obj = ObjectPool::Spawn(kCharacterSlot, parent);
        if (obj == nullptr) {
            break; // no entry template: the pool has said so
        }
        obj->SetName(std::to_string(_charSlotLst.size()));
        auto* entry = obj->GetComponent<SlotCharacter>();
        if (entry == nullptr) {
            Engine::Log::Warning(
                "CombatReadinessPanel: the template \"Slot_Character\" has no SlotCharacter");
            ObjectPool::Recycle(obj);
            break;
        }
        entry->SetCharaCard(card);
        _charSlotLst.emplace_back(entry);
    }
    ResizeContent();
    JudgeBtnFightState();
    ShowEnemies();
}

void CombatReadinessPanel::ShowEnemies() {
    for (const auto& ref : _reusableObjs) {
        ObjectPool::Recycle(ref.Get());
    }
    _reusableObjs.clear();
    const Data::CardList wave = GetStageSys().GetCurMonsterWave();
    for (size_t i = 0; i < enemyPosLst.size(); ++i) {
        Engine::GameObject* place = enemyPosLst[i].Get();
        if (place == nullptr || i >= wave.size() || !wave[i]) {
            continue;
        }
        if (Engine::GameObject* doll =
                GetGameSys().SpawnCharUIWithInfo(*wave[i], &place->transform(), Engine::Vec3{}, true)) {
            // The monster faces the heroes; its plate, turned the other way, reads right.
            doll->transform().SetLocalEulerAngles(Data::Consts::EnemyEula);
            _reusableObjs.emplace_back(doll);
        }
    }
}

void CombatReadinessPanel::ClearChar() {
    for (const auto& ref : formationLst) {
        if (DraggableFormation* slot = ref.Get()) {
            slot->RecycleChar();
        }
    }
}

void CombatReadinessPanel::ClearCharUI() {
    for (const auto& ref : _charSlotLst) {
        if (SlotCharacter* entry = ref.Get()) {
            // A returned entry gives up its index, so a path names only a listed entry.
            entry->gameObject()->SetName(std::string(kCharacterSlot) + "(Clone)");
            entry->RecycleSlot();
        }
    }
    _charSlotLst.clear();
}

void CombatReadinessPanel::ResizeContent() {
    Engine::GameObject* content = heroContent.Get();
    Engine::RectTransform* rt = content != nullptr ? content->rectTransform() : nullptr;
    const auto* grid = content != nullptr ? content->GetComponent<Engine::GridLayoutGroup>() : nullptr;
    if (rt == nullptr || grid == nullptr) {
        return;
    }
    int shown = 0;
    for (const auto& ref : _charSlotLst) {
        shown += ref && ref->gameObject()->activeSelf() ? 1 : 0;
    }
    const Engine::Transform* view = rt->parent();
    const auto* viewRect = view != nullptr ? dynamic_cast<const Engine::RectTransform*>(view) : nullptr;
    const float width = viewRect != nullptr ? viewRect->RectSize().x : rt->RectSize().x;
    const Engine::RectOffset pad = grid->padding();
    const float cellW = grid->cellSize().x + grid->spacing().x;
    const int columns = std::max(
        1, static_cast<int>((width - static_cast<float>(pad.horizontal()) + grid->spacing().x) / cellW));
    const int rows = (shown + columns - 1) / columns;
    const float height = static_cast<float>(pad.vertical()) + static_cast<float>(rows) * grid->cellSize().y +
                         static_cast<float>(std::max(0, rows - 1)) * grid->spacing().y;
    rt->SetSizeDelta({rt->sizeDelta().x, height});
    rt->SetAnchoredPosition({rt->anchoredPosition().x, 0.f}); // back to the top of the list
}

// ---- events and buttons -----------------------------------------------------------------------

void CombatReadinessPanel::Start() {
    RegisterEvt();
}

void CombatReadinessPanel::RegisterEvt() {
    OnEvent<Event::ClickCharaSlotEvt>(this, [](CombatReadinessPanel& p, const Event::ClickCharaSlotEvt& evt) {
        if (p.GetWndState()) {
            p.OnClickCharaSlot(evt);
        }
    });
    OnEvent<Event::ClickCharaBackPkgEvt>(this,
                                         [](CombatReadinessPanel& p, const Event::ClickCharaBackPkgEvt& evt) {
                                             if (p.GetWndState()) {
                                                 p.OnClickCharaBackPkg(evt);
                                             }
                                         });
    OnEvent<Event::StartBattleEvt>(this, [](CombatReadinessPanel& p) {
        if (p.GetWndState()) {
            p.OnStartBattle();
        }
    });
}

void CombatReadinessPanel::BindButtons() {
    if (_buttonsBound) {
        return;
    }
    _buttonsBound = true;
    const Engine::ObjectRef<CombatReadinessPanel> self(this);
    auto bind = [self](Engine::Button* button, auto action) {
        if (button != nullptr) {
            button->onClick().AddListener([self, action] {
                if (CombatReadinessPanel* p = self.Get()) {
                    action(*p);
                }
            });
        }
    };
    bind(btnAll.Get(), [](CombatReadinessPanel& p) { p.ShowAllSlotLst(); });
    bind(btnAll2.Get(), [](CombatReadinessPanel& p) { p.ShowAllSlotLst(); });
    for (size_t i = 0; i < btnTypeArr.size(); ++i) {
        const int race = static_cast<int>(i) + 1;
        bind(btnTypeArr[i].Get(), [race](CombatReadinessPanel& p) { p.ShowCharSlotByType(race); });
    }
    for (size_t i = 0; i < btnCareerArr.size(); ++i) {
        const int career = static_cast<int>(i) + 1;
        bind(btnCareerArr[i].Get(), [career](CombatReadinessPanel& p) { p.ShowCharSlotByCareer(career); });
    }
    bind(btnBack.Get(), [](CombatReadinessPanel& p) { p.OnClickBack(); });
    bind(btnFight.Get(), [](CombatReadinessPanel& p) { p.OnClickStartBattle(); });
}

void CombatReadinessPanel::OnClickCharaSlot(const Event::ClickCharaSlotEvt& evt) {
    DraggableFormation* free = nullptr;
    for (const auto& ref : formationLst) {
        if (DraggableFormation* slot = ref.Get(); slot != nullptr && !slot->HasChildChara()) {
            free = slot;
            break;
        }
    }
    if (free != nullptr) {
        free->SetDragChara(evt.CharaNam, true);
    }
    if (free == nullptr || !free->HasChildChara()) {
        // Nothing placed (every slot full, or no doll for the hero): the entry must not count as
        // in the formation, or it would be saved and fought as one.
        for (const auto& ref : _charSlotLst) {
            SlotCharacter* entry = ref.Get();
            if (entry != nullptr && entry->GetCardData() &&
                entry->GetCardData()->GetCharName() == evt.CharaNam) {
                entry->SetCheck(false);
                break;
            }
        }
        if (free == nullptr) {
            PopupTip::ShowTip(GetGlobalCfg().GetLangVal(kFormationFullKey), true);
        }
    }
    JudgeBtnFightState();
}

void CombatReadinessPanel::OnClickCharaBackPkg(const Event::ClickCharaBackPkgEvt& evt) {
    // The slots hear the event too; doing their part first keeps the fight button's count right
    // whatever order the handlers run in (a second call finds nothing to do).
    for (const auto& ref : formationLst) {
        if (DraggableFormation* slot = ref.Get()) {
            slot->OnClickCharaBackPkg(evt);
        }
    }
    std::string res = evt.CharaUiNam;
    if (const size_t at = res.find(Data::Consts::CharaUiSuffix); at != std::string::npos) {
        res.erase(at, Data::Consts::CharaUiSuffix.size());
    }
    res = Lower(std::move(res));
    for (const auto& ref : _charSlotLst) {
        SlotCharacter* entry = ref.Get();
        const cfg::card::Card* row = RowOf(entry);
        if (row != nullptr && row->Res() == res) {
            entry->SetCheck(false);
            break;
        }
    }
    JudgeBtnFightState();
}

int CombatReadinessPanel::PlacedCount() const {
    int count = 0;
    for (const auto& ref : formationLst) {
        const DraggableFormation* slot = ref.Get();
        count += slot != nullptr && slot->HasChildChara() ? 1 : 0;
    }
    return count;
}

void CombatReadinessPanel::JudgeBtnFightState() {
    if (Engine::Button* fight = btnFight.Get()) {
        fight->SetInteractable(PlacedCount() > 0);
    }
}

void CombatReadinessPanel::ShowAllSlotLst() {
    for (const auto& ref : _charSlotLst) {
        SetActive(ref.Get(), true);
    }
    ResizeContent();
}

void CombatReadinessPanel::ShowCharSlotByType(int factionType) {
    for (const auto& ref : _charSlotLst) {
        const cfg::card::Card* row = RowOf(ref.Get());
        SetActive(ref.Get(), row != nullptr && row->Factions() == factionType);
    }
    ResizeContent();
}

void CombatReadinessPanel::ShowCharSlotByCareer(int careerType) {
    for (const auto& ref : _charSlotLst) {
        const cfg::card::Card* row = RowOf(ref.Get());
        SetActive(ref.Get(), row != nullptr && row->Occup() == careerType);
    }
    ResizeContent();
}

// ---- leaving ----------------------------------------------------------------------------------

void CombatReadinessPanel::OnClickBack() {
    // Saved first: the main city saves the inventory as it opens, and the group it saves must be
    // the one the check marks belong to.
    SaveCardGroup(true);
    UIRoot::ShowPanel(Data::PanelEnum::MainCityPanel);
    UIRoot::HidePanel(Data::PanelEnum::CombatReadinessPanel);
    GetUIEventSys().SetLevelSelect(true);
}

void CombatReadinessPanel::OnClickStartBattle() {
    if (PlacedCount() == 0) {
        return; // the button is off then; a call from elsewhere changes nothing either
    }
    SaveCardGroup(false);
    GetBattleSys().StartBattle();
}

void CombatReadinessPanel::SaveCardGroup(bool checkChange) {
    std::vector<std::string> names;
    names.reserve(formationLst.size());
    for (const auto& ref : formationLst) {
        const DraggableFormation* slot = ref.Get();
        names.push_back(slot != nullptr ? slot->GetCharaName() : std::string());
    }
    GetInventorySys().SetCardGroup(names, checkChange);
}

void CombatReadinessPanel::OnStartBattle() {
    UIRoot::ShowPanel(Data::PanelEnum::BattlePanel);
    UIRoot::HidePanel(Data::PanelEnum::MainCityPanel);
    UIRoot::HidePanel(Data::PanelEnum::CombatReadinessPanel);
}

// ---- dragging ---------------------------------------------------------------------------------

void CombatReadinessPanel::BindImages() {
    if (_imagesBound) {
        return;
    }
    _imagesBound = true;
    _imgDrags.clear();
    const Engine::ObjectRef<CombatReadinessPanel> self(this);
    for (const auto& ref : formationLst) {
        DraggableFormation* slot = ref.Get();
        ImageDrag* image = slot != nullptr ? slot->imgDrag.Get() : nullptr;
        if (image == nullptr) {
            continue;
        }
        _imgDrags.emplace_back(image);
        const Engine::ObjectRef<ImageDrag> img(image);
        auto bind = [self, img](Engine::UiEvent<>& event, void (CombatReadinessPanel::*handler)(ImageDrag&)) {
            event.AddListener([self, img, handler] {
                CombatReadinessPanel* p = self.Get();
                ImageDrag* i = img.Get();
                if (p != nullptr && i != nullptr) {
                    (p->*handler)(*i);
                }
            });
        };
        bind(image->onBeginDrag, &CombatReadinessPanel::OnBeginDrag);
        bind(image->onDragging, &CombatReadinessPanel::OnDragging);
        bind(image->onDragEnd, &CombatReadinessPanel::OnDragEnd);
    }
}

Engine::Vec3 CombatReadinessPanel::DollPoint(const ImageDrag& image) const {
    const Engine::Canvas* canvas = UIRoot::MainCanvas();
    const float scale = canvas != nullptr ? canvas->transform().localScale().x : 1.f;
    return const_cast<ImageDrag&>(image).transform().position() - Data::Consts::DragItemPos * scale;
}

int CombatReadinessPanel::NearestSlot(Engine::Vec3 world) const {
    int best = -1;
    float bestDistance = 0.f;
    for (size_t i = 0; i < formationLst.size(); ++i) {
        const DraggableFormation* slot = formationLst[i].Get();
        if (slot == nullptr) {
            continue;
        }
        const float d = Distance2D(const_cast<DraggableFormation*>(slot)->transform().position(), world);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

void CombatReadinessPanel::OnBeginDrag(ImageDrag& image) {
    DraggableFormation* own = image.curParent.Get();
    if (own == nullptr || own->imgDrag.Get() != &image || !own->HasChildChara()) {
        return;
    }
    // Drawn over every other slot while it moves. The image stays under its slot (rather than
    // hanging from the main canvas) so that its place in the scene keeps its name throughout.
    own->transform().SetAsLastSibling();
}

void CombatReadinessPanel::OnDragging(ImageDrag& image) {
    DraggableFormation* own = image.curParent.Get();
    if (own == nullptr || !own->HasChildChara()) {
        return;
    }
    const Engine::Vec3 doll = DollPoint(image);
    const int nearest = NearestSlot(doll);
    DraggableFormation* target = nearest >= 0 ? formationLst[static_cast<size_t>(nearest)].Get() : nullptr;
    // Over its own slot there is nothing to swap with.
    if (target == nullptr || target == own ||
        Distance2D(target->transform().position(), doll) > Data::Consts::MAXDragRange) {
        SetSpotLightAndPos(-1, image.transform().position());
    } else {
        SetSpotLightAndPos(nearest, own->GetImgWordPos());
    }
}

void CombatReadinessPanel::OnDragEnd(ImageDrag& image) {
    DraggableFormation* own = image.curParent.Get();
    if (own == nullptr || !own->HasChildChara()) {
        return;
    }
    DraggableFormation* lit = nullptr;
    for (const auto& ref : formationLst) {
        if (DraggableFormation* slot = ref.Get(); slot != nullptr && slot->SpotLightOn()) {
            lit = slot;
            break;
        }
    }
    if (lit == nullptr || lit == own || lit->imgDrag.Get() == nullptr) {
        own->ChangeDragItem(image);
        return;
    }
    lit->SetSpotLight(false);
    ImageDrag& other = *lit->imgDrag.Get();
    own->ChangeDragItem(other);
    lit->ChangeDragItem(image);
}

void CombatReadinessPanel::SetSpotLightAndPos(int index, Engine::Vec3 targetPos) {
    for (size_t i = 0; i < formationLst.size(); ++i) {
        DraggableFormation* slot = formationLst[i].Get();
        if (slot == nullptr) {
            continue;
        }
        const bool on = static_cast<int>(i) == index;
        if (slot->SpotLightOn() == on) {
            continue;
        }
        slot->SetSpotLight(on);
        ImageDrag* image = slot->imgDrag.Get();
        if (image == nullptr || image->IsDragging()) {
            continue;
        }
        image->transform().SetPosition(on ? targetPos : slot->GetImgWordPos());
    }
}

} // namespace Zarn::UI
