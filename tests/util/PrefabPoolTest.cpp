#include "core/AssetNames.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "util/ObjectPool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using Engine::GameObject;
using Engine::PrefabPtr;
using Engine::PrefabTemplate;
using ThirdPart::Utility::ObjectPool;

namespace {

const std::filesystem::path kRaw = std::filesystem::path(ZARN_ASSET_DIR) / "AssetRaw";

class PrefabPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        ObjectPool::ResetStatics();
        world_ = std::make_unique<Engine::World>();
    }
    void TearDown() override {
        world_.reset();
        ObjectPool::ResetStatics();
        Engine::Log::SetQuiet(false);
    }

    // Registers the shipped template of that asset name found under the folder.
    PrefabPtr AddShipped(const std::string& folder, std::string_view name) {
        std::string error;
        PrefabPtr p = PrefabTemplate::Load(kRaw / folder / (std::string(name) + ".prefab"), &error);
        EXPECT_NE(p, nullptr) << error;
        if (p) {
            EXPECT_TRUE(ObjectPool::AddPrefab(p->name(), PrefabTemplate::AsFactory(p)));
        }
        return p;
    }

    std::unique_ptr<Engine::World> world_;
};

} // namespace

TEST_F(PrefabPoolTest, TemplateFactorySpawnsAndReuses) {
    ASSERT_NE(AddShipped("UI/Widget", "Slot_Card"), nullptr);
    GameObject* panel = world_->CreateUIObject("Panel");
    GameObject* a = ObjectPool::Spawn("Slot_Card", &panel->transform());
    GameObject* b = ObjectPool::Spawn("Slot_Card", &panel->transform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Slot_Card(Clone)");
    EXPECT_EQ(panel->transform().GetChild(1), &b->transform());
    ASSERT_NE(a->transform().Find("Frame"), nullptr);
    EXPECT_NE(a->transform().Find("Frame")->gameObject()->GetComponent<Engine::Image>(), nullptr);
    EXPECT_NE(a->transform().Find("Text")->gameObject()->GetComponent<Engine::Text>(), nullptr);

    ObjectPool::Recycle(a);
    EXPECT_FALSE(a->activeSelf());
    GameObject* again = ObjectPool::Spawn("Slot_Card", &panel->transform());
    EXPECT_EQ(again, a) << "the given-back instance is reused";
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(ObjectPool::GetSubPool("Slot_Card")->Count(), 2u);
}

// Every name the start-up asks the pool for has a shipped template that builds there.
TEST_F(PrefabPoolTest, EveryPooledNameHasATemplate) {
    using namespace Ovra::Data;
    struct List {
        const char* folder;
        std::vector<std::string_view> names;
    };
    const List lists[] = {
        {"UI/Widget",
         {DynamicSpawnPathArr::DynamicSpawnArr.begin(), DynamicSpawnPathArr::DynamicSpawnArr.end()}},
        {"Actor/Doll", {DollUIPathArr::DollUIArr.begin(), DollUIPathArr::DollUIArr.end()}},
        {"Actor/LiHui", {LiHuiPathArr::LiHuiArr.begin(), LiHuiPathArr::LiHuiArr.end()}},
        {"Actor/Effect",
         {effect_prefabPathArr::effect_prefabArr.begin(), effect_prefabPathArr::effect_prefabArr.end()}},
        {"Actor", {CharPrefabPathArr::CharPrefabArr.begin(), CharPrefabPathArr::CharPrefabArr.end()}},
    };
    size_t total = 0;
    for (const List& list : lists) {
        for (std::string_view name : list.names) {
            ASSERT_NE(AddShipped(list.folder, name), nullptr) << name;
            GameObject* go = ObjectPool::Spawn(name, nullptr);
            ASSERT_NE(go, nullptr) << name;
            EXPECT_EQ(go->name(), std::string(name) + "(Clone)");
            ++total;
        }
    }
    EXPECT_EQ(total, 113u);
}

// The doll layout the formation screen fills: child 0 the figure, child 1 the plate with an image
// and a text.
TEST_F(PrefabPoolTest, DollsCarryFigureAndInformationPlate) {
    for (std::string_view name : Ovra::Data::DollUIPathArr::DollUIArr) {
        ASSERT_NE(AddShipped("Actor/Doll", name), nullptr);
        GameObject* doll = ObjectPool::Spawn(name, nullptr);
        ASSERT_NE(doll, nullptr);
        ASSERT_EQ(doll->transform().childCount(), 2) << name;
        EXPECT_EQ(doll->transform().GetChild(0)->gameObject()->name(), "Spine");
        Engine::Transform* plate = doll->transform().GetChild(1);
        ASSERT_EQ(plate->childCount(), 2) << name;
        EXPECT_NE(plate->GetChild(0)->gameObject()->GetComponent<Engine::Image>(), nullptr) << name;
        EXPECT_NE(plate->GetChild(1)->gameObject()->GetComponent<Engine::Text>(), nullptr) << name;
    }
}
