#include "boot/HeadlessBattle.h"

#include "api/CardData.h"
#include "api/Events.h"
#include "api/IBattleSystem.h"
#include "api/ICharacterData.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IResourceSys.h"
#include "api/IStageData.h"
#include "battle/Character.h"
#include "battle/Grapple.h"
#include "core/Consts.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/Cached.h"
#include "ui/BattleScreens.h"
#include "util/MyLog.h"
#include "util/ObjectPool.h"
#include "util/TimerManager.h"
#include "util/UniTimer.h"
#include "util/UtiGeneral.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace Zarn {

using ThirdPart::Utility::ObjectPool;
using ThirdPart::Utility::TimerManager;

namespace {

// The order matters: SetRoster fills a default formation in this sequence.
constexpr std::array<int, 5> kFirstRunCards = {1001, 1002, 1005, 1006, 1008};

// Takes and returns seconds, rounded to three decimals: 12.34567 becomes 12345.67, then 12346,
// then 12.346.
double Millis(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}

ZarnBase& Registry() {
    return ZarnBase::Interface();
}

} // namespace

// ---- HeadlessBattleScreen -------------------------------------------------------------------

void HeadlessBattleScreen::Awake() {
    Engine::World& w = world();
    auto& resources = GetSystem<Manager::IResourceSys>();
    // The battle screen itself: its countdown, marks and bars answer the battle's events.
    if (const Engine::PrefabPtr prefab =
            resources.LoadPrefabSync(Data::ToString(Data::PanelEnum::BattlePanel))) {
        Engine::GameObject* obj = prefab->Instantiate(w, &transform());
        obj->SetActive(false);
        panel_ = obj->GetComponent<UI::BattlePanel>();
        if (UI::BattlePanel* panel = panel_.Get()) {
            panel->Init();
        }
    }
    if (!panel_) {
        Engine::Log::Warning("HeadlessBattleScreen: no battle screen (\"BattlePanel\"); battles run without "
                             "a countdown and bars");
    }
    Engine::GameObject* holder = w.CreateObject("DollMachine", &transform());
    holder->SetActive(false); // the machine starts with a battle
    machineHolder_ = holder;
    if (const Engine::PrefabPtr prefab =
            resources.LoadPrefabSync(Data::ToString(Data::PanelEnum::DollMachinePanel))) {
        Engine::GameObject* panel = prefab->Instantiate(w, &holder->transform());
        machine_ = panel->GetComponent<Game::Grapple>();
    }
    if (!machine_) {
        Engine::Log::Warning(
            "HeadlessBattleScreen: no claw machine (\"DollMachinePanel\"); battles run without it");
    }
    Engine::GameObject& self = *gameObject();
    RegisterEvent<Event::StartBattleEvt>([this](const Event::StartBattleEvt&) {
        OnStartBattle();
    }).UnRegisterWhenGameObjectDestroyed(self);
    RegisterEvent<Event::QuitBattleEvt>([this](const Event::QuitBattleEvt&) {
        OnQuitBattle();
    }).UnRegisterWhenGameObjectDestroyed(self);
    RegisterEvent<Event::ShowPanelEvt>([this](const Event::ShowPanelEvt& e) {
        if (e.Panel == Data::PanelEnum::BattleWinPanel || e.Panel == Data::PanelEnum::BattleLosePanel) {
            verdict_ = e.Panel;
        }
    }).UnRegisterWhenGameObjectDestroyed(self);
}

Game::Grapple* HeadlessBattleScreen::Machine() const {
    return machine_.Get();
}

float HeadlessBattleScreen::CountdownLeft() const {
    const UI::BattlePanel* panel = panel_.Get();
    return panel != nullptr ? panel->CountDownLeft() : 0.f;
}

bool HeadlessBattleScreen::CountdownExpired() const {
    const UI::BattlePanel* panel = panel_.Get();
    return panel != nullptr && panel->CountDownEnded();
}

void HeadlessBattleScreen::OnStartBattle() {
    verdict_.reset();
    // As the formation screen opens it: the countdown starts, the screen listens.
    if (UI::BattlePanel* panel = panel_.Get()) {
        panel->SetWndState(true);
    }
    if (Engine::GameObject* holder = machineHolder_.Get()) {
        holder->SetActive(true);
    }
}

void HeadlessBattleScreen::OnQuitBattle() {
    // The battle screen closes itself on the same event (its countdown and bars go with it).
    if (Engine::GameObject* holder = machineHolder_.Get()) {
        holder->SetActive(false);
    }
}

// ---- HeadlessBattle -------------------------------------------------------------------------

HeadlessBattle::HeadlessBattle(Engine::World& world, bool keepReport) : world_(world), report_(keepReport) {
    Engine::GameObject* obj = world.CreateObject("HeadlessBattleScreen");
    screen_ = obj->AddComponent<HeadlessBattleScreen>();
    // Without a report no handlers are registered: tracked_ stays empty, Sample has nothing to do,
    // and waves cleared and effective catches stay 0. The screen is still needed, as Decided
    // relies on its verdict.
    if (!keepReport) {
        return;
    }
    // Room for 64 entries up front, so the lists do not reallocate during a battle until they
    // outgrow it.
    tracked_.reserve(64);
    combatants_.reserve(64);
    events_.reserve(64);
    auto& reg = Registry();
    handles_.push_back(reg.RegisterEvent<Event::SpawnStatusBarEvt>([this](const Event::SpawnStatusBarEvt& e) {
        // The cast also yields nullptr for a null target or one that is not a Character; neither
        // gets a report.
        auto* c = dynamic_cast<Game::Character*>(e.Target);
        if (!started_ || c == nullptr) {
            return;
        }
        CombatantReport report;
        report.hero = c->CharEntity.CardData ? c->CharEntity.CardData->GetCharName() : std::string();
        report.camp = c->campType;
        // Life() is stored with the pointer so that Sample can tell when the object no longer
        // stands for this combatant. combatants_.size() is the index of the report pushed next, so
        // the two pushes must keep this order.
        tracked_.push_back({c, c->Life(), combatants_.size()});
        combatants_.push_back(std::move(report));
        // Companions that arrive inside StartBattle are the formation; one that arrives later
        // counts as an effective catch.
        if (!settingUp_ && c->campType == Data::CampType::Companion) {
            ++catchesEffective_;
            Note(combatants_.back().hero + " joins");
        }
    }));
    handles_.push_back(reg.RegisterEvent<Event::SetEnemyPointEvt>([this](const Event::SetEnemyPointEvt& e) {
        // Values set while StartBattle runs are starting points, not cleared waves.
        if (!started_ || settingUp_) {
            return;
        }
        // Enemy points count down from 3: a value of 2 means one wave cleared, 0 means all three.
        wavesCleared_ = 3 - e.Point;
        Note("wave " + std::to_string(wavesCleared_) + " cleared");
    }));
    handles_.push_back(reg.RegisterEvent<Event::SetHeroPointEvt>([this](const Event::SetHeroPointEvt& e) {
        if (started_ && !settingUp_) {
            Note("hero point lost, " + std::to_string(e.Point) + " left");
        }
    }));
    handles_.push_back(reg.RegisterEvent<Event::ShowPanelEvt>([this](const Event::ShowPanelEvt& e) {
        if (!started_) {
            return;
        }
        if (e.Panel == Data::PanelEnum::BattleWinPanel) {
            Note("won");
        } else if (e.Panel == Data::PanelEnum::BattleLosePanel) {
            Note(screen_->CountdownExpired() ? "lost: the countdown ended" : "lost");
        }
    }));
}

HeadlessBattle::~HeadlessBattle() {
    // The handlers capture this and must not outlive the driver.
    for (auto& h : handles_) {
        h.UnRegister();
    }
}

Game::Grapple* HeadlessBattle::Machine() const {
    return screen_->Machine();
}

void HeadlessBattle::Seed(uint64_t seed) {
    seed_ = seed;
    Uti::UtiGeneral::SeedAllRandom(seed);
}

void HeadlessBattle::GrantFirstRunCards() {
    auto& inventory = Registry().GetModel<Data::IInventoryData>();
    // A single card in the package is enough to leave the profile as it is, so SetRoster can call
    // this each time.
    if (!inventory.CardPackage().empty()) {
        return;
    }
    auto& inventorySys = Registry().GetSystem<Manager::IInventorySys>();
    for (int id : kFirstRunCards) {
        // An id for which no card comes back is skipped, so fewer than five may be granted.
        if (Data::CardDataPtr card = inventorySys.GetCardDataById(id)) {
            inventory.CardPackage().push_back(std::move(card));
        }
    }
}

std::string HeadlessBattle::SetStage(int stageId) {
    auto& stage = Registry().GetModel<Data::IStageData>();
    const auto rows = stage.StageCfg();
    const bool known =
        std::any_of(rows.begin(), rows.end(), [stageId](const auto& r) { return r.Id() == stageId; });
    // Checked before anything is written, so an unknown id leaves the current stage unchanged. The
    // range in the message comes from the first and last rows, which are the bounds when the table
    // is sorted by id.
    if (!known) {
        std::string text = "unknown stage " + std::to_string(stageId);
        if (!rows.empty()) {
            text += " (the stages are " + std::to_string(rows.front().Id()) + " to " +
                    std::to_string(rows.back().Id()) + ")";
        }
        return text;
    }
    stage.CurStageId().SetValue(stageId);
    stage_ = stageId;
    return {};
}

std::string HeadlessBattle::SetRoster(const std::vector<std::string>& heroes) {
    auto& inventory = Registry().GetModel<Data::IInventoryData>();
    // Granted before the names are checked, so these cards stay in the package even if the roster
    // is then refused. The formation itself changes only after all checks have passed.
    GrantFirstRunCards();
    std::vector<std::string> names;
    if (heroes.empty()) {
        for (const auto& card : inventory.CardGroup()) {
            if (card) {
                names.push_back(card->GetCharName());
            }
        }
        if (names.empty()) {
            // The outer loop runs over the ids, so the heroes come in first-run order and not in
            // package order; the break takes one card per id even if the package holds several.
            for (int id : kFirstRunCards) {
                for (const auto& card : inventory.CardPackage()) {
                    if (card && card->CardId == id) {
                        names.push_back(card->GetCharName());
                        break;
                    }
                }
            }
        }
        if (names.empty()) {
            return "the save owns none of the first-run cards and has no formation; name the heroes with "
                   "--roster";
        }
    } else {
        for (const std::string& given : heroes) {
            const auto& all = Ovra::Data::CharPrefabPathArr::CharPrefabArr;
            const auto hero = std::find_if(all.begin(), all.end(), [&given](std::string_view n) {
                return Uti::UtiGeneral::ToLower(n) == Uti::UtiGeneral::ToLower(given);
            });
            if (hero == all.end()) {
                return "unknown hero \"" + given + "\"";
            }
            // From here the table's spelling is used, so two entries that differ only in case
            // count as the same hero and are refused.
            const std::string name(*hero);
            if (std::find(names.begin(), names.end(), name) != names.end()) {
                return "the hero " + name + " is named twice";
            }
            if (!inventory.GetPkgCardByCharName(name)) {
                return "the save does not own the hero " + name;
            }
            names.push_back(name);
        }
    }
    const size_t slots = 5;
    // Applies to the saved group and the first-run cards as well as to given names.
    if (names.size() > slots) {
        return "at most " + std::to_string(slots) + " heroes fit the formation (" +
               std::to_string(names.size()) + " given)";
    }
    // Every card is unmarked first, so that heroes of the previous formation do not stay marked as
    // on.
    for (const auto& card : inventory.CardPackage()) {
        if (card) {
            card->IsOn = false;
        }
    }
    Registry().GetSystem<Manager::IInventorySys>().SetCardGroup(names, false);
    return {};
}

std::vector<std::string> HeadlessBattle::Roster() const {
    std::vector<std::string> names;
    for (const auto& card : Registry().GetModel<Data::IInventoryData>().CardGroup()) {
        // Empty slots are skipped, so a position in the result can differ from the slot number.
        if (card) {
            names.push_back(card->GetCharName());
        }
    }
    return names;
}

void HeadlessBattle::Note(std::string what) {
    if (!report_) {
        return;
    }
    events_.push_back(
        {Millis(world_.time() - startGame_), Millis(world_.realtime() - startReal_), std::move(what)});
}

void HeadlessBattle::Start() {
    startGame_ = world_.time();
    startReal_ = world_.realtime();
    startFrame_ = world_.frameCount();
    started_ = true;
    stageData_ = &Registry().GetModel<Data::IStageData>();
    settingUp_ = true;
    Registry().GetSystem<Manager::IBattleSystem>().StartBattle();
    settingUp_ = false;
    Note("battle starts");
}

bool HeadlessBattle::Press() {
    Game::Grapple* machine = Machine();
    // A press needs an idle claw, permission to catch and no drop already waiting; otherwise
    // nothing is clicked.
    if (machine == nullptr || !machine->IsClawIdle() || !machine->canCatch || machine->DropPending()) {
        return false;
    }
    if (machine->btnCatch) {
        machine->btnCatch->Click();
    } else {
        machine->OnClickCatchBtn();
    }
    // A pending drop shows that the machine accepted the click. A refused click is not counted as
    // tried.
    if (!machine->DropPending()) {
        return false;
    }
    ++catchesTried_;
    return true;
}

void HeadlessBattle::Step(CatchPolicy policy) {
    switch (policy.kind) {
    case CatchPolicy::Kind::Never:
        break;
    case CatchPolicy::Kind::Affordable:
        if (Framework::Cached(stageData_, Registry()).CatchEnergy() >=
            static_cast<float>(Data::Consts::CatchCost)) {
            Press();
        }
        break;
    case CatchPolicy::Kind::Every:
        if (policy.everySeconds > 0.f && world_.time() - startGame_ >= nextPress_ + policy.everySeconds) {
            nextPress_ += policy.everySeconds;
            Press();
        }
        break;
    }
    world_.Step();
    Sample();
}

void HeadlessBattle::Sample() {
    for (const Tracked& t : tracked_) {
        // Figures read after the life number changed would belong to another use of the object.
        if (t.character->Life() != t.life) {
            continue; // left the field: its figures stand as last seen
        }
        CombatantReport& r = combatants_[t.report];
        r.damageDealt = t.character->DamageDealt();
        r.damageTaken = t.character->DamageTaken();
        r.died = t.character->CharEntity.isDie.Value();
    }
}

bool HeadlessBattle::Decided() const {
    return screen_->Verdict().has_value();
}

BattleSummary HeadlessBattle::Run(CatchPolicy policy, double maxGameSeconds) {
    Start();
    // Slow motion stretches game time; the cap in frames leaves room for it.
    const int64_t maxFrames = static_cast<int64_t>((maxGameSeconds + 60.0) * 600.0);
    // With the default 600 s the frame cap is (600 + 60) * 600 = 396000. It ends the loop even if
    // game time hardly advances; reaching either limit leaves no verdict, which Summary reports as
    // undecided.
    while (!Decided() && world_.time() - startGame_ < maxGameSeconds &&
           world_.frameCount() - startFrame_ < maxFrames) {
        Step(policy);
    }
    return Summary();
}

BattleSummary HeadlessBattle::Summary() const {
    BattleSummary s;
    // 0 means SetStage has not succeeded on this driver, so the model's current stage is reported.
    s.stage = stage_ != 0 ? stage_ : Registry().GetModel<Data::IStageData>().CurStageId().Value();
    s.seed = seed_;
    const auto& verdict = screen_->Verdict();
    // An empty verdict compares unequal to the panel, so an undecided battle has won == false.
    s.won = verdict == Data::PanelEnum::BattleWinPanel;
    const int heroPoints = Registry().GetModel<Data::ICharacterData>().HeroPoint();
    if (!verdict) {
        s.reason = "undecided";
    } else if (s.won) {
        // The order decides when several causes hold: a defeat with no hero points left is
        // reported as such even if the countdown has also expired.
        s.reason = "waves cleared";
    } else if (heroPoints <= 0) {
        s.reason = "hero points";
    } else if (screen_->CountdownExpired()) {
        s.reason = "countdown";
    } else {
        s.reason = "quit";
    }
    s.gameTime = Millis(world_.time() - startGame_);
    s.realTime = Millis(world_.realtime() - startReal_);
    s.frames = world_.frameCount() - startFrame_;
    s.wavesCleared = wavesCleared_;
    s.heroPoints = heroPoints;
    s.catchesTried = catchesTried_;
    s.catchesEffective = catchesEffective_;
    s.combatants = combatants_;
    s.events = events_;
    return s;
}

std::string BattleSummary::ToJson() const {
    // The ordered type keeps keys in insertion order, so moving these assignments changes the
    // output text.
    nlohmann::ordered_json j;
    j["stage"] = stage;
    j["seed"] = seed;
    // An undecided battle also reads "lost" here; the reason tells them apart.
    j["result"] = won ? "won" : "lost";
    j["reason"] = reason;
    j["gameTime"] = gameTime;
    j["realTime"] = realTime;
    j["frames"] = frames;
    j["wavesCleared"] = wavesCleared;
    j["heroPoints"] = heroPoints;
    j["catches"] = {{"tried", catchesTried}, {"effective", catchesEffective}};
    auto& list = j["combatants"] = nlohmann::ordered_json::array();
    for (const CombatantReport& c : combatants) {
        list.push_back({{"hero", c.hero},
                        {"camp", c.camp == Data::CampType::Companion ? "companion" : "enemy"},
                        {"damageDealt", c.damageDealt},
                        {"damageTaken", c.damageTaken},
                        {"died", c.died}});
    }
    // ordered_json keeps its members in a vector, so adding this key may move the earlier ones;
    // list must not be used from here on.
    auto& timeline = j["events"] = nlohmann::ordered_json::array();
    for (const BattleEvent& e : events) {
        timeline.push_back({{"gameTime", e.gameTime}, {"realTime", e.realTime}, {"what", e.what}});
    }
    // dump throws if a string, such as a hero name, is not valid UTF-8.
    return j.dump();
}

std::string BattleSummary::ToText() const {
    std::string out;
    // Shared by all lines below; snprintf cuts a longer line at 255 characters.
    char line[256];
    std::snprintf(line, sizeof line, "stage %d, seed %llu: %s (%s)\n", stage,
                  static_cast<unsigned long long>(seed), won ? "won" : "lost", reason.c_str());
    out += line;
    std::snprintf(line, sizeof line, "game time %.3f s, real time %.3f s, %lld frames\n", gameTime, realTime,
                  static_cast<long long>(frames));
    out += line;
    // The fixed 3 matches the 3 in the SetEnemyPointEvt handler; change both together.
    std::snprintf(line, sizeof line,
                  "waves cleared %d of 3, hero points %d, catches %d tried, %d effective\n", wavesCleared,
                  heroPoints, catchesTried, catchesEffective);
    out += line;
    out += "events:\n";
    for (const BattleEvent& e : events) {
        std::snprintf(line, sizeof line, "  %9.3f s game  %9.3f s real  %s\n", e.gameTime, e.realTime,
                      e.what.c_str());
        out += line;
    }
    out += "combatants (hero, camp, damage dealt, damage taken, died):\n";
    for (const CombatantReport& c : combatants) {
        std::snprintf(line, sizeof line, "  %-16s %-9s %8lld %8lld  %s\n", c.hero.c_str(),
                      c.camp == Data::CampType::Companion ? "companion" : "enemy", c.damageDealt,
                      c.damageTaken, c.died ? "died" : "alive");
        out += line;
    }
    return out;
}

} // namespace Zarn
