// Where the player stands in the campaign: the current stage (saved under "StageId"), its chapter
// and number, the stages of each chapter in play order, the enemy waves, and the running values of
// a stage battle (wave and catch energy).
#pragma once

#include "api/RowList.h"
#include "framework/BindableProperty.h"
#include "framework/Roles.h"

#include <vector>

namespace Zarn::Data {

using StageList = std::vector<const cfg::mainstage::MainStage*>;

class IStageData : public Framework::IModel {
public:
    // The stage to be fought next. Setting it clamps it to the first and last stage and updates
    // the chapter and stage numbers.
    virtual Framework::BindableProperty<int>& CurStageId() = 0;
    virtual int CurChapter() const = 0;
    virtual void SetCurChapter(int chapter) = 0;
    virtual int CurStageNum() const = 0;
    virtual void SetCurStageNum(int stageNum) = 0;
    // Stage number of the last stage of the current chapter.
    virtual int CurMaxStageNUm() const = 0;
    virtual void SetCurMaxStageNUm(int stageNum) = 0;
    virtual int CurWaveNum() const = 0;
    virtual void SetCurWaveNum(int wave) = 0;
    virtual float CatchEnergy() const = 0;
    virtual void SetCatchEnergy(float energy) = 0;
    // Affordable catches: CatchEnergy / 100 truncated. Reading it sends CatchEnergyAniEvt when the
    // count has grown since the last reading. Setting n sets CatchEnergy to n x 100.
    virtual int CatchNum() = 0;
    virtual void SetCatchNum(int num) = 0;
    // Sorts the stages, builds the chapter lists, creates CurStageId with its listener and loads
    // the saved stage (called by the start-up once the stage and wave tables are in).
    virtual void InitData() = 0;
    // If "StageId" is stored, CurStageId takes it; otherwise the current id is stored.
    virtual void LoadData() = 0;
    // Writes "StageId" in one transaction.
    virtual void SaveData() = 0;
    // The stage table sorted by chapter, then stage number (the model keeps its own sorted copy).
    virtual RowList<cfg::mainstage::MainStage> StageCfg() const = 0;
    virtual void SetStageCfg(RowList<cfg::mainstage::MainStage> rows) = 0;
    // The current stage; the first stage after the game-log line "Abnormal CurStageId:{0}" when
    // none has the id. nullptr only when there are no stages.
    virtual const cfg::mainstage::MainStage* GetCurStageInfo() const = 0;
    // The first stage with that id; the first stage after "Abnormal StageId:{0}" when none.
    virtual const cfg::mainstage::MainStage* GetStageInfo(int id) const = 0;
    // The chapter's stages in play order; empty (with a warning) for a chapter without stages.
    virtual const StageList& GetStageLst(int chapter) const = 0;
    virtual RowList<cfg::monsterwave::MonsterWave> MonsterWaveCfg() const = 0;
    virtual void SetMonsterWaveCfg(RowList<cfg::monsterwave::MonsterWave> rows) = 0;
    // Waves 1 to 3 of the current stage; nullptr after the warning "异常： waveid:{0}".
    virtual const cfg::monsterwave::MonsterWave* GetCurMonsterWave1() const = 0;
    virtual const cfg::monsterwave::MonsterWave* GetCurMonsterWave2() const = 0;
    virtual const cfg::monsterwave::MonsterWave* GetCurMonsterWave3() const = 0;
    // Waves 1 to 3 of the stage GetLayId names.
    virtual const cfg::monsterwave::MonsterWave* GetLayMonsterWave1() const = 0;
    virtual const cfg::monsterwave::MonsterWave* GetLayMonsterWave2() const = 0;
    virtual const cfg::monsterwave::MonsterWave* GetLayMonsterWave3() const = 0;
};

} // namespace Zarn::Data
