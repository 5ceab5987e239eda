// Hero development: a card grows one stored level per step, by the card level-up table read by
// position (the row at Level - 1 describes the step from Level to Level + 1): a plain level-up
// paid with card experience and coins, a star-up paid with chosen growth materials (growth items
// and cards of the same quality), or an evolution paid with copies of the same hero. Here are the
// checks and payments, and every rule of the upgrade button and the growth popup.
#pragma once

#include "api/Forward.h"
#include "api/RowList.h"
#include "framework/Roles.h"

#include <string>
#include <vector>

namespace Zarn::Manager {

// What the upgrade button of the hero info panel did (the panel redraws in every case).
enum class UpgradeStep {
    Nothing,       // no step: a missing row, a card at its cap, an evolution below quality 2
    LevelUp,       // paid and levelled; the attribute-change tip was shown
    CannotAfford,  // a plain level-up the player cannot pay; the missing-resources tip was shown
    OpenStarUp,    // the growth popup opens for a star-up (IsEvolution false)
    OpenEvolution, // the growth popup opens for an evolution (IsEvolution true)
};

// One slot of the growth popup's material list.
struct GrowthMatSlot {
    enum class Kind { Item, Card };
    Kind kind = Kind::Item;
    // Item slots: the chosen stack of SelectedMat (chosen) or the package's own stack, with the
    // units to show (for a package stack those not chosen yet).
    Data::ItemDataPtr item;
    int number = 0;
    // Card slots: the package's own card.
    Data::CardDataPtr card;
    bool locked = false;
    bool chosen = false;
};

class IDevelopSystem : public Framework::ISystem {
public:
    virtual Data::RowList<cfg::cardLevelUp::CardLevelUp> CardLevelUpCfg() const = 0;
    virtual void SetCardLevelUpCfg(Data::RowList<cfg::cardLevelUp::CardLevelUp> rows) = 0;

    // The row of the card's next step (position Level - 1), or nullptr after a warning.
    virtual const cfg::cardLevelUp::CardLevelUp* GetLevelUpRow(const Data::CardData& cardData) = 0;
    // The highest stored level: 100 for a card whose initial quality is 1, else 500. The upgrade
    // button is hidden at it.
    virtual int GetStoredLevelCap(const Data::CardData& cardData) = 0;

    // Plain level-up: false when card experience or coins fall short of the row's price; else
    // pays both and returns true. The card is not changed here.
    virtual bool JudgeAffordAndLevelUp(const Data::CardData& cardData) = 0;
    // Star-up: false unless the chosen materials match the price; else consumes the chosen item
    // units and cards. The card is not changed here.
    virtual bool JudgeAffordAndStarUp(const Data::CardData& cardData) = 0;
    // Evolution: false unless the chosen materials match the price; else consumes the chosen cards.
    virtual bool JudgeAffordAndEvolution(const Data::CardData& cardData) = 0;
    // Sets SelectedMat.Enough to whether the chosen count equals the SelectedCard row's Card1 (when
    // above 0), then Card2 (when above 0), and returns it.
    virtual bool JudgeMatEnough() = 0;
    // Card1 of the SelectedCard row when above 0, else Card2 when above 0, else 0.
    virtual int GetMatNeedCount() = 0;
    // The missing-resources text of a plain level-up: the coin name when coins are short, the
    // experience name (after "、" when both are short), then the "not enough" text and "!". Shown
    // as a tip with background.
    virtual std::string GetCannotAffordText(const cfg::cardLevelUp::CardLevelUp& leveUpData) = 0;
    virtual void ShowCannotAffordTip(const cfg::cardLevelUp::CardLevelUp& leveUpData) = 0;
    // What the next step adds to the base hit points, attack and defence, one coloured line each,
    // shown as a tip without background.
    virtual std::string GetAttrChangeText(const Data::CardData& cardData) = 0;
    virtual void ShowAttrChangeInfo(const Data::CardData& cardData) = 0;

    // ---- the upgrade button and the growth popup, for the global settings' SelectedCard ----
    // The upgrade button: takes the step the card's row calls for.
    virtual UpgradeStep OnClickUpgrade() = 0;
    // The material list (for an evolution when IsEvolution, else for a star-up).
    virtual std::vector<GrowthMatSlot> GetGrowthMatLst() = 0;
    // Whether a growth item may be chosen for a card of that quality and faction.
    virtual bool IsGrowthItemUnlocked(int quality, int faction, int itemId) const = 0;
    // A tap on a material slot: false when locked, when the price is already met and the slot is
    // not chosen, or when no unit of the stack is left to choose; else chooses or drops it (an
    // item slot one unit, then RefreshQualityGrowthEvt rebuilds the list) and returns true.
    virtual bool ChooseGrowthMat(const GrowthMatSlot& slot) = 0;
    // The chosen count "<color=#00AD43>n</color>/need" (red "#CE0000" while not enough).
    virtual std::string GetSelectedCountText(int selectedCount) = 0;
    // The popup's confirm button: pays and grows the card (evolution: quality + 1, star 0,
    // level + 1; star-up: star + 1, level + 1) and returns true; otherwise shows the
    // insufficient-materials tip. Sends RefreshHeroInfoEvt either way.
    virtual bool ConfirmGrowth() = 0;
};

} // namespace Zarn::Manager
