#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/ComponentFields.h"
#include "ui/PopupLayReward.h"
#include "ui/PopupRewardInfo.h"
#include "ui/Slots.h"
#include "ui/UIComponents.h"

#include <string>
#include <type_traits>
#include <vector>

namespace Zarn::UI {

namespace {

using Engine::ComponentRegistry;
using Engine::ComponentTypeBuilder;
using Engine::GameObject;
using Engine::ObjectRef;

using Fields::Ref;
using Fields::RefList;

// The parts every slot template may name.
template <class C> ComponentTypeBuilder<C> SlotBuilder(std::string name) {
    ComponentTypeBuilder<C> b(std::move(name));
    Ref(b, "button", &SlotBase::button, "Button");
    Ref(b, "frame", &SlotBase::frame, "Image");
    Ref(b, "icon", &SlotBase::icon, "Image");
    Ref(b, "race", &SlotBase::race, "Image");
    Ref(b, "txtLevel", &SlotBase::txtLevel, "Text");
    Ref(b, "txtName", &SlotBase::txtName, "Text");
    Ref(b, "txtCount", &SlotBase::txtCount, "Text");
    RefList(b, "stars", &SlotBase::stars);
    return b;
}

template <class C> void Marks(ComponentTypeBuilder<C>& b) {
    Ref(b, "chosenMark", &C::chosenMark);
    Ref(b, "lockMark", &C::lockMark);
    Ref(b, "selectableMark", &C::selectableMark);
}

} // namespace

void RegisterSlotComponents() {
    {
        auto b = SlotBuilder<SlotItem>("SlotItem");
        Ref(b, "btnSelect", &SlotItem::btnSelect, "Button");
        Ref(b, "btnSelected", &SlotItem::btnSelected, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = SlotBuilder<SlotItemGrowth>("SlotItemGrowth");
        Marks(b);
        ComponentRegistry::Register(b.Build());
    }
    ComponentRegistry::Register(SlotBuilder<SlotCardHead>("SlotCardHead").Build());
    {
        auto b = SlotBuilder<SlotCard>("SlotCard");
        Ref(b, "cardFrame", &SlotCard::cardFrame, "Image");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = SlotBuilder<SlotCardGrowth>("SlotCardGrowth");
        Marks(b);
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = SlotBuilder<SlotCharacter>("SlotCharacter");
        Ref(b, "check", &SlotCharacter::check, "Button");
        ComponentRegistry::Register(b.Build());
    }
    {
        auto b = SlotBuilder<SlotEquip>("SlotEquip");
        Ref(b, "lockMark", &SlotEquip::lockMark);
        ComponentRegistry::Register(b.Build());
    }
    {
        ComponentTypeBuilder<PopupLayReward> b("PopupLayReward");
        b.Enum(
            "panelType", [](PopupLayReward& c, int v) { c.panelType = static_cast<Data::PanelType>(v); },
            [](const PopupLayReward& c) { return static_cast<int>(c.panelType); }, 3);
        Ref(b, "btnClose", &PopupLayReward::btnClose, "Button");
        Ref(b, "btnRule", &PopupLayReward::btnRule, "Button");
        Ref(b, "btnClaim", &PopupLayReward::btnClaim, "Button");
        Ref(b, "txtDuration", &PopupLayReward::txtDuration, "Text");
        Ref(b, "txtRateAccountExp", &PopupLayReward::txtRateAccountExp, "Text");
        Ref(b, "txtRateCardExp", &PopupLayReward::txtRateCardExp, "Text");
        Ref(b, "txtRateCoin", &PopupLayReward::txtRateCoin, "Text");
        Ref(b, "possibleRewards", &PopupLayReward::possibleRewards, "ScrollRect");
        Ref(b, "possibleContent", &PopupLayReward::possibleContent);
        Ref(b, "gatheredContent", &PopupLayReward::gatheredContent);
        Ref(b, "txtRollCount", &PopupLayReward::txtRollCount, "Text");
        Ref(b, "txtNothing", &PopupLayReward::txtNothing);
        ComponentRegistry::Register(b.Build());
    }
    {
        ComponentTypeBuilder<PopupRewardInfo> b("PopupRewardInfo");
        b.Enum(
            "panelType", [](PopupRewardInfo& c, int v) { c.panelType = static_cast<Data::PanelType>(v); },
            [](const PopupRewardInfo& c) { return static_cast<int>(c.panelType); }, 3);
        Ref(b, "scrollRect", &PopupRewardInfo::scrollRect, "ScrollRect");
        Ref(b, "content", &PopupRewardInfo::content);
        Ref(b, "btnClose", &PopupRewardInfo::btnClose, "Button");
        ComponentRegistry::Register(b.Build());
    }
}

} // namespace Zarn::UI
