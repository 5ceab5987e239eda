// Stage progress (saved) and the stage and wave tables.
#pragma once

#include "api/RowList.h"
#include "framework/Roles.h"

namespace Zarn::Data {

class IStageData : public Framework::IModel {
public:
    virtual RowList<cfg::mainstage::MainStage> StageCfg() const = 0;
    virtual void SetStageCfg(RowList<cfg::mainstage::MainStage> rows) = 0;
    virtual RowList<cfg::monsterwave::MonsterWave> MonsterWaveCfg() const = 0;
    virtual void SetMonsterWaveCfg(RowList<cfg::monsterwave::MonsterWave> rows) = 0;
    // Loads the saved stage; called once the tables are in.
    virtual void InitData() = 0;
    virtual void SaveData() = 0;
};

} // namespace Zarn::Data
