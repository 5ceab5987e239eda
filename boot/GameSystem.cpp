#include "boot/GameSystem.h"

#include "api/CardData.h"
#include "api/Events.h"
#include "api/IAccountData.h"
#include "api/IBattleSystem.h"
#include "api/ICharacterData.h"
#include "api/IDevelopSystem.h"
#include "api/IEquipmentSystem.h"
#include "api/IGlobalCfg.h"
#include "api/IInventoryData.h"
#include "api/IInventorySys.h"
#include "api/IResourceSys.h"
#include "api/IRewardData.h"
#include "api/IStageData.h"
#include "api/ISummonSystem.h"
#include "api/InitTrace.h"
#include "boot/ResourcesSys.h"
#include "config/Tables.h"
#include "config/Validator.h"
#include "core/AssetNames.h"
#include "core/Consts.h"
#include "core/Global.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Cached.h"
#include "ui/PopupTip.h"
#include "util/ObjectPool.h"
#include "util/UtiGeneral.h"
#include "util/UtiJson.h"

#include <optional>
#include <string>

namespace Zarn::Manager {

namespace {

std::string Now() {
    return Uti::UtiGeneral::GetTimeString(Engine::Clock::Now());
}

// The loader of the fill step: the JSON text of an already loaded table asset.
std::string LoadByteBuf(std::string_view assetName) {
    // Expects the asset to be in memory already, which is why LoadTables goes through the whole
    // list before FillData. The exception thrown for a missing text passes out of the cfg::Tables
    // constructor and is caught in FillData, where it becomes the start-up error.
    std::optional<std::string> text = Uti::UtiJson::LoadByteBuf(assetName);
    if (!text) {
        throw cfg::ConfigError(std::string(assetName) + ": the text asset did not load");
    }
    return cfg::PaddedCopy(*text);
}

// Parses a loaded "allSkillData" into AllSkillCfg; a bad document is warned about and leaves it unset.
void StoreSkillData(Data::ICharacterData& character, const Engine::AssetPtr& asset) {
    // An absent asset or one of another kind is ignored quietly, leaving the earlier skill
    // configuration as it was.
    if (!asset || asset->kind != Engine::AssetKind::Text) {
        return;
    }
    if (auto map = Data::ParseSkillDataMap(asset->Text())) {
        character.SetAllSkillCfg(std::move(map));
    }
}

} // namespace

// Both are defined here because cfg::Tables is only declared in the header, and destroying the
// unique_ptr needs the full type.
GameSystem::GameSystem() = default;
GameSystem::~GameSystem() = default;

void GameSystem::OnInit() {
    // Makes no lookups: the registry adds most of the other systems after this one.
    InitTrace::Note("GameSystem");
}

Data::IGlobalCfg& GameSystem::GetGlobalCfg() {
    return Framework::Cached(_globalCfg, *this);
}

Data::IAccountData& GameSystem::GetAccountData() {
    return Framework::Cached(_accountData, *this);
}

Data::IInventoryData& GameSystem::GetInventoryData() {
    return Framework::Cached(_inventoryData, *this);
}

Data::IStageData& GameSystem::GetStageData() {
    return Framework::Cached(_stageData, *this);
}

Data::ICharacterData& GameSystem::GetCharacterData() {
    return Framework::Cached(_characterData, *this);
}

Data::IRewardData& GameSystem::GetRewardData() {
    return Framework::Cached(_rewardData, *this);
}

IBattleSystem& GameSystem::GetBattleSys() {
    return Framework::Cached(_battleSystem, *this);
}

IResourceSys& GameSystem::GetResourceSys() {
    return Framework::Cached(_resourceSys, *this);
}

// ---- Start-up ----

void GameSystem::StartGame(Engine::Component& host) {
    // State and error are reset together, so the reason for an earlier failure does not linger
    // beside Running.
    startUpState_ = StartUpState::Running;
    startUpError_.clear();
    GetResourceSys().InitResPkg();
    // The host component carries the coroutine, since this system is not a component and has no
    // StartCoroutine of its own.
    host.StartCoroutine(LoadTables(&host));
}

Engine::Routine GameSystem::LoadTables(Engine::Component* host) {
    Engine::Log::Info(">> Start loadAsset >>> " + Now());
    for (std::string_view name : Data::GenJsonPathArr::GenJsonArr) {
        Engine::AssetHandle handle = GetResourceSys().LoadTextAssetAsync(name);
        if (handle.IsValid()) {
            // Waiting inside the loop makes the loads run one after another, not all at once.
            co_await handle;
        } else {
            // With no valid handle there is nothing to wait for, but the loop still gives up a
            // frame so the start-up stays spread out. A table that is really absent shows up
            // later, in FillData.
            co_await Engine::NextFrame{};
        }
        Engine::Log::Info("-()- " + Now());
    }
    Engine::Log::Info(">> End loadAsset >>> " + Now());
    if (!FillData()) {
        // Ending here means that neither StartGameEvt nor the template registration follows a
        // failed fill.
        startUpState_ = StartUpState::Failed;
        co_return;
    }
    // Set before the event is sent, so a listener that asks for the state already sees Started.
    startUpState_ = StartUpState::Started;
    SendEvent<Event::StartGameEvt>();
    host->StartCoroutine(AfterStart());
}

bool GameSystem::FillData() {
    Engine::Log::Info(">> Start fillData >>> " + Now());
    try {
        tables_ = std::make_unique<cfg::Tables>(&LoadByteBuf);
    } catch (const cfg::ConfigError& e) {
        Engine::Log::Error(e.what());
        startUpError_ = e.what();
        return false;
    }
    // The tables' rules of the content validator: what it refuses, the game does not play.
    if (const cfg::ValidationReport report = cfg::ValidateTables(*tables_); !report.Passed()) {
        for (const cfg::Violation& v : report.violations) {
            Engine::Log::Error("VIOLATION " + v.ToString());
        }
        startUpError_ = report.violations.front().ToString();
        if (report.violations.size() > 1) {
            startUpError_ +=
                " (and " + std::to_string(report.violations.size() - 1) + " more; zarn-validate lists them)";
        }
        tables_.reset();
        return false;
    }
    const cfg::Tables& t = *tables_;
    auto& globalCfg = GetGlobalCfg();
    globalCfg.SetLanguage(t.TbLanguage().DataList());
    globalCfg.SetTbCfg(t.TbConfig().DataList());
    GetAccountData().SetLevelUpCfg(t.TbAccountLevelUp().DataList());
    auto& inventory = GetInventoryData();
    inventory.SetItemCfg(t.TbItem().DataList());
    inventory.SetCardCfg(t.TbCard().DataList());
    inventory.SetCardBaseAttrCfg(t.TbCardBaseAttr().DataList());
    inventory.InitData();
    auto& stage = GetStageData();
    stage.SetStageCfg(t.TbMainStage().DataList());
    stage.SetMonsterWaveCfg(t.TbMonsterWave().DataList());
    stage.InitData();
    auto& character = GetCharacterData();
    character.SetCharBaseAttrCfg(t.TbCardBaseAttr().DataList());
    character.SetAttributeCfg(t.TbAttribute().DataList());
    auto& reward = GetRewardData();
    reward.SetRewardCfg(t.TbReward().DataList());
    reward.SetRewardBoxCfg(t.TbRewardBox().DataList());
    reward.SetRewardOptionalCfg(t.TbRewardOptional().DataList());
    reward.SetRewardRandBoxCfg(t.TbRewardRandBox().DataList());
    reward.SetLayRewardCfg(t.TbLayReward().DataList());
    auto& summon = GetSystem<ISummonSystem>();
    summon.SetSummonCfg(t.TbSummon().DataList());
    summon.SetSummonRateCfg(t.TbSummonRate().DataList());
    GetSystem<IDevelopSystem>().SetCardLevelUpCfg(t.TbCardLevelUp().DataList());
    GetSystem<IEquipmentSystem>().SetEquipCfg(t.TbEquip().DataList());
    Engine::Log::Info(">> End loadAsset >>> " + Now());
    LoadSkillData();
    return true;
}

void GameSystem::LoadSkillData() {
    Engine::AssetHandle handle = GetResourceSys().LoadTextAssetAsync(Data::Consts::ALL_SKILL_DATA_JS);
    if (!handle.IsValid()) {
        // Already loaded (no load is started again) or no package: take what is stored, if anything.
        StoreSkillData(GetCharacterData(), ResourcesSys::GetLoadedTextAsset(Data::Consts::ALL_SKILL_DATA_JS));
        return;
    }
    // The callback captures this, so the system has to exist when the load completes.
    // StoreSkillData checks the asset, which covers a load that ended without one.
    handle.Completed(
        [this](const Engine::AssetHandle& done) { StoreSkillData(GetCharacterData(), done.GetAsset()); });
}

Engine::Routine GameSystem::AfterStart() {
    // Holds the template work back until the end of the frame, after the StartGameEvt call has
    // returned.
    co_await Engine::WaitForEndOfFrame{};
    Engine::Log::Info(">> Start loadPrefab >>>" + Now());
    auto& res = GetResourceSys();
    for (std::string_view name : Ovra::Data::DynamicSpawnPathArr::DynamicSpawnArr) {
        res.AddObjectPoolPrefabs(name);
    }
    for (std::string_view name : Ovra::Data::DollUIPathArr::DollUIArr) {
        res.AddObjectPoolPrefabs(name);
    }
    for (std::string_view name : Ovra::Data::LiHuiPathArr::LiHuiArr) {
        res.AddObjectPoolPrefabs(name);
    }
    for (std::string_view name : Ovra::Data::effect_prefabPathArr::effect_prefabArr) {
        res.AddObjectPoolPrefabs(name);
    }
    for (std::string_view name : Ovra::Data::CharPrefabPathArr::CharPrefabArr) {
        res.AddObjectPoolPrefabs(name);
    }
    Engine::Log::Info(">> End loadAsset >>>" + Now());
}

// ---- Language, pause, tips ----

void GameSystem::SetLanguage(Data::LangType type) {
    Engine::Log::Info("turn to " + std::string(Data::ToString(type)));
    GetGlobalCfg().SetCurLanguage(type);
    // Raised after the new language is stored, so listeners that read the settings get the new
    // one.
    Global::OnLanguageChanged.Invoke();
}

void GameSystem::ChangeLanguage() {
    // Wraps before use. Starting from 1, successive calls choose 1, 2, 0, 1: the second call
    // leaves 3 in _idx, which the third turns into 0.
    if (_idx > 2) {
        _idx = 0;
    }
    GetSystem<IGameSystem>().SetLanguage(static_cast<Data::LangType>(_idx));
    ++_idx;
}

void GameSystem::PauseGame() {
    // A scale of 0 stops whatever runs on scaled time; things set to unscaled time, like the
    // doll's skeleton below, keep moving.
    Engine::Time::SetTimeScale(0.f);
}

void GameSystem::ContinueGame() {
    // Sets the normal speed outright and does not bring back a different scale used before the
    // pause.
    Engine::Time::SetTimeScale(1.f);
}

void GameSystem::ShowTip(std::string_view text, bool hasBg) {
    UI::PopupTip::ShowTip(text, hasBg);
}

void GameSystem::TipDeveloping() {
    UI::PopupTip::ShowTip(GetGlobalCfg().GetLangVal(Data::Consts::KTipDevelop), true);
}

void GameSystem::TipCanNotUse() {
    UI::PopupTip::ShowTip(GetGlobalCfg().GetLangVal(Data::Consts::KTipUnableUse), true);
}

// ---- The doll with its plate ----

Engine::GameObject* GameSystem::SpawnCharUIWithInfo(const Data::CardData& card, Engine::Transform* parent,
                                                    Engine::Vec3 pos, bool flip) {
    // The card's interface name selects the pooled template. Callers must be ready for nullptr,
    // returned when the pool gives no object.
    Engine::GameObject* doll = ThirdPart::Utility::ObjectPool::Spawn(card.GetCharUiName(), parent);
    if (doll == nullptr) {
        return nullptr;
    }
    Engine::Transform& t = doll->transform();
    // Child 0 carries the skeletal doll: on unscaled time it moves while the game is paused.
    if (Engine::Transform* figure = t.GetChild(0)) {
        if (auto* skeleton = figure->gameObject()->GetComponentInChildren<Engine::SkeletonAnimation>()) {
            skeleton->SetUnscaledTime(true);
        }
    }
    // The plate is child 1, with the race icon as its child 0 and the level text as its child 1. A
    // template must keep this order; a child that is absent is skipped.
    if (Engine::Transform* plate = t.GetChild(1)) {
        plate->gameObject()->SetActive(true);
        // The angle is written in both cases, so an unflipped plate does not depend on the
        // rotation a reused doll had.
        plate->SetLocalEulerAngles(flip ? Data::Consts::EnemyEula : Engine::Vec3{});
        if (Engine::Transform* race = plate->GetChild(0)) {
            const auto* row = card.GetCard();
            // A card without a configuration row uses faction 0, so the icon name becomes the
            // prefix followed by 0. The image is requested asynchronously and may appear after
            // this method returns.
            const int factions = row != nullptr ? row->Factions() : 0;
            GetResourceSys().SetImageAsync(race->gameObject()->GetComponent<Engine::Image>(),
                                           std::string(Data::Consts::ICON_RACE_PREF) +
                                               std::to_string(factions));
        }
        if (Engine::Transform* level = plate->GetChild(1)) {
            if (auto* text = level->gameObject()->GetComponent<Engine::Text>()) {
                text->SetText(std::string(Data::Consts::LEVEL_PREF) + std::to_string(card.GetLevel()));
            }
        }
    }
    t.SetLocalPosition(pos);
    // Clears the rotation of the whole doll; flip turns only the plate.
    t.SetLocalEulerAngles(Engine::Vec3{});
    return doll;
}

// ---- Battle attributes ----

int GameSystem::GetAtk(const Data::CardData& card) {
    // The total is the card's own value plus its equipment's: 120 from the card and 30 from
    // equipment give 150. GetDef and GetHp add up the same way, and nothing is cached, so each
    // call asks both systems again.
    return GetSystem<IInventorySys>().GetAtk(card) + GetSystem<IEquipmentSystem>().GetEquipAtk(card);
}

int GameSystem::GetDef(const Data::CardData& card) {
    return GetSystem<IInventorySys>().GetDef(card) + GetSystem<IEquipmentSystem>().GetEquipDef(card);
}

int GameSystem::GetHp(const Data::CardData& card) {
    return GetSystem<IInventorySys>().GetHp(card) + GetSystem<IEquipmentSystem>().GetEquipHp(card);
}

} // namespace Zarn::Manager
