#include "data/StageData.h"

#include "api/DataStorage.h"
#include "api/Events.h"
#include "api/InitTrace.h"
#include "core/Consts.h"
#include "engine/Log.h"
#include "util/MyLog.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Zarn::Data {

namespace {
const StageList kNoStages;
}

void StageData::OnInit() {
    InitTrace::Note("StageData");
}

DataStorage& StageData::Storage() const {
    return GetUtility<DataStorage>();
}

void StageData::SetStageCfg(RowList<cfg::mainstage::MainStage> rows) {
    stageCfg_.assign(rows.begin(), rows.end());
    stagesByChapter_.clear();
}

void StageData::SortMainStage() {
    // Sorting moves rows under the pointers in stagesByChapter_, so ParsingStageData has to
    // follow. Rows with equal chapter and stage keep their table order.
    std::stable_sort(stageCfg_.begin(), stageCfg_.end(), [](const auto& x, const auto& y) {
        return x.Chapter() != y.Chapter() ? x.Chapter() < y.Chapter() : x.Stage() < y.Stage();
    });
}

void StageData::ParsingStageData() {
    stagesByChapter_.clear();
    for (const auto& row : stageCfg_) {
        stagesByChapter_[row.Chapter()].push_back(&row);
    }
}

void StageData::InitData() {
    SortMainStage();
    ParsingStageData();
    if (stageCfg_.empty()) {
        Engine::Log::Error("StageData: the stage table is empty; there is no stage to start from");
        return;
    }
    // A repeated InitData must not register the handler twice; later calls go back to the first
    // stage through SetValue instead.
    if (!listening_) {
        listening_ = true;
        curStageId_.SetValueWithoutEvent(stageCfg_.front().Id());
        curStageId_.RegisterWithInitValue(this, &StageData::OnStageIdChanged);
    } else {
        curStageId_.SetValue(stageCfg_.front().Id());
    }
    LoadData();
}

void StageData::OnStageIdChanged(int id) {
    if (stageCfg_.empty()) {
        return;
    }
    // The last row's id is the upper limit, which relies on ids rising in play order. With a limit
    // of 50, an id of 60 becomes 50, so the code below reads the property again instead of the
    // rejected id.
    maxStageId_ = stageCfg_.back().Id();
    if (id > maxStageId_) {
        curStageId_.SetValue(maxStageId_);
    }
    if (id < stageCfg_.front().Id()) {
        curStageId_.SetValue(stageCfg_.front().Id());
    }
    const auto* stage = GetStageInfo(curStageId_.Value());
    curChapter_ = stage->Chapter();
    curStageNum_ = stage->Stage();
    const StageList& chapter = GetStageLst(curChapter_);
    curMaxStageNum_ = chapter.empty() ? curStageNum_ : chapter.back()->Stage();
    Uti::MyLog::Log("CurStageNum 值变动:" + std::to_string(curStageNum_));
}

void StageData::LoadData() {
    DataStorage& storage = Storage();
    if (storage.HasKey(Consts::KStageId)) {
        // Clamped to the first and last stage as the listener would, with a notice: the stored
        // value is kept aside, so progress beyond today's last stage is not forgotten.
        if (auto id = storage.Load<int>(Consts::KStageId, [this](int& v) -> std::string {
                if (stageCfg_.empty()) {
                    return {};
                }
                const int first = stageCfg_.front().Id();
                const int last = stageCfg_.back().Id();
                if (v > last) {
                    std::string why = "stage " + std::to_string(v) + " is beyond the last stage " +
                                      std::to_string(last) + ", which is used";
                    v = last;
                    return why;
                }
                if (v < first) {
                    std::string why = "stage " + std::to_string(v) + " is before the first stage " +
                                      std::to_string(first) + ", which is used";
                    v = first;
                    return why;
                }
                return {};
            })) {
            curStageId_.SetValue(*id);
        }
    } else {
        storage.Save(Consts::KStageId, curStageId_.Value());
    }
}

void StageData::SaveData() {
    DataStorage& storage = Storage();
    auto batch = storage.BeginSave("stage progress");
    storage.Save(Consts::KStageId, curStageId_.Value());
    batch.Commit();
}

const cfg::mainstage::MainStage* StageData::GetStageInfo(int id) const {
    for (const auto& row : stageCfg_) {
        if (row.Id() == id) {
            return &row;
        }
    }
    Uti::MyLog::LogWarning("Abnormal StageId:" + std::to_string(id));
    // An unknown id falls back to the first row, so callers get null only when the table is empty.
    return stageCfg_.empty() ? nullptr : &stageCfg_.front();
}

const cfg::mainstage::MainStage* StageData::GetCurStageInfo() const {
    const int id = curStageId_.Value();
    for (const auto& row : stageCfg_) {
        if (row.Id() == id) {
            return &row;
        }
    }
    Uti::MyLog::LogWarning("Abnormal CurStageId:" + std::to_string(id));
    return stageCfg_.empty() ? nullptr : &stageCfg_.front();
}

const StageList& StageData::GetStageLst(int chapter) const {
    auto it = stagesByChapter_.find(chapter);
    if (it == stagesByChapter_.end()) {
        Engine::Log::Warning("GetStageLst: chapter " + std::to_string(chapter) + " has no stages");
        return kNoStages;
    }
    return it->second;
}

const cfg::monsterwave::MonsterWave* StageData::GetMonsterWave(int waveId) const {
    const cfg::monsterwave::MonsterWave* found = nullptr;
    for (const auto& row : monsterWaveCfg_) {
        if (row.Waveid() == waveId) {
            found = &row;
        }
    }
    if (found == nullptr) {
        Engine::Log::Warning("异常： waveid:" + std::to_string(waveId));
    }
    return found;
}

const cfg::monsterwave::MonsterWave* StageData::GetCurMonsterWave1() const {
    const auto* stage = GetCurStageInfo();
    return stage != nullptr ? GetMonsterWave(stage->Wave1()) : nullptr;
}

const cfg::monsterwave::MonsterWave* StageData::GetCurMonsterWave2() const {
    const auto* stage = GetCurStageInfo();
    return stage != nullptr ? GetMonsterWave(stage->Wave2()) : nullptr;
}

const cfg::monsterwave::MonsterWave* StageData::GetCurMonsterWave3() const {
    const auto* stage = GetCurStageInfo();
    return stage != nullptr ? GetMonsterWave(stage->Wave3()) : nullptr;
}

int StageData::GetLayId() const {
    const auto* stage = GetCurStageInfo();
    if (stage == nullptr || stage->Id() < 2) {
        return 1;
    }
    // Stage id 10 gives 8 for type 2 and 9 for type 1. Id 2 with type 2 gives 0, which
    // GetStageInfo turns into the first row if no row has that id.
    switch (stage->Stagetype()) {
    case 2:
        return stage->Id() - 2;
    case 1:
        return stage->Id() - 1;
    default:
        return 1;
    }
}

const cfg::monsterwave::MonsterWave* StageData::GetLayMonsterWave1() const {
    const auto* stage = GetStageInfo(GetLayId());
    return stage != nullptr ? GetMonsterWave(stage->Wave1()) : nullptr;
}

const cfg::monsterwave::MonsterWave* StageData::GetLayMonsterWave2() const {
    const auto* stage = GetStageInfo(GetLayId());
    return stage != nullptr ? GetMonsterWave(stage->Wave2()) : nullptr;
}

const cfg::monsterwave::MonsterWave* StageData::GetLayMonsterWave3() const {
    const auto* stage = GetStageInfo(GetLayId());
    return stage != nullptr ? GetMonsterWave(stage->Wave3()) : nullptr;
}

int StageData::CatchNum() {
    // Truncated toward zero; energy beyond the int range counts as the largest count.
    const float catches = std::trunc(catchEnergy_ / 100.f);
    // Casting NaN or an out-of-range float to int is undefined, so those cases are taken first.
    const int n = std::isnan(catches)        ? 0
                  : catches >= 2147483648.f  ? std::numeric_limits<int>::max()
                  : catches <= -2147483648.f ? std::numeric_limits<int>::min()
                                             : static_cast<int>(catches);
    // Energy 250 counts as 2, announced only if the previous call returned less. The remembered
    // count also follows a drop, so climbing back sends the event again.
    if (n > lastCatchNum_) {
        SendEvent(Event::CatchEnergyAniEvt{n});
    }
    lastCatchNum_ = n;
    return n;
}

void StageData::SetCatchNum(int num) {
    // lastCatchNum_ stays as it was, so a raised count is announced by the next CatchNum call.
    catchEnergy_ = static_cast<float>(num) * 100.f;
}

} // namespace Zarn::Data
