// Stage progress: the current stage (saved) with its chapter and number, the stages of every
// chapter in play order, the enemy waves, and the running values of a stage battle.
#pragma once

#include "api/IStageData.h"

#include <map>
#include <vector>

namespace Zarn::Data {

class DataStorage;

class StageData final : public IStageData {
public:
    Framework::BindableProperty<int>& CurStageId() override { return curStageId_; }
    int CurChapter() const override { return curChapter_; }
    void SetCurChapter(int chapter) override { curChapter_ = chapter; }
    int CurStageNum() const override { return curStageNum_; }
    void SetCurStageNum(int stageNum) override { curStageNum_ = stageNum; }
    int CurMaxStageNUm() const override { return curMaxStageNum_; }
    void SetCurMaxStageNUm(int stageNum) override { curMaxStageNum_ = stageNum; }
    int CurWaveNum() const override { return curWaveNum_; }
    void SetCurWaveNum(int wave) override { curWaveNum_ = wave; }
    float CatchEnergy() const override { return catchEnergy_; }
    void SetCatchEnergy(float energy) override { catchEnergy_ = energy; }
    int CatchNum() override;
    void SetCatchNum(int num) override;
    void InitData() override;
    void LoadData() override;
    void SaveData() override;
    RowList<cfg::mainstage::MainStage> StageCfg() const override { return stageCfg_; }
    void SetStageCfg(RowList<cfg::mainstage::MainStage> rows) override;
    const cfg::mainstage::MainStage* GetCurStageInfo() const override;
    const cfg::mainstage::MainStage* GetStageInfo(int id) const override;
    const StageList& GetStageLst(int chapter) const override;
    RowList<cfg::monsterwave::MonsterWave> MonsterWaveCfg() const override { return monsterWaveCfg_; }
    void SetMonsterWaveCfg(RowList<cfg::monsterwave::MonsterWave> rows) override { monsterWaveCfg_ = rows; }
    const cfg::monsterwave::MonsterWave* GetCurMonsterWave1() const override;
    const cfg::monsterwave::MonsterWave* GetCurMonsterWave2() const override;
    const cfg::monsterwave::MonsterWave* GetCurMonsterWave3() const override;
    const cfg::monsterwave::MonsterWave* GetLayMonsterWave1() const override;
    const cfg::monsterwave::MonsterWave* GetLayMonsterWave2() const override;
    const cfg::monsterwave::MonsterWave* GetLayMonsterWave3() const override;

    // Sorts the stage list by chapter, then stage number.
    void SortMainStage();
    // Builds the chapter lists from the sorted stage list.
    void ParsingStageData();
    // The stage whose waves the idle road uses: 1 below stage id 2; else id - 2 for a boss stage
    // (type 2), id - 1 for a normal stage (type 1), 1 for any other type.
    int GetLayId() const;
    // The last wave row with that id; nullptr after the warning "异常： waveid:{0}".
    const cfg::monsterwave::MonsterWave* GetMonsterWave(int waveId) const;
    // Id of the last stage.
    int MaxStageId() const { return maxStageId_; }

protected:
    void OnInit() override;

private:
    void OnStageIdChanged(int id);
    DataStorage& Storage() const;

    Framework::BindableProperty<int> curStageId_{0};
    bool listening_ = false;
    int curChapter_ = 0;
    int curStageNum_ = 0;
    int curMaxStageNum_ = 0;
    int curWaveNum_ = 0;
    float catchEnergy_ = 0.f;
    int lastCatchNum_ = 0;
    int maxStageId_ = 0;
    // The model's own sorted copy of the stage rows (rows are immutable; their _Ref pointers still
    // point into the tables, which outlive the model).
    std::vector<cfg::mainstage::MainStage> stageCfg_;
    std::map<int, StageList> stagesByChapter_;
    RowList<cfg::monsterwave::MonsterWave> monsterWaveCfg_;
    // Set once the saved stage has been read (as for the inventory: no save of a stand-in).
    bool loaded_ = false;
};

} // namespace Zarn::Data
