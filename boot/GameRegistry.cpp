// The composition root: every concrete model, utility and system, registered in their order.
#include "boot/GameRegistry.h"

#include "api/DataStorage.h"
#include "battle/BattleSystem.h"
#include "boot/GameSystem.h"
#include "boot/GlobalCfg.h"
#include "boot/ResourcesSys.h"
#include "data/AccountData.h"
#include "data/CharacterData.h"
#include "data/InventoryData.h"
#include "data/RewardData.h"
#include "data/SaveStore.h"
#include "data/StageData.h"
#include "engine/Context.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/AssetPackage.h"
#include "idle/LaySystem.h"
#include "systems/AccountSystem.h"
#include "systems/DevelopSystem.h"
#include "systems/EquipmentSystem.h"
#include "systems/InventorySys.h"
#include "systems/RewardSystem.h"
#include "systems/StageSystem.h"
#include "systems/SummonSystem.h"
#include "ui/UIEventSystem.h"

#include <memory>

namespace Zarn {

namespace {

struct SaveFileState {
    std::filesystem::path file;
};

std::filesystem::path& SaveFileSetting() {
    return Engine::Context::Current().Get<SaveFileState>().file;
}

// The installer given to ZarnBase. It reads the save path when it runs, so a later SetSaveFile
// does not move a store that is already made. Each object is registered under its interface, the
// type callers use to look it up.
void RegisterGameItems(ZarnBase& reg) {
    using namespace Manager;
    RegisterPlayerModels(reg, SaveFileSetting());
    reg.RegisterSystem<IResourceSys>(std::make_unique<ResourcesSys>());
    reg.RegisterSystem<IGameSystem>(std::make_unique<GameSystem>());
    reg.RegisterSystem<IUIEventSystem>(std::make_unique<UIEventSystem>());
    reg.RegisterSystem<IAccountSystem>(std::make_unique<AccountSystem>());
    reg.RegisterSystem<IInventorySys>(std::make_unique<InventorySys>());
    reg.RegisterSystem<IEquipmentSystem>(std::make_unique<EquipmentSystem>());
    reg.RegisterSystem<ISummonSystem>(std::make_unique<SummonSystem>());
    reg.RegisterSystem<IDevelopSystem>(std::make_unique<DevelopSystem>());
    reg.RegisterSystem<ILaySystem>(std::make_unique<LaySystem>());
    reg.RegisterSystem<IBattleSystem>(std::make_unique<BattleSystem>());
    reg.RegisterSystem<IStageSystem>(std::make_unique<StageSystem>());
    reg.RegisterSystem<IRewardSystem>(std::make_unique<RewardSystem>());
}

} // namespace

// Takes the path as a parameter instead of reading the process-wide setting, so a test can use its
// own file without touching SetSaveFile.
void RegisterPlayerModels(ZarnBase& reg, const std::filesystem::path& saveFile) {
    using namespace Data;
    reg.RegisterModel<IAccountData>(std::make_unique<AccountData>());
    reg.RegisterModel<ICharacterData>(std::make_unique<CharacterData>());
    reg.RegisterModel<IInventoryData>(std::make_unique<InventoryData>());
    reg.RegisterModel<IStageData>(std::make_unique<StageData>());
    reg.RegisterModel<IRewardData>(std::make_unique<RewardData>());
    reg.RegisterModel<IGlobalCfg>(std::make_unique<GlobalCfg>());
    reg.RegisterUtility<DataStorage>(std::make_unique<DataStorage>(std::make_unique<SaveStore>(saveFile)));
}

// Hands over only the function's address; no model or system is made by this call itself. That
// leaves room to call SetSaveFile before the first lookup.
void InstallGameRegistry() {
    ZarnBase::SetInstaller(&RegisterGameItems);
}

void SetSaveFile(std::filesystem::path file) {
    SaveFileSetting() = std::move(file);
}

const std::filesystem::path& SaveFile() {
    return SaveFileSetting();
}

void ResetGameStatics() {
    Engine::Context::Current().Reset();
}

} // namespace Zarn
