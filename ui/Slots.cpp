#include "ui/Slots.h"

#include "api/CardData.h"
#include "api/Commands.h"
#include "api/EquipData.h"
#include "api/IDevelopSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IUIEventSystem.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "core/Consts.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PopupTip.h"
#include "ui/UIRoot.h"
#include "util/CommonUti.h"
#include "util/ObjectPool.h"
#include "util/UtiGeneral.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Zarn::UI {

using Data::Consts;

namespace {

constexpr int kShortNameHan = 4;
constexpr int kShortNameLetters = 10;

void Show(Engine::GameObject* go, bool on) {
    if (go != nullptr && go->activeSelf() != on) {
        go->SetActive(on);
    }
}

template <class C> void Show(const Engine::ObjectRef<C>& ref, bool on) {
    if (C* c = ref.Get()) {
        Show(c->gameObject(), on);
    }
}

void Show(const Engine::ObjectRef<Engine::GameObject>& ref, bool on) {
    Show(ref.Get(), on);
}

template <class C, class F> void Wire(const Engine::ObjectRef<Engine::Button>& button, C* self, F method) {
    if (Engine::Button* b = button.Get()) {
        const Engine::ObjectRef<C> ref(self);
        b->onClick().AddListener([ref, method] {
            if (C* s = ref.Get()) {
                (s->*method)();
            }
        });
    }
}

// Thai vowel and tone marks sit on the letter before them: a cut never parts them from it.
bool IsThaiMark(char32_t c) {
    return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
}

char32_t DecodeUtf8(std::string_view s, size_t at, size_t& len) {
    const auto b = static_cast<unsigned char>(s[at]);
    len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (at + len > s.size()) {
        len = 1;
        return b;
    }
    char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
    for (size_t i = 1; i < len; ++i) {
        c = (c << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
    }
    return c;
}

// Thai vowels written before the letter they follow in speech.
bool IsThaiLeadingVowel(char32_t c) {
    return c >= 0x0E40 && c <= 0x0E44;
}

// The name cut to `letters` letters (marks go with their letter, a leading vowel with the letter
// after it) and "..." when longer.
std::string ShortName(std::string_view name, int letters) {
    size_t at = 0;
    size_t lastStart = 0;
    char32_t last = 0;
    int kept = 0;
    while (at < name.size()) {
        size_t len = 1;
        const char32_t c = DecodeUtf8(name, at, len);
        if (!IsThaiMark(c)) {
            if (kept == letters) {
                const size_t cut = IsThaiLeadingVowel(last) ? lastStart : at;
                return std::string(name.substr(0, cut)) + "...";
            }
            ++kept;
            last = c;
            lastStart = at;
        }
        at += len;
    }
    return std::string(name);
}

// Tap on a card or a head: the card becomes the selected one and its detail opens with its
// portrait and doll.
void SelectHero(UIBase& ui, const Data::CardDataPtr& card) {
    if (!card) {
        return;
    }
    ui.GetGlobalCfg().SetSelectedCard(card);
    ui.SendCommand(Command::ShowCharaInfoCmd{});
    Command::SpawnCharLiHuiCmd portrait;
    portrait.CharaLiHuiName = card->GetCharLiHuiName();
    ui.SendCommand(portrait);
    Command::SpawnCharUICmd doll;
    doll.CharaUIName = card->GetCharUiName();
    ui.SendCommand(doll);
}

// The growth rules shared by the material slots: a locked slot refuses, and so does an unchosen
// one once the price is met. Returns whether the slot may flip.
bool MayFlip(UIBase& ui, bool locked, bool chosen) {
    if (locked) {
        return false;
    }
    return chosen || !ui.GetSystem<Manager::IDevelopSystem>().JudgeMatEnough();
}

} // namespace

// ---- shared parts ----

void SlotBase::Awake() {
    Wire(button, this, &SlotBase::OnClick);
}

void SlotBase::RecycleSlot() {
    Forget();
    ThirdPart::Utility::ObjectPool::Recycle(gameObject());
}

void SlotBase::ShowFrame(std::string_view sprite) {
    if (Engine::Image* img = frame.Get()) {
        SetSprite(img, sprite);
    }
}

void SlotBase::ShowIcon(std::string_view sprite) {
    if (Engine::Image* img = icon.Get()) {
        Show(icon, true);
        SetSprite(img, sprite);
    }
}

void SlotBase::ShowRace(int factions) {
    if (Engine::Image* img = race.Get()) {
        Show(race, factions > 0);
        if (factions > 0) {
            SetSprite(img, std::string(Consts::ICON_RACE_PREF) + std::to_string(factions));
        }
    }
}

void SlotBase::ShowLevel(std::optional<int> level) {
    if (Engine::Text* t = txtLevel.Get()) {
        Show(txtLevel, level.has_value());
        t->SetText(level ? std::string(Consts::LEVEL_PREF) + std::to_string(*level) : std::string());
    }
}

void SlotBase::ShowStars(int count) {
    for (size_t i = 0; i < stars.size(); ++i) {
        Show(stars[i], static_cast<int>(i) < count);
    }
}

void SlotBase::ShowName(std::string_view name) {
    if (Engine::Text* t = txtName.Get()) {
        Show(txtName, !name.empty());
        t->SetText(std::string(name));
    }
}

void SlotBase::ShowCount(std::optional<int> count) {
    if (Engine::Text* t = txtCount.Get()) {
        Show(txtCount, count.has_value());
        t->SetText(count ? Uti::UtiGeneral::DisplayNum(static_cast<float>(*count)) : std::string());
    }
}

void SlotBase::ShowBlank() {
    Show(icon, false);
    ShowRace(0);
    ShowLevel(std::nullopt);
    ShowStars(0);
    ShowName("");
    ShowCount(std::nullopt);
}

// ---- items ----

void SlotItem::Awake() {
    SlotBase::Awake();
    const Engine::ObjectRef<SlotItem> self(this);
    for (const auto* b : {&btnSelect, &btnSelected}) {
        if (Engine::Button* btn = b->Get()) {
            btn->onClick().AddListener([self] {
                if (SlotItem* s = self.Get()) {
                    s->SetSelectState(!s->IsSelected());
                }
            });
        }
    }
}

void SlotItem::SetSlotItem(Data::ItemDataPtr itemData) {
    _itemData = std::move(itemData);
    SetSelectState(false);
    const cfg::item::Item* row = _itemData ? _itemData->Item() : nullptr;
    ShowFrame(Uti::CommonUti::GetItemRareBg(row != nullptr ? row->Quality() : 0));
    ShowBlank();
    if (!_itemData) {
        return;
    }
    ShowIcon(row != nullptr ? std::string_view(row->Icon()) : std::string_view());
    ShowName(ShownName());
    ShowCount(_itemData->Number);
}

std::string SlotItem::ShownName() {
    if (!_itemData) {
        return {};
    }
    // Four characters say a Chinese name; words of letters need more to be read.
    const bool chinese = GetGlobalCfg().CurLanguage() == Data::LangType::Chinese;
    return ShortName(_itemData->GetDisplayName(), chinese ? kShortNameHan : kShortNameLetters);
}

void SlotItem::SetSelectState(bool selected) {
    _selected = selected;
    if (btnSelect.Get() != nullptr && btnSelected.Get() != nullptr) {
        Show(btnSelect, !selected);
        Show(btnSelected, selected);
    }
}

void SlotItem::OnClick() {
    if (!_itemData) {
        return;
    }
    auto selected = std::make_shared<Data::SelectedItem>(this, _itemData);
    const Data::InfoType type = selected->GetInfoType();
    GetGlobalCfg().SetSelectedItem(selected);
    switch (type) {
    case Data::InfoType::Normal:
        UIRoot::ShowPanel(Data::PanelEnum::PopupItemInfo, Data::PanelType::PopUI);
        break;
    case Data::InfoType::SetNum:
        UIRoot::ShowPanel(Data::PanelEnum::PopupItemSelect_1, Data::PanelType::PopUI);
        break;
    case Data::InfoType::Select:
        PopupTip::ShowTip(GetGlobalCfg().GetLangVal("k_tip_developing"));
        break;
    }
}

void SlotItem::Forget() {
    _itemData.reset();
    _selected = false;
}

void SlotItemGrowth::SetSlotItem(Data::ItemDataPtr itemData) {
    _material.reset();
    SlotItem::SetSlotItem(std::move(itemData));
    ShowMarks();
}

void SlotItemGrowth::SetMaterial(const Manager::GrowthMatSlot& material) {
    // The package stack shows the units not chosen yet: a copy carries that count.
    Data::ItemDataPtr shown = material.item;
    if (shown && !material.chosen && shown->Number != material.number) {
        shown = std::make_shared<Data::ItemData>(*material.item);
        shown->Number = material.number;
    }
    SlotItem::SetSlotItem(std::move(shown));
    _material = material;
    _chosen = material.chosen;
    _locked = material.locked;
    ShowMarks();
}

std::string SlotItemGrowth::ShownName() {
    return _itemData ? _itemData->GetDisplayName() : std::string();
}

void SlotItemGrowth::SetSelected(bool selected) {
    _chosen = selected;
    ShowMarks();
}

void SlotItemGrowth::SetLocked(bool locked) {
    _locked = locked;
    ShowMarks();
}

void SlotItemGrowth::ShowMarks() {
    Show(chosenMark, _chosen);
    Show(lockMark, _locked);
    Show(selectableMark, !_locked && !_chosen);
}

void SlotItemGrowth::OnClick() {
    if (_material) {
        // The rules choose one unit and rebuild the list.
        GetSystem<Manager::IDevelopSystem>().ChooseGrowthMat(*_material);
        return;
    }
    const std::shared_ptr<Data::GrowthMaterial> mat = GetGlobalCfg().SelectedMat();
    if (!_itemData || !mat || !MayFlip(*this, _locked, _chosen)) {
        return;
    }
    SetSelected(!_chosen);
    if (_chosen) {
        auto unit = std::make_shared<Data::ItemData>(*_itemData);
        unit->Number = 1;
        mat->AddItemMat(unit);
    } else {
        mat->RemoveItemMat(*_itemData);
    }
    GetUIEventSys().RefreshQualityGrowth();
}

// ---- cards ----

void SlotCardHead::SetCardHead(Data::CardDataPtr cardData) {
    _cardData = std::move(cardData);
    ShowHead(_cardData, true);
}

void SlotCardHead::ShowHead(const Data::CardDataPtr& card, bool withName) {
    ShowFrame(Uti::CommonUti::GetItemRareBg(card ? card->Quality : 0));
    ShowBlank();
    const cfg::card::Card* row = card ? card->GetCard() : nullptr;
    if (row == nullptr) {
        return;
    }
    ShowIcon(std::string(Consts::ICON_CHARA_PREF) + std::to_string(row->Id()));
    ShowRace(row->Factions());
    ShowLevel(card->GetLevel());
    ShowStars(card->Star);
    if (withName) {
        ShowName(card->GetDisplayName());
    }
}

void SlotCardHead::OnClick() {
    SelectHero(*this, _cardData);
}

void SlotCardHead::Forget() {
    _cardData.reset();
}

void SlotCard::SetSlotCard(Data::CardDataPtr cardData) {
    _cardData = std::move(cardData);
    const int quality = _cardData ? _cardData->Quality : 0;
    ShowFrame(std::string(Consts::ICON_CARD_BG_PREF) + std::to_string(quality));
    if (Engine::Image* img = cardFrame.Get()) {
        SetSprite(img, std::string(Consts::ICON_CARD_FRAME_PREF) + std::to_string(quality));
    }
    ShowBlank();
    const cfg::card::Card* row = _cardData ? _cardData->GetCard() : nullptr;
    if (row == nullptr) {
        return;
    }
    ShowIcon(std::string(Consts::ICON_CARD_HERO_PREF) + std::to_string(row->Id()));
    ShowRace(row->Factions());
    ShowLevel(_cardData->GetLevel());
    ShowStars(_cardData->Star);
    ShowName(_cardData->GetDisplayName());
}

void SlotCard::OnClick() {
    SelectHero(*this, _cardData);
}

void SlotCard::Forget() {
    _cardData.reset();
}

void SlotCardGrowth::SetMaterial(const Manager::GrowthMatSlot& material) {
    _cardData = material.card;
    ShowHead(_cardData, false);
    _material = material;
    _chosen = material.chosen;
    _locked = material.locked;
    ShowMarks();
}

void SlotCardGrowth::SetSlotCard(Data::CardDataPtr cardData) {
    _material.reset();
    _cardData = std::move(cardData);
    ShowHead(_cardData, false);
    ShowMarks();
}

void SlotCardGrowth::SetSelected(bool selected) {
    _chosen = selected;
    ShowMarks();
}

void SlotCardGrowth::SetLocked(bool locked) {
    _locked = locked;
    ShowMarks();
}

void SlotCardGrowth::ShowMarks() {
    Show(chosenMark, _chosen);
    Show(lockMark, _locked);
    Show(selectableMark, !_locked);
}

void SlotCardGrowth::OnClick() {
    if (_material) {
        if (GetSystem<Manager::IDevelopSystem>().ChooseGrowthMat(*_material)) {
            _material->chosen = !_material->chosen;
            SetSelected(_material->chosen);
        }
        return;
    }
    const std::shared_ptr<Data::GrowthMaterial> mat = GetGlobalCfg().SelectedMat();
    if (!_cardData || !mat || !MayFlip(*this, _locked, _chosen)) {
        return;
    }
    SetSelected(!_chosen);
    if (_chosen) {
        mat->AddCardMat(_cardData);
    } else {
        mat->RemoveCardMat(_cardData);
    }
}

// ---- the formation list ----

void SlotCharacter::Awake() {
    SlotBase::Awake();
    Wire(check, this, &SlotCharacter::OnClickCheck);
}

void SlotCharacter::SetCharaCard(Data::CardDataPtr cardData) {
    _cardData = std::move(cardData);
    const cfg::card::Card* row = _cardData ? _cardData->GetCard() : nullptr;
    ShowFrame(Uti::CommonUti::GetItemRareBg(row != nullptr ? row->Quality() : 0));
    ShowBlank();
    if (row != nullptr) {
        ShowIcon(std::string(Consts::ICON_CHARA_PREF) + std::to_string(row->Id()));
        ShowRace(row->Factions());
        ShowLevel(_cardData->GetLevel());
    }
    const bool on = _cardData && _cardData->IsOn;
    Show(button, !on);
    Show(check, on);
}

void SlotCharacter::SetCheck(bool hasCheck) {
    if (_cardData) {
        _cardData->IsOn = hasCheck;
    }
    Show(button, !hasCheck);
    Show(check, hasCheck);
}

void SlotCharacter::OnClick() {
    if (!_cardData) {
        return;
    }
    SetCheck(true);
    Command::ClickCharaSlotCmd cmd;
    cmd.CharaName = _cardData->GetCharName();
    SendCommand(cmd);
}

void SlotCharacter::OnClickCheck() {
    if (!_cardData) {
        return;
    }
    Command::ClickCharaBackPkgCmd cmd;
    cmd.CharaUIName = _cardData->GetCharUiName();
    SendCommand(cmd);
}

void SlotCharacter::Forget() {
    _cardData.reset();
}

// ---- equipment ----

void SlotEquip::SetSlotEquip(Data::EquipDataPtr equipData, bool interactive) {
    _equipData = std::move(equipData);
    _interactive = interactive;
    _locked = false;
    Show(lockMark, false);
    const cfg::equip::Equip* row = _equipData ? _equipData->GetEquip() : nullptr;
    ShowFrame(row != nullptr ? Uti::CommonUti::GetItemRareBg(row->Quality()) : Consts::EQUIP_NULL_BG);
    ShowBlank();
    if (row == nullptr) {
        return;
    }
    ShowIcon(row->Icon());
    const int level = _equipData->EquipVal.Level;
    ShowLevel(level > 0 ? std::optional<int>(level) : std::nullopt);
    ShowStars(row->Star());
    ShowCount(_equipData->Number > 1 ? std::optional<int>(_equipData->Number) : std::nullopt);
}

void SlotEquip::SetSlotEmpty(int index) {
    _equipData.reset();
    _interactive = false;
    _index = index;
    ShowFrame(Consts::EQUIP_NULL_BG);
    ShowBlank();
    SetLocked(index > kLastOpenIndex);
}

void SlotEquip::SetLocked(bool locked) {
    _locked = locked;
    Show(lockMark, locked);
}

void SlotEquip::OnClick() {
    if (_equipData) {
        GetUIEventSys().ShowEquipInfo(_equipData.get(), _interactive);
        return;
    }
    if (_locked || _index < 0) {
        return;
    }
    const std::shared_ptr<Data::CardData> card = GetGlobalCfg().SelectedCard();
    if (card) {
        GetUIEventSys().ShowEquipSelect(_index + 1, card.get(), nullptr);
    }
}

void SlotEquip::Forget() {
    _equipData.reset();
    _interactive = false;
    _index = -1;
}

} // namespace Zarn::UI
