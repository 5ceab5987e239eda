#include "app/zarn-sim/CampaignPlayer.h"

#include "api/CardData.h"
#include "api/EquipData.h"
#include "api/IBattleSystem.h"
#include "api/IDevelopSystem.h"
#include "api/IEquipmentSystem.h"
#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/ILaySystem.h"
#include "api/IStageData.h"
#include "api/IStageSystem.h"
#include "api/ISummonSystem.h"
#include "api/InventoryRecords.h"
#include "api/ItemData.h"
#include "api/ZarnBase.h"
#include "config/Balance.h"
#include "core/Consts.h"
#include "engine/World.h"
#include "ui/FirstRunGrant.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <span>

namespace Sim {

namespace {

using Zarn::Data::CardDataPtr;
using Zarn::Data::CardList;
using Zarn::Data::Consts;

Zarn::ZarnBase& Reg() {
    return Zarn::ZarnBase::Interface();
}
Zarn::Data::IInventoryData& Inventory() {
    return Reg().GetModel<Zarn::Data::IInventoryData>();
}
Zarn::Manager::IInventorySys& InventorySys() {
    return Reg().GetSystem<Zarn::Manager::IInventorySys>();
}
Zarn::Data::IStageData& Stages() {
    return Reg().GetModel<Zarn::Data::IStageData>();
}

constexpr int kFormationSize = 5;
// After a loss the player fights again at once when spending made the team this much stronger;
// otherwise it waits an hour of idle time first.
constexpr double kRetryGain = 1.03;
// At most this many growth steps in one round of spending.
constexpr int kMaxGrowthStepsPerSpend = 5000;

// Asks the game system for attack and hit points, so the power figures follow the game's own
// formulas and don't need a second copy of them here.
cfg::balance::Fighter FighterOf(const Zarn::Data::CardData& card) {
    auto& game = Reg().GetSystem<Zarn::Manager::IGameSystem>();
    return {game.GetAtk(card), game.GetHp(card)};
}

// Null entries are skipped, so a formation with gaps counts just the heroes that are present.
double PowerOf(const CardList& cards) {
    std::vector<cfg::balance::Fighter> side;
    for (const auto& c : cards) {
        if (c) {
            side.push_back(FighterOf(*c));
        }
    }
    return cfg::balance::SidePower(side);
}

// What a whole set of one quality (the best piece of each position for the hero's career) adds to
// the hero's attack and hit points, as the equipment system sums worn pieces: flat x (1 + percent).
std::pair<double, double> SetGain(const Zarn::Data::CardData& hero, int quality) {
    auto& equipment = Reg().GetSystem<Zarn::Manager::IEquipmentSystem>();
    const auto* heroRow = hero.GetCard();
    if (heroRow == nullptr || quality <= 0) {
        return {0.0, 0.0};
    }
    std::array<std::array<double, 4>, 6> best{}; // per position: atk, atk%, hp, hp%
    std::array<double, 6> bestWorth{};
    for (const auto& row : equipment.EquipCfg()) {
        if (row.Quality() != quality || row.Career() != heroRow->Occup() || row.Position() < 1 ||
            row.Position() > 5) {
            continue;
        }
        std::array<double, 4> v{};
        const int ids[] = {row.Attr1(), row.Attr2(), row.Attr3(), row.Attr4()};
        const int nums[] = {row.Attrnum1(), row.Attrnum2(), row.Attrnum3(), row.Attrnum4()};
        for (int k = 0; k < 4; ++k) {
            v[0] += ids[k] == Consts::ATK_ID ? nums[k] : 0;
            v[1] += ids[k] == Consts::ATK_ADD_ID ? nums[k] * 0.0001 : 0.0;
            v[2] += ids[k] == Consts::HP_ID ? nums[k] : 0;
            v[3] += ids[k] == Consts::HP_ADD_ID ? nums[k] * 0.0001 : 0.0;
        }
        const double worth = v[0] + v[2] / 10.0;
        const auto p = static_cast<size_t>(row.Position());
        if (worth >= bestWorth[p]) {
            bestWorth[p] = worth;
            best[p] = v;
        }
    }
    double atk = 0.0, atkPct = 0.0, hp = 0.0, hpPct = 0.0;
    for (const auto& v : best) {
        atk += v[0];
        atkPct += v[1];
        hp += v[2];
        hpPct += v[3];
    }
    const double bareAtk = std::max(1, InventorySys().GetAtk(hero));
    const double bareHp = std::max(1, InventorySys().GetHp(hero));
    return {atk * (1.0 + atkPct) / bareAtk, hp * (1.0 + hpPct) / bareHp};
}

// Compares pointers, not heroes: a second copy of a hero who is in the formation counts as outside
// it and may be used as material.
bool InGroup(const CardDataPtr& card) {
    const auto& group = Inventory().CardGroup();
    return std::find(group.begin(), group.end(), card) != group.end();
}

} // namespace

const std::vector<CampaignPolicy>& CampaignPolicies() {
    // A function-local static lives until the program exits, so the pointers that FindPolicy hands
    // out stay valid.
    static const std::vector<CampaignPolicy> policies = {
        {"balanced",
         "claims idle rewards, draws with every ticket, ten-draws with diamonds and likability, grows the "
         "formation (level-ups, star-ups, evolutions) and wears the best pieces",
         true, true, true},
        {"tickets", "as balanced, but spends no diamonds or likability on summons", true, false, false},
        {"nosummon", "as balanced, but never summons: the first-run cards and what drops", false, false,
         false},
    };
    return policies;
}

// The match is exact, including case. A null result lets the caller print the list of known names.
const CampaignPolicy* FindPolicy(std::string_view name) {
    for (const auto& p : CampaignPolicies()) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

CampaignPlayer::CampaignPlayer(Engine::World& world, Engine::ManualWallClock& clock,
                               const CampaignPolicy& policy, uint64_t seed)
    : world_(world), clock_(clock), policy_(policy),
      battle_(std::make_unique<Zarn::HeadlessBattle>(world, false)) {
    // Seeded once for the whole campaign; PlayStage does not reseed between attempts, so a retry
    // is not set up as a repeat of the lost battle.
    battle_->Seed(seed);
}

CampaignPlayer::~CampaignPlayer() = default;

void CampaignPlayer::Begin() {
    if (Zarn::GrantFirstRun()) {
        // The idle clock starts with the new profile: nothing is banked yet.
        auto& lay = Reg().GetSystem<Zarn::Manager::ILaySystem>();
        // Must happen before Spend below, whose first step claims idle rewards. A continued save
        // skips this block and so keeps what it had banked.
        lay.LastReceiveTime().SetValue(Engine::Clock::Now());
        lay.RewardNum().SetValue(0);
    }
    Spend();
}

int CampaignPlayer::CurrentStage() const {
    return Stages().CurStageId().Value();
}

// Moves the clock and the play time together: one hour is 3,600,000 ms on the clock and 3600 s of
// play. Changing one without the other would make the reported hours disagree with the rewards
// earned. The caller keeps the idle hours of the stage itself.
void CampaignPlayer::Wait(double hours) {
    clock_.AdvanceMs(hours * 3600000.0);
    playSeconds_ += hours * 3600.0;
}

void CampaignPlayer::ClaimIdle() {
    Reg().GetSystem<Zarn::Manager::ILaySystem>().ReceiveLayReward();
}

void CampaignPlayer::OpenBags() {
    // Fixed boxes open through the bag's use button (random bags have no use; UseShards exchanges debris).
    auto& sys = InventorySys();
    // Scans the bag afresh for each box, because using an item may change the list that is being
    // walked. The guard caps the work at 64 stacks.
    for (int guard = 0; guard < 64; ++guard) {
        Zarn::Data::ItemDataPtr box;
        for (const auto& stack : Inventory().ItemInPkg()) {
            if (stack && stack->Number > 0 && stack->Item() != nullptr && stack->Item()->Type() == 3) {
                box = stack;
                break;
            }
        }
        if (!box) {
            return;
        }
        Zarn::Data::SelectedItem selected(nullptr, box);
        // Opens the whole stack in one use.
        selected.AmountUsed = box->Number;
        // Stops on a refusal, since the next scan would find the same stack again.
        if (!sys.UseSelectedItem(selected)) {
            return;
        }
    }
}

void CampaignPlayer::UseShards() {
    // Every whole exchange of every debris stack; the remainder waits for more.
    auto& sys = InventorySys();
    for (int guard = 0; guard < 64; ++guard) {
        // An empty selection stands for nothing found and is tested after the scan.
        Zarn::Data::SelectedItem selected(nullptr, nullptr);
        for (const auto& stack : Inventory().ItemInPkg()) {
            if (stack && stack->Item() != nullptr && stack->Item()->Type() == 4) {
                const int cost = sys.GetDebrisCost(*stack);
                // The test for a positive cost also protects the division below from zero.
                if (cost > 0 && stack->Number >= cost) {
                    selected = Zarn::Data::SelectedItem(nullptr, stack);
                    // Rounds down to whole exchanges: 130 shards at a cost of 60 give 130 / 60 *
                    // 60 = 120, and 10 stay in the bag.
                    selected.AmountUsed = stack->Number / cost * cost;
                    break;
                }
            }
        }
        if (!selected.GetItemData()) {
            return;
        }
        if (!sys.UseSelectedItem(selected)) {
            return;
        }
    }
}

void CampaignPlayer::Summon() {
    auto& summon = Reg().GetSystem<Zarn::Manager::ISummonSystem>();
    const auto& pools = summon.GetAvailableSummonLst();
    auto& inventory = Inventory();
    for (size_t i = 0; i < pools.size(); ++i) {
        const cfg::summon::Summon* pool = pools[i];
        bool usesTicket = false;
        bool usesLikability = false;
        for (const auto& c : pool->Cost1()) {
            usesTicket = usesTicket || (c.Id() >= Consts::ITEM_CKJ1_ID && c.Id() <= Consts::ITEM_CKJ4_ID);
            usesLikability = usesLikability || c.Id() == Consts::ITEM_HG_ID;
        }
        summon.PageIndex().SetValue(static_cast<int>(i));
        if (summon.GetSelectedRate() == nullptr) {
            continue;
        }
        const auto ticketHeld = [&] {
            for (const auto& c : pool->Cost1()) {
                if (c.Id() >= Consts::ITEM_CKJ1_ID && c.Id() <= Consts::ITEM_CKJ4_ID &&
                    inventory.GetItemCount(c.Id()) >= c.Num()) {
                    return true;
                }
            }
            return false;
        };
        for (int guard = 0; guard < 10000; ++guard) {
            const bool ticket = policy_.summonTickets && usesTicket && ticketHeld();
            const bool paid = ticket || (usesLikability ? policy_.summonLikability : policy_.summonDiamonds);
            if (!paid) {
                break;
            }
            // Ten at a time when the ten-draw is affordable, else one at a time, by the summon
            // screen's own operation (pay, draw, add to the package).
            const bool tenDrawn = !ticket && !summon.PayAndDraw(Zarn::Manager::SummonDraw::Ten).empty();
            const bool oneDrawn = !tenDrawn && (ticket || !usesTicket || usesLikability) &&
                                  !summon.PayAndDraw(Zarn::Manager::SummonDraw::One).empty();
            if (!tenDrawn && !oneDrawn) {
                break;
            }
        }
    }
}

void CampaignPlayer::ChooseFormation() {
    // Greedy: the owned hero that adds most to the side's power (config/Balance.h, the measure the
    // game and the report use), five times (one copy per hero).
    CardList candidates = InventorySys().GetNoRepeatCardLst();
    // Each candidate's attack and hit points once: nothing changes them while the team is chosen.
    std::vector<cfg::balance::Fighter> fighters;
    fighters.reserve(candidates.size());
    for (const auto& card : candidates) {
        fighters.push_back(FighterOf(*card));
    }
    CardList team;
    std::vector<cfg::balance::Fighter> side;
    while (static_cast<int>(team.size()) < kFormationSize && !candidates.empty()) {
        size_t best = 0;
        double bestWorth = -1.0;
        for (size_t i = 0; i < candidates.size(); ++i) {
            side.push_back(fighters[i]);
            const double w = cfg::balance::SideWorth(side);
            side.pop_back();
            if (w > bestWorth) {
                bestWorth = w;
                best = i;
            }
        }
        side.push_back(fighters[best]);
        team.push_back(candidates[best]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
        fighters.erase(fighters.begin() + static_cast<std::ptrdiff_t>(best));
    }
    // The group holds these very card objects (the best copy of each hero).
    for (const auto& card : Inventory().CardPackage()) {
        if (card) {
            card->IsOn = false;
        }
    }
    CardList group;
    for (const auto& card : team) {
        card->IsOn = true;
        group.push_back(card);
    }
    Inventory().SetCardGroup(std::move(group));
}

void CampaignPlayer::Equip() {
    auto& equipment = Reg().GetSystem<Zarn::Manager::IEquipmentSystem>();
    const auto worth = [&](const Zarn::Data::EquipDataPtr& piece, const cfg::balance::Fighter& hero) {
        // What the piece adds to the hero's attack and hit points (as worn now), weighed as the
        // power weighs them.
        const cfg::equip::Equip* row = piece ? piece->GetEquip() : nullptr;
        if (row == nullptr) {
            return 0.0;
        }
        const double atk = hero.atk;
        const double hp = hero.hp;
        double a = 0.0;
        double h = 0.0;
        const int ids[] = {row->Attr1(), row->Attr2(), row->Attr3(), row->Attr4()};
        const int nums[] = {row->Attrnum1(), row->Attrnum2(), row->Attrnum3(), row->Attrnum4()};
        for (int k = 0; k < 4; ++k) {
            if (ids[k] == Consts::ATK_ID) {
                a += nums[k];
            } else if (ids[k] == Consts::HP_ID) {
                h += nums[k];
            } else if (ids[k] == Consts::ATK_ADD_ID) {
                a += atk * nums[k] * 0.0001;
            } else if (ids[k] == Consts::HP_ADD_ID) {
                h += hp * nums[k] * 0.0001;
            }
        }
        return a / std::max(atk, 1.0) + h / std::max(hp, 1.0);
    };
    for (const auto& hero : Inventory().CardGroup()) {
        if (!hero) {
            continue;
        }
        for (int position = 1; position <= 5; ++position) {
            const Zarn::Data::EquipDataPtr worn = equipment.GetWornEquip(*hero, position);
            // As the hero stands before this position's choice (each wear changes it).
            const cfg::balance::Fighter now = FighterOf(*hero);
            const double current = worn ? worth(worn, now) : 0.0;
            Zarn::Data::EquipDataPtr best;
            double bestWorth = current;
            for (const auto& entry : equipment.GetEquipSelectLst(position, *hero, worn)) {
                // Pieces in the bag, or worn by heroes outside the formation.
                if (entry.kind == Zarn::Manager::EquipSelectEntry::Kind::Shown) {
                    continue;
                }
                if (entry.kind == Zarn::Manager::EquipSelectEntry::Kind::Replace &&
                    (!entry.equip->Holder || InGroup(entry.equip->Holder))) {
                    continue;
                }
                const double w = worth(entry.equip, now);
                if (w > bestWorth + 1e-9) {
                    bestWorth = w;
                    best = entry.equip;
                }
            }
            if (!best) {
                continue;
            }
            if (best->HasHolder()) {
                equipment.ReplaceEquip(hero, best, worn);
            } else {
                equipment.WearEquip(hero, best);
            }
        }
    }
}

bool CampaignPlayer::ChooseMaterials(const CardDataPtr& card, bool evolution) {
    auto& develop = Reg().GetSystem<Zarn::Manager::IDevelopSystem>();
    auto& equipment = InventorySys();
    for (int guard = 0; guard < 64 && !develop.JudgeMatEnough(); ++guard) {
        const std::vector<Zarn::Manager::GrowthMatSlot> slots = develop.GetGrowthMatLst();
        const Zarn::Manager::GrowthMatSlot* pick = nullptr;
        // Growth items first (one unit of each: the price counts stacks, and units of one item stack
        // together); then the weakest spare card (outside the formation, wearing nothing).
        std::set<int> chosenItems;
        for (const auto& slot : slots) {
            if (slot.kind == Zarn::Manager::GrowthMatSlot::Kind::Item && slot.chosen && slot.item) {
                chosenItems.insert(slot.item->ItemId);
            }
        }
        for (const auto& slot : slots) {
            if (!evolution && slot.kind == Zarn::Manager::GrowthMatSlot::Kind::Item && !slot.locked &&
                !slot.chosen && slot.number > 0 && slot.item && !chosenItems.contains(slot.item->ItemId)) {
                pick = &slot;
                break;
            }
        }
        if (pick == nullptr) {
            for (const auto& slot : slots) {
                if (slot.kind != Zarn::Manager::GrowthMatSlot::Kind::Card || slot.locked || slot.chosen ||
                    !slot.card || slot.card->IsOn || InGroup(slot.card) || slot.card == spare_ ||
                    !equipment.GetAllEquipment(*slot.card).empty()) {
                    continue;
                }
                if (pick == nullptr || slot.card->Level < pick->card->Level) {
                    pick = &slot;
                }
            }
        }
        if (pick == nullptr || !develop.ChooseGrowthMat(*pick)) {
            break;
        }
    }
    (void)card;
    return develop.JudgeMatEnough();
}

CampaignPlayer::Growth CampaignPlayer::GrowOnce(const CardDataPtr& card) {
    auto& settings = Reg().GetModel<Zarn::Data::IGlobalCfg>();
    auto& develop = Reg().GetSystem<Zarn::Manager::IDevelopSystem>();
    settings.SetSelectedCard(card);
    settings.SelectedMat()->ClearData();
    const Zarn::Manager::UpgradeStep step = develop.OnClickUpgrade();
    switch (step) {
    case Zarn::Manager::UpgradeStep::LevelUp:
        return Growth::Grown;
    case Zarn::Manager::UpgradeStep::CannotAfford:
        return Growth::CannotPay;
    case Zarn::Manager::UpgradeStep::OpenStarUp:
    case Zarn::Manager::UpgradeStep::OpenEvolution: {
        const bool evolution = step == Zarn::Manager::UpgradeStep::OpenEvolution;
        Growth grown = Growth::Blocked;
        if (ChooseMaterials(card, evolution)) {
            // The materials are held; what can still fail is the price.
            grown = develop.ConfirmGrowth() ? Growth::Grown : Growth::CannotPay;
        }
        settings.SelectedMat()->ClearData();
        return grown;
    }
    default:
        return Growth::Blocked;
    }
}

namespace {

// A hero's own power without its equipment (pieces move to whoever is fielded).
double BarePower(const Zarn::Data::CardData& card) {
    const cfg::balance::Fighter f{InventorySys().GetAtk(card), InventorySys().GetHp(card)};
    return cfg::balance::SidePower(std::span<const cfg::balance::Fighter>(&f, 1));
}

bool Owned(const CardDataPtr& card) {
    const auto& package = Inventory().CardPackage();
    return std::find(package.begin(), package.end(), card) != package.end();
}

// Whether the spare can grow past the level with what the player holds now: no evolution on the way
// it holds no copies for, its cap above, the coins and card experience of the level-ups in hand.
// Such a spare is stronger soon than a member blocked there; one that needs days of income is not.
bool CanPass(const CardDataPtr& spare, int level) {
    auto& develop = Reg().GetSystem<Zarn::Manager::IDevelopSystem>();
    if (develop.GetStoredLevelCap(*spare) <= level) {
        return false;
    }
    int copies = 0;
    for (const auto& card : Inventory().CardPackage()) {
        copies += card && card != spare && card->CardId == spare->CardId && !card->IsOn ? 1 : 0;
    }
    int64_t coins = Inventory().GetCoinNum();
    int64_t exp = Inventory().GetCardExp();
    Zarn::Data::CardData probe = *spare;
    for (int lv = std::max(1, spare->Level); lv <= level; ++lv) {
        probe.Level = lv;
        const auto* row = develop.GetLevelUpRow(probe);
        if (row == nullptr) {
            return false;
        }
        copies -= row->Card2();
        if (row->Card1() == 0 && row->Card2() == 0) {
            coins -= row->Gold();
            exp -= row->Exp();
        }
        if (copies < 0 || coins < 0 || exp < 0) {
            return false;
        }
    }
    return true;
}

} // namespace

CardDataPtr CampaignPlayer::SpareFor(const CardDataPtr& blocked,
                                     const std::set<const Zarn::Data::CardData*>& tried) {
    std::set<std::string> fielded;
    for (const auto& card : Inventory().CardGroup()) {
        if (card) {
            fielded.insert(card->GetCharName());
        }
    }
    // The cheap tests first (strength at the member's level: two lookups), the walk over the levels
    // on the way last; each spare's own power once.
    const double blockedPower = BarePower(*blocked);
    CardDataPtr best;
    double bestPower = 0.0;
    for (const auto& card : InventorySys().GetNoRepeatCardLst()) {
        if (!card || fielded.contains(card->GetCharName()) || tried.contains(card.get())) {
            continue;
        }
        // At the member's level and quality the spare must be the stronger: only its own
        // attributes differ then.
        Zarn::Data::CardData probe = *card;
        probe.Level = blocked->Level;
        probe.Quality = blocked->Quality;
        if (BarePower(probe) < blockedPower || !CanPass(card, blocked->Level)) {
            continue;
        }
        if (const double power = BarePower(*card); !best || power > bestPower) {
            best = card;
            bestPower = power;
        }
    }
    return best;
}

void CampaignPlayer::Grow() {
    // The formation's weakest hero first, one step at a time, while any step can be paid. A member
    // blocked at a star-up or an evolution (no copy of it held) would stay behind the others for
    // good and the team would lose at its power, so the strongest spare is grown beside the
    // formation and fielded once it is the stronger of the two (a spare that blocks or cannot be
    // paid for is dropped for the next).
    if (spare_ && (InGroup(spare_) || !Owned(spare_))) {
        spare_.reset();
    }
    std::map<const Zarn::Data::CardData*, Growth> stuck;
    std::set<const Zarn::Data::CardData*> tried;
    for (int steps = 0; steps < kMaxGrowthStepsPerSpend; ++steps) {
        CardDataPtr next;
        CardDataPtr blocked; // the weakest blocked member
        for (const auto& card : Inventory().CardGroup()) {
            if (!card) {
                continue;
            }
            const auto it = stuck.find(card.get());
            if (it == stuck.end()) {
                if (!next || card->Level < next->Level) {
                    next = card;
                }
            } else if (it->second == Growth::Blocked &&
                       (!blocked || BarePower(*card) < BarePower(*blocked))) {
                blocked = card;
            }
        }
        if (blocked && !spare_) {
            spare_ = SpareFor(blocked, tried);
        }
        if (blocked && spare_ && BarePower(*spare_) > BarePower(*blocked)) {
            // The spare has overtaken the member: field the strongest five again and grow them.
            ChooseFormation();
            tried.insert(spare_.get());
            spare_.reset();
            continue;
        }
        if (blocked && spare_ && spare_->Level > blocked->Level) {
            // Past the member's level and still not the stronger: not worth more.
            tried.insert(spare_.get());
            spare_.reset();
            continue;
        }
        if (blocked && spare_ && (!next || spare_->Level <= next->Level)) {
            next = spare_;
        }
        if (!next) {
            return;
        }
        const Growth growth = GrowOnce(next);
        if (growth == Growth::Grown) {
            continue;
        }
        if (next == spare_) {
            tried.insert(spare_.get());
            spare_.reset();
        } else {
            stuck[next.get()] = growth;
        }
    }
}

// The order matters: claimed rewards, opened boxes and exchanged shards supply what later steps
// use, and new cards must be in the package before the formation is chosen. Grow and Equip work on
// the current group, so a formation has to exist before either runs.
void CampaignPlayer::Spend() {
    ClaimIdle();
    OpenBags();
    UseShards();
    Summon();
    ChooseFormation();
    Grow();
    // Growth may have changed who is strongest; wear the best pieces on the final formation.
    ChooseFormation();
    Equip();
}

CampaignPlayer::TeamFigures CampaignPlayer::Team() {
    TeamFigures t;
    CardList cards;
    double levels = 0.0;
    auto& bare = InventorySys();
    std::vector<cfg::balance::Fighter> bareSide;
    double atk = 0.0, hp = 0.0, bareAtk = 0.0, bareHp = 0.0;
    for (const auto& card : Inventory().CardGroup()) {
        if (card) {
            cards.push_back(card);
            levels += card->Level;
            t.names.push_back(card->GetCharName());
            const cfg::balance::Fighter worn = FighterOf(*card);
            const cfg::balance::Fighter plain{bare.GetAtk(*card), bare.GetHp(*card)};
            bareSide.push_back(plain);
            atk += static_cast<double>(worn.atk);
            hp += static_cast<double>(worn.hp);
            bareAtk += static_cast<double>(plain.atk);
            bareHp += static_cast<double>(plain.hp);
        }
    }
    t.level = cards.empty() ? 0.0 : levels / static_cast<double>(cards.size());
    t.power = PowerOf(cards);
    t.powerBare = cfg::balance::SidePower(bareSide);
    t.equipAtkGain = bareAtk > 0.0 ? atk / bareAtk - 1.0 : 0.0;
    t.equipHpGain = bareHp > 0.0 ? hp / bareHp - 1.0 : 0.0;
    // The share of the team's power that heroes beyond the first-run five bring: 1 minus the power
    // of the team's first-run members alone over the team's.
    CardList firstRun;
    const std::span<const int> ids = Zarn::FirstRunCardIds();
    for (const auto& card : cards) {
        if (std::find(ids.begin(), ids.end(), card->CardId) != ids.end()) {
            firstRun.push_back(card);
        }
    }
    // The best quality owned so far, and what a whole set of it would add to the team's heroes.
    for (const auto& piece : Inventory().EquipInPkg()) {
        if (piece && piece->GetEquip() != nullptr) {
            bestEquipQuality_ = std::max(bestEquipQuality_, piece->GetEquip()->Quality());
        }
    }
    for (const auto& piece : Inventory().EquipHasHolder()) {
        if (piece && piece->GetEquip() != nullptr) {
            bestEquipQuality_ = std::max(bestEquipQuality_, piece->GetEquip()->Quality());
        }
    }
    t.bestEquipQuality = bestEquipQuality_;
    if (!cards.empty()) {
        double a = 0.0, h = 0.0;
        for (const auto& card : cards) {
            const auto [ga, gh] = SetGain(*card, bestEquipQuality_);
            a += ga;
            h += gh;
        }
        t.bestSetAtkGain = a / static_cast<double>(cards.size());
        t.bestSetHpGain = h / static_cast<double>(cards.size());
    }
    t.summonShare = t.power > 0.0 ? std::clamp(1.0 - PowerOf(firstRun) / t.power, 0.0, 1.0) : 0.0;
    return t;
}

double CampaignPlayer::StagePower() {
    auto& stages = Reg().GetSystem<Zarn::Manager::IStageSystem>();
    std::vector<std::vector<cfg::balance::Fighter>> waves;
    for (const CardList& wave :
         {stages.GetCurMonsterWave1(), stages.GetCurMonsterWave2(), stages.GetCurMonsterWave3()}) {
        // Adds a side for a wave even when it is empty, so three waves always reach the power
        // formula.
        auto& side = waves.emplace_back();
        for (const auto& c : wave) {
            if (c) {
                side.push_back(FighterOf(*c));
            }
        }
    }
    return cfg::balance::StagePower(waves);
}

// The keys appear unchanged in the JSON report, and the table looks up coins and diamonds by name,
// so renaming those two would make its columns print 0.
Holdings CampaignPlayer::Held() {
    auto& inv = Inventory();
    Holdings h;
    h["coins"] = inv.GetCoinNum();
    h["diamonds"] = inv.GetDiamondNum();
    h["cardExp"] = inv.GetCardExp();
    h["likability"] = inv.GetLikability();
    h["ticketNormal"] = inv.GetTicketNor();
    h["ticketRace"] = inv.GetTicketRace();
    h["ticketLimited"] = inv.GetTicketLimit();
    h["ticketSpecial"] = inv.GetTicketSp();
    int64_t stones = 0;
    int64_t shards = 0;
    for (const auto& s : inv.ItemInPkg()) {
        if (!s || s->Item() == nullptr) {
            continue;
        }
        if (s->Item()->Type() == 7) {
            stones += s->Number;
        } else if (s->Item()->Type() == 4) {
            shards += s->Number;
        }
    }
    h["stones"] = stones;
    h["shards"] = shards;
    h["cards"] = static_cast<int64_t>(inv.CardPackage().size());
    int64_t pieces = 0;
    for (const auto& e : inv.EquipInPkg()) {
        // Bag entries count by their stack number, while pieces that have a holder are counted one
        // by one from their own list.
        pieces += e ? e->Number : 0;
    }
    h["equipment"] = pieces + static_cast<int64_t>(inv.EquipHasHolder().size());
    return h;
}

StageResult CampaignPlayer::PlayStage(double maxIdleHours) {
    auto& stageData = Stages();
    const cfg::mainstage::MainStage* info = stageData.GetCurStageInfo();
    StageResult r;
    r.id = stageData.CurStageId().Value();
    r.chapter = info != nullptr ? info->Chapter() : 0;
    r.stage = info != nullptr ? info->Stage() : 0;
    r.boss = info != nullptr && info->Stagetype() == 2;
    auto& stages = Reg().GetSystem<Zarn::Manager::IStageSystem>();
    const CardList waves[3] = {stages.GetCurMonsterWave1(), stages.GetCurMonsterWave2(),
                               stages.GetCurMonsterWave3()};
    for (int w = 0; w < 3; ++w) {
        for (const auto& c : waves[w]) {
            if (c) {
                r.waves[static_cast<size_t>(w)].push_back({c->GetCharName(), c->Quality, c->Level});
            }
        }
    }
    r.enemyPower = StagePower();
    auto& battleSystem = Reg().GetSystem<Zarn::Manager::IBattleSystem>();
    double lastPower = -1.0;
    while (true) {
        battle_->SetStage(r.id);
        const TeamFigures team = Team();
        r.teamLevel = team.level;
        r.teamPower = team.power;
        r.teamPowerBare = team.powerBare;
        r.equipAtkGain = team.equipAtkGain;
        r.equipHpGain = team.equipHpGain;
        r.summonShare = team.summonShare;
        r.bestEquipQuality = team.bestEquipQuality;
        r.bestSetAtkGain = team.bestSetAtkGain;
        r.bestSetHpGain = team.bestSetHpGain;
        r.team = team.names;
        const Zarn::BattleSummary summary = battle_->Run(Zarn::CatchPolicy{});
        battleSystem.QuitBattle();
        ++battles_;
        ++r.attempts;
        // The battle's game time passes on the wall clock too (idle rewards keep counting).
        clock_.AdvanceMs(summary.gameTime * 1000.0);
        playSeconds_ += summary.gameTime;
        if (summary.won) {
            r.won = true;
            break;
        }
        r.lastLoss = summary.reason;
        lastPower = team.power;
        Spend();
        if (Team().power > lastPower * kRetryGain) {
            continue; // clearly stronger: try again at once
        }
        if (r.idleHours >= maxIdleHours) {
            break;
        }
        if (!firstWait_.happened) {
            firstWait_ = {true, r.id, stagesWon_, PlayHours()};
        }
        Wait(sessionHours_);
        r.idleHours += sessionHours_;
        Spend();
    }
    if (r.won) {
        ++stagesWon_;
        // The win screen's next-stage button: the stage after this one in play order, if any.
        const auto rows = stageData.StageCfg();
        bool next = false;
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            if (rows[i].Id() == r.id) {
                stageData.CurStageId().SetValue(rows[i + 1].Id());
                next = true;
                break;
            }
        }
        finished_ = !next;
        Spend();
    }
    r.playHours = PlayHours();
    r.held = Held();
    return r;
}

} // namespace Sim
