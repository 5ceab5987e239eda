// Stage progress and its tables. The stage id, energy and saving arrive with the stage issue.
#pragma once

#include "api/IStageData.h"

namespace Zarn::Data {

class StageData final : public IStageData {
public:
    RowList<cfg::mainstage::MainStage> StageCfg() const override { return stageCfg_; }
    void SetStageCfg(RowList<cfg::mainstage::MainStage> rows) override { stageCfg_ = rows; }
    RowList<cfg::monsterwave::MonsterWave> MonsterWaveCfg() const override { return monsterWaveCfg_; }
    void SetMonsterWaveCfg(RowList<cfg::monsterwave::MonsterWave> rows) override { monsterWaveCfg_ = rows; }
    // No saved stage exists before the save store; nothing to load yet.
    void InitData() override {}
    void SaveData() override {}

protected:
    void OnInit() override;

private:
    RowList<cfg::mainstage::MainStage> stageCfg_;
    RowList<cfg::monsterwave::MonsterWave> monsterWaveCfg_;
};

} // namespace Zarn::Data
