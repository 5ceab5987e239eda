// Summoning heroes from pools with weights: the pools offered, the selected pool, paying one or ten
// draws, and what the summon panel shows as prices. The draws themselves are InventorySys's
// SummonHero and SummonTenHero.
#pragma once

#include "api/Forward.h"
#include "api/RowList.h"
#include "framework/BindableProperty.h"
#include "framework/Roles.h"

#include <optional>
#include <string>
#include <vector>

namespace Zarn::Manager {

// The price part of the summon panel for the selected pool.
struct SummonPriceView {
    bool shown = false; // false: nothing more is drawn (no pools, a price list of another form)
    // The top bar's ticket icon and count (a plain integer), and its point icon and count (a short
    // number), when this pool's prices set them.
    std::optional<std::string> ticketIcon, ticketCount;
    std::optional<std::string> pointIcon, pointCount;
    // The two buttons: the icon of the item paid and the price, "<color=#FFFFFF>n</color>", red
    // ("#CE0000") when the player holds fewer.
    std::string oneIcon, oneText;
    std::string tenIcon, tenText;
};

enum class SummonDraw { One, Ten };

class ISummonSystem : public Framework::ISystem {
public:
    // Position of the selected pool in the pool list (1 at start: the second pool). The pool
    // selector sets it; the summon panel listens.
    virtual Framework::BindableProperty<int>& PageIndex() = 0;
    virtual Data::RowList<cfg::summon::Summon> SummonCfg() const = 0;
    virtual void SetSummonCfg(Data::RowList<cfg::summon::Summon> rows) = 0;
    // The first summon row with that id, or nullptr.
    virtual const cfg::summon::Summon* GetSummon(int id) const = 0;
    // Rebuilds the pool list from the rows with ids 1, 2 and 3, in that order (missing ones left
    // out), and returns it.
    virtual const std::vector<const cfg::summon::Summon*>& GetAvailableSummonLst() = 0;
    // The pool list as last built; empty before the first build.
    virtual const std::vector<const cfg::summon::Summon*>& GetHeroPool() const = 0;
    // The pool at PageIndex, counted round the list; nullptr when the list is empty or PageIndex
    // is negative.
    virtual const cfg::summon::Summon* GetSelectedSummon() = 0;
    // Pays the selected pool's one-draw (ten-draw) price: with two entries entry 1 when the first
    // package stack of its item holds enough, else entry 0 when that holds enough; with one entry
    // that one. true when paid; false, and nothing changes, when the player cannot pay, the price
    // list has another length, or the pool cannot be drawn from (no rate row, weights summing
    // below 1).
    virtual bool JudgeAffordAndPayOne() = 0;
    virtual bool JudgeAffordAndPayTen() = 0;
    virtual Data::RowList<cfg::summonRate::SummonRate> SummonRateCfg() const = 0;
    virtual void SetSummonRateCfg(Data::RowList<cfg::summonRate::SummonRate> rows) = 0;
    // The first rate row with that id, or nullptr.
    virtual const cfg::summonRate::SummonRate* GetSummonRateById(int id) const = 0;
    // The selected pool's rate row when it can be drawn from (weights summing to 1 or more, a card
    // id for every weight); nullptr after a warning otherwise.
    virtual const cfg::summonRate::SummonRate* GetSelectedRate() = 0;
    // What the summon panel shows as prices for the selected pool.
    virtual SummonPriceView GetPriceDisplay() = 0;
    // A summon from the selected pool, whole or not at all: pays the one-draw or ten-draw price
    // (as JudgeAffordAndPayOne/Ten choose it), draws the heroes (ten: the best one moved last) and
    // appends them to the card package in that order. Returns the new cards; empty, with nothing
    // paid or added, when the player cannot pay or the pool cannot give every card.
    virtual Data::CardList PayAndDraw(SummonDraw draw) = 0;
};

} // namespace Zarn::Manager
