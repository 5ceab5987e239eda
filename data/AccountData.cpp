#include "data/AccountData.h"

#include "api/DataStorage.h"
#include "api/InitTrace.h"
#include "api/SaveRanges.h"
#include "core/Consts.h"
#include "engine/Log.h"

#include <string>

namespace Zarn::Data {

void AccountData::OnInit() {
    InitTrace::Note("AccountData");
    accountLevel_ = 1;
    LoadData();
}

DataStorage& AccountData::Storage() const {
    return GetUtility<DataStorage>();
}

void AccountData::LoadData() {
    DataStorage& storage = Storage();
    auto batch = storage.BeginSave("account"); // keys written because they are missing
    if (storage.HasKey(Consts::KLevel)) {
        if (auto level =
                storage.Load<int>(Consts::KLevel, [](int& v) { return SaveRange::AtLeast(v, 1, 1); })) {
            accountLevel_ = *level;
        }
    } else {
        storage.Save(Consts::KLevel, accountLevel_);
    }
    if (storage.HasKey(Consts::KExp)) {
        if (auto exp = storage.Load<int>(Consts::KExp, [](int& v) { return SaveRange::AtLeast(v, 0, 0); })) {
            exp_ = *exp;
        }
    } else {
        storage.Save(Consts::KExp, exp_);
    }
    batch.Commit();
}

void AccountData::SaveData() {
    DataStorage& storage = Storage();
    auto batch = storage.BeginSave("account");
    storage.Save(Consts::KLevel, accountLevel_);
    storage.Save(Consts::KExp, exp_);
    batch.Commit();
}

int AccountData::GetExpRequiredForUpgrade(int level) const {
    // Levels count from 1 and rows from 0: with 50 rows, level 50 reads index 49 and level 51
    // gives 0, as does any level while the table is empty.
    if (level < 1 || static_cast<size_t>(level) > levelUpCfg_.size()) {
        Engine::Log::Warning("account level " + std::to_string(level) + " has no row in the level table (" +
                             std::to_string(levelUpCfg_.size()) + " rows)");
        return 0;
    }
    return levelUpCfg_[static_cast<size_t>(level) - 1].Exp();
}

} // namespace Zarn::Data
