#include "ui/HeroScreens.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/Events.h"
#include "api/IDevelopSystem.h"
#include "api/IEquipmentSystem.h"
#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IUIEventSystem.h"
#include "config/Rows.h"
#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/ButtonLongPress.h"
#include "ui/OnClick.h"
#include "ui/Slots.h"
#include "ui/UIRoot.h"
#include "util/ObjectPool.h"
#include "util/UtiGeneral.h"

#include <cmath>
#include <string>

namespace Zarn::UI {

using Data::Consts;
using ThirdPart::Utility::ObjectPool;

namespace {

constexpr const char* kGreen = "#75EC5F";
constexpr const char* kRed = "#CE0000";

void Show(Engine::GameObject* go, bool on) {
    if (go != nullptr && go->activeSelf() != on) {
        go->SetActive(on);
    }
}

const cfg::card::Card* RowOf(const Data::CardData* card) {
    return card != nullptr ? card->GetCard() : nullptr;
}

std::string Num(int value) {
    return Uti::UtiGeneral::DisplayNum(static_cast<float>(value));
}

} // namespace

void FitGridContent(Engine::GridLayoutGroup& grid) {
    auto* content = dynamic_cast<Engine::RectTransform*>(&grid.transform());
    const Engine::Transform* viewT = grid.transform().parent();
    const auto* view = viewT != nullptr ? dynamic_cast<const Engine::RectTransform*>(viewT) : nullptr;
    if (content == nullptr || view == nullptr) {
        return;
    }
    int shown = 0;
    for (int i = 0; i < grid.transform().childCount(); ++i) {
        shown += grid.transform().GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    }
    const Engine::RectOffset pad = grid.padding();
    const Engine::Vec2 cell = grid.cellSize();
    const Engine::Vec2 gap = grid.spacing();
    const float width = view->RectSize().x - static_cast<float>(pad.horizontal());
    const int columns = std::max(1, static_cast<int>(std::floor((width + gap.x) / (cell.x + gap.x))));
    const int rows = (shown + columns - 1) / columns;
    const float height = rows == 0 ? 0.f : rows * cell.y + (rows - 1) * gap.y;
    content->SetSizeWithCurrentAnchors(1, height + static_cast<float>(pad.vertical()));
}

// ---- the hero list ----

void HeroUI::Awake() {
    OnClick(btnMode.Get(), this, [](HeroUI& h) { h.OnClickMode(); });
    OnClick(btnAll.Get(), this, [](HeroUI& h) { h.ShowAll(); });
    OnClick(btnAll2.Get(), this, [](HeroUI& h) { h.ShowAll(); });
    for (size_t i = 0; i < btnFaction.size(); ++i) {
        const int f = static_cast<int>(i) + 1;
        OnClick(btnFaction[i].Get(), this, [f](HeroUI& h) { h.FilterFaction(f); });
    }
    for (size_t i = 0; i < btnCareer.size(); ++i) {
        const int c = static_cast<int>(i) + 1;
        OnClick(btnCareer[i].Get(), this, [c](HeroUI& h) { h.FilterCareer(c); });
    }
    OnEvent<Event::RefreshHeroUiEvt>(this, [](HeroUI& h) { h.Refresh(); });
}

void HeroUI::InitWnd() {
    ShowList();
}

void HeroUI::ClearWnd() {
    PanelBase::ClearWnd();
    if (GetUIEventSys().NeedGuide()) {
        UIRoot::ShowPanel(Data::PanelEnum::GuidanceForBeginners, Data::PanelType::PopUI);
    }
}

void HeroUI::RecycleSlots() {
    for (auto& ref : _cardSlots) {
        if (SlotCard* s = ref.Get()) {
            s->RecycleSlot();
        }
    }
    for (auto& ref : _headSlots) {
        if (SlotCardHead* s = ref.Get()) {
            s->RecycleSlot();
        }
    }
    _cardSlots.clear();
    _headSlots.clear();
}

void HeroUI::ShowList() {
    GetUIEventSys().OnHideHeroInfo();
    SetText(txtPkgCount.Get(), GetInventoryData().GetPkgLimitStr());
    RecycleSlots();
    Engine::GridLayoutGroup* g = grid.Get();
    Engine::Transform* parent = g != nullptr ? &g->transform() : nullptr;
    for (const Data::CardDataPtr& card : GetInventoryData().GetSortedCardInPkg()) {
        if (!card) {
            continue;
        }
        Engine::GameObject* go =
            ObjectPool::Spawn(isHeadMode ? Consts::SLOT_CARD_HEAD : Consts::SLOT_CARD, parent);
        if (go == nullptr) {
            continue;
        }
        // Named after the hero, so a script or a test finds each one.
        go->SetName("Hero_" + card->GetCharName());
        if (isHeadMode) {
            if (auto* s = go->GetComponent<SlotCardHead>()) {
                s->SetCardHead(card);
                _headSlots.emplace_back(s);
            }
        } else if (auto* s = go->GetComponent<SlotCard>()) {
            s->SetSlotCard(card);
            _cardSlots.emplace_back(s);
        }
    }
    ApplyFilter();
}

std::vector<Engine::GameObject*> HeroUI::Slots() const {
    std::vector<Engine::GameObject*> out;
    if (isHeadMode) {
        for (const auto& ref : _headSlots) {
            if (const SlotCardHead* s = ref.Get()) {
                out.push_back(s->gameObject());
            }
        }
    } else {
        for (const auto& ref : _cardSlots) {
            if (const SlotCard* s = ref.Get()) {
                out.push_back(s->gameObject());
            }
        }
    }
    return out;
}

void HeroUI::ApplyFilter() {
    auto shows = [this](const Data::CardDataPtr& card) {
        const cfg::card::Card* row = RowOf(card.get());
        if (_idx == 0) {
            return true;
        }
        if (row == nullptr) {
            return false;
        }
        return _idx <= kCareerBase ? row->Factions() == _idx : row->Occup() == _idx - kCareerBase;
    };
    for (const auto& ref : _headSlots) {
        if (SlotCardHead* s = ref.Get()) {
            Show(s->gameObject(), shows(s->GetCardData()));
        }
    }
    for (const auto& ref : _cardSlots) {
        if (SlotCard* s = ref.Get()) {
            Show(s->gameObject(), shows(s->GetCardData()));
        }
    }
    if (Engine::GridLayoutGroup* g = grid.Get()) {
        FitGridContent(*g);
    }
    if (Engine::ScrollRect* s = scrollView.Get()) {
        s->SetVerticalNormalizedPosition(1.f); // the list's top
    }
}

void HeroUI::OnClickMode() {
    isHeadMode = !isHeadMode;
    if (Engine::GridLayoutGroup* g = grid.Get()) {
        g->SetCellSize(isHeadMode ? Consts::GridHeadSize : Consts::GridCardSize);
    }
    Refresh();
}

void HeroUI::ShowAll() {
    _idx = 0;
    ApplyFilter();
}

void HeroUI::FilterFaction(int faction) {
    _idx = faction;
    ApplyFilter();
}

void HeroUI::FilterCareer(int career) {
    _idx = career + kCareerBase;
    ApplyFilter();
}

void HeroUI::Refresh() {
    ShowList();
}

// ---- the hero detail ----

void HeroInfoPanel::Awake() {
    const Engine::ObjectRef<HeroInfoPanel> self(this);
    OnEvent<Event::SpawnCharUIEvt>(
        this, [](HeroInfoPanel& p, const Event::SpawnCharUIEvt& e) { p.SpawnDoll(e.CharUINam); });
    OnEvent<Event::SpawnLiHuiEvt>(
        this, [](HeroInfoPanel& p, const Event::SpawnLiHuiEvt& e) { p.SpawnPortrait(e.CharLhName); });
    OnEvent<Event::RefreshHeroInfoEvt>(this, [](HeroInfoPanel& p) { p.Draw(); });
    if (ButtonLongPress* b = btnUpgrade.Get()) {
        b->onClick.AddListener([self] {
            if (HeroInfoPanel* p = self.Get()) {
                p->OnClickUpgrade();
            }
        });
        b->onLongPress.AddListener([self] {
            if (HeroInfoPanel* p = self.Get()) {
                p->OnClickUpgrade();
            }
        });
    }
    OnClick(btnBack.Get(), this, [](HeroInfoPanel& p) { p.OnClickBack(); });
}

void HeroInfoPanel::InitWnd() {
    Draw();
}

void HeroInfoPanel::Draw() {
    const Data::CardDataPtr card = GetGlobalCfg().SelectedCard();
    const cfg::card::Card* row = RowOf(card.get());
    if (!card || row == nullptr) {
        return;
    }
    SetText(txtName.Get(), card->GetDisplayName());
    if (Engine::Image* img = imgRace.Get()) {
        SetSprite(img, std::string(Consts::ICON_RACE_PREF) + std::to_string(row->Factions()));
    }
    if (Engine::Image* img = imgCareer.Get()) {
        SetSprite(img, std::string(Consts::ICON_CAREER_PREF) + std::to_string(row->Occup()));
    }
    SetText(txtLevel.Get(), card->GetLevel());
    auto& game = GetGameSys();
    SetText(txtAtk.Get(), Num(game.GetAtk(*card)));
    SetText(txtDef.Get(), Num(game.GetDef(*card)));
    SetText(txtHp.Get(), Num(game.GetHp(*card)));

    auto& develop = GetSystem<Manager::IDevelopSystem>();
    auto& inventory = GetInventoryData();
    const int coins = inventory.GetCoinNum();
    const int exp = inventory.GetCardExp();
    const bool atCap = card->Level >= develop.GetStoredLevelCap(*card);
    // At the cap there is no next step to price (the table may end there).
    const cfg::cardLevelUp::CardLevelUp* step = atCap ? nullptr : develop.GetLevelUpRow(*card);
    const int gold = step != nullptr ? step->Gold() : 0;
    const int expPrice = step != nullptr ? step->Exp() : 0;
    auto price = [](Engine::Text* t, int value, bool held) {
        if (t != nullptr) {
            t->SetText(Num(value));
            t->SetColor(Uti::UtiGeneral::GetColor(held ? kGreen : kRed));
        }
    };
    price(txtCoinPrice.Get(), gold, coins >= gold);
    price(txtExpPrice.Get(), expPrice, exp >= expPrice);
    SetText(txtCoinHeld.Get(), Num(coins));
    SetText(txtExpHeld.Get(), Num(exp));
    if (ButtonLongPress* b = btnUpgrade.Get()) {
        Show(b->gameObject(), !atCap);
    }
    Show(imgMaxLevel.Get(), atCap);

    auto& equipment = GetSystem<Manager::IEquipmentSystem>();
    for (size_t i = 0; i < equipSlots.size(); ++i) {
        SlotEquip* slot = equipSlots[i].Get();
        if (slot == nullptr) {
            continue;
        }
        const int index = static_cast<int>(i);
        if (Data::EquipDataPtr worn = equipment.GetWornEquip(*card, index + 1)) {
            slot->SetSlotEquip(std::move(worn), true);
        } else {
            slot->SetSlotEmpty(index);
        }
    }
}

void HeroInfoPanel::OnClickUpgrade() {
    const Manager::UpgradeStep step = GetSystem<Manager::IDevelopSystem>().OnClickUpgrade();
    if (step == Manager::UpgradeStep::OpenStarUp || step == Manager::UpgradeStep::OpenEvolution) {
        // A hold that reaches a star-up or an evolution ends there: the popup takes over.
        if (ButtonLongPress* b = btnUpgrade.Get()) {
            b->CancelPress();
        }
        UIRoot::ShowPanel(Data::PanelEnum::PopupQualityGrowth, Data::PanelType::PopUI);
    }
    Draw();
}

void HeroInfoPanel::OnClickBack() {
    GetUIEventSys().RefreshHeroUI();
    GetUIEventSys().OnHideHeroInfo();
    UIRoot::ShowPanel(Data::PanelEnum::MainCityPanel, Data::PanelType::Common);
}

void HeroInfoPanel::SpawnDoll(const std::string& name) {
    if (Engine::GameObject* old = _doll.Get()) {
        ObjectPool::Recycle(old);
    }
    _doll = {};
    Engine::GameObject* parent = dollParent.Get();
    Engine::GameObject* doll = ObjectPool::Spawn(name, parent != nullptr ? &parent->transform() : nullptr);
    if (doll == nullptr) {
        return;
    }
    Engine::Transform& t = doll->transform();
    if (t.childCount() > 0) {
        if (auto* anim = t.GetChild(0)->gameObject()->GetComponent<Engine::SkeletonAnimation>()) {
            anim->SetUnscaledTime(true);
        }
    }
    if (t.childCount() > 1) {
        Show(t.GetChild(1)->gameObject(), false);
    }
    t.SetLocalScale({1.f, 1.f, 1.f});
    t.SetLocalPosition({0.f, 0.f, 0.f});
    t.SetLocalEulerAngles({0.f, 0.f, 0.f});
    _doll = doll;
}

void HeroInfoPanel::SpawnPortrait(const std::string& name) {
    if (Engine::GameObject* old = _liHui.Get()) {
        ObjectPool::Recycle(old);
    }
    _liHui = {};
    Engine::GameObject* parent = liHuiParent.Get();
    Engine::GameObject* portrait =
        ObjectPool::Spawn(name, parent != nullptr ? &parent->transform() : nullptr);
    if (portrait == nullptr) {
        return;
    }
    portrait->transform().SetLocalPosition({0.f, 0.f, 0.f});
    _liHui = portrait;
}

} // namespace Zarn::UI
