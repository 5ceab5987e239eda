// The composition root: every concrete model, utility and system, registered in their order.
#include "core/api/ZarnBase.h"

#include "battle/BattleSystem.h"
#include "core/boot/GameSystem.h"
#include "core/boot/GlobalCfg.h"
#include "core/boot/ResourcesSys.h"
#include "data/AccountData.h"
#include "data/CharacterData.h"
#include "data/DataStorage.h"
#include "data/InventoryData.h"
#include "data/RewardData.h"
#include "data/StageData.h"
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

// Defined here rather than in the header, at a point where every concrete class registered below
// is a complete type.
ZarnBase::~ZarnBase() = default;

// Each object is moved in as a unique_ptr, so this function keeps no handle to it, and it is
// registered under the type in angle brackets, which for models and systems is an interface.
// Swapping an implementation means changing one make_unique here, as long as the new class derives
// from that interface.
void ZarnBase::Init() {
    using namespace Data;
    using namespace Manager;
    RegisterModel<IAccountData>(std::make_unique<AccountData>());
    RegisterModel<ICharacterData>(std::make_unique<CharacterData>());
    RegisterModel<IInventoryData>(std::make_unique<InventoryData>());
    RegisterModel<IStageData>(std::make_unique<StageData>());
    RegisterModel<IRewardData>(std::make_unique<RewardData>());
    RegisterModel<IGlobalCfg>(std::make_unique<GlobalCfg>());
    // Registered under its concrete type, the same one AccountData passes to GetUtility.
    // AccountData reads its save through this store from OnInit, so that hook must not run until
    // this line has, although the models come first.
    RegisterUtility<DataStorage>(std::make_unique<DataStorage>());
    RegisterSystem<IResourceSys>(std::make_unique<ResourcesSys>());
    RegisterSystem<IGameSystem>(std::make_unique<GameSystem>());
    RegisterSystem<IUIEventSystem>(std::make_unique<UIEventSystem>());
    RegisterSystem<IAccountSystem>(std::make_unique<AccountSystem>());
    RegisterSystem<IInventorySys>(std::make_unique<InventorySys>());
    RegisterSystem<IEquipmentSystem>(std::make_unique<EquipmentSystem>());
    RegisterSystem<ISummonSystem>(std::make_unique<SummonSystem>());
    RegisterSystem<IDevelopSystem>(std::make_unique<DevelopSystem>());
    RegisterSystem<ILaySystem>(std::make_unique<LaySystem>());
    RegisterSystem<IBattleSystem>(std::make_unique<BattleSystem>());
    RegisterSystem<IStageSystem>(std::make_unique<StageSystem>());
    RegisterSystem<IRewardSystem>(std::make_unique<RewardSystem>());
}

} // namespace Zarn
