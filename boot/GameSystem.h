// The run of the game: the start-up (tables one per frame, the fill step, StartGameEvt, pooled
// templates), language switching, pause and continue, tips, the doll with its information plate
// and the battle attributes of a card.
#pragma once

#include "api/IGameSystem.h"
#include "engine/Routine.h"

#include <memory>
#include <string>

namespace cfg {
class Tables;
}

namespace Zarn::Data {
class IGlobalCfg;
class IAccountData;
class IInventoryData;
class IStageData;
class ICharacterData;
class IRewardData;
} // namespace Zarn::Data

namespace Zarn::Manager {

class IResourceSys;
class IBattleSystem;

class GameSystem final : public IGameSystem {
public:
    GameSystem();
    ~GameSystem() override;

    void StartGame(Engine::Component& host) override;
    void SetLanguage(Data::LangType type) override;
    void ChangeLanguage() override;
    void PauseGame() override;
    void ContinueGame() override;
    void TestGameTime() override {}
    void ShowTip(std::string_view text, bool hasBg) override;
    void TipDeveloping() override;
    void TipCanNotUse() override;
    Engine::GameObject* SpawnCharUIWithInfo(const Data::CardData& card, Engine::Transform* parent,
                                            Engine::Vec3 pos, bool flip = false) override;
    int GetAtk(const Data::CardData& card) override;
    int GetDef(const Data::CardData& card) override;
    int GetHp(const Data::CardData& card) override;

    // The configuration built by the fill step; nullptr before it or when it failed. Every row
    // list handed out points into it, so it lives as long as this system.
    const cfg::Tables* Tables() const { return tables_.get(); }

    // How the start-up went: running until StartGameEvt is sent (Started) or the tables cannot
    // be built (Failed, with the reason: the table, row and key at fault).
    enum class StartUpState { NotStarted, Running, Started, Failed };
    StartUpState startUpState() const { return startUpState_; }
    const std::string& startUpError() const { return startUpError_; }

protected:
    void OnInit() override;

private:
    Engine::Routine LoadTables(Engine::Component* host);
    Engine::Routine AfterStart();
    // Builds the tables and hands out the rows; false (logged) when the tables cannot be built.
    bool FillData();
    void LoadSkillData();

    Data::IGlobalCfg& GetGlobalCfg();
    Data::IAccountData& GetAccountData();
    Data::IInventoryData& GetInventoryData();
    Data::IStageData& GetStageData();
    Data::ICharacterData& GetCharacterData();
    Data::IRewardData& GetRewardData();
    IBattleSystem& GetBattleSys();
    IResourceSys& GetResourceSys();

    int _idx = 1; // the next language index of ChangeLanguage
    StartUpState startUpState_ = StartUpState::NotStarted;
    std::string startUpError_;
    std::unique_ptr<cfg::Tables> tables_;
    Data::IGlobalCfg* _globalCfg = nullptr;
    Data::IAccountData* _accountData = nullptr;
    Data::IInventoryData* _inventoryData = nullptr;
    Data::IStageData* _stageData = nullptr;
    Data::ICharacterData* _characterData = nullptr;
    Data::IRewardData* _rewardData = nullptr;
    IBattleSystem* _battleSystem = nullptr;
    IResourceSys* _resourceSys = nullptr;
};

} // namespace Zarn::Manager
