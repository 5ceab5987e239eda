#include "core/AssetNames.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/World.h"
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
        // The instances go with the world before the pool forgets its templates.
        world_.reset();
        ObjectPool::ResetStatics();
        Engine::Log::SetQuiet(false);
    }

    // Registers the shipped template of that asset name found under the folder.
    PrefabPtr AddShipped(const std::string& folder, std::string_view name) {
        std::string error;
        PrefabPtr p = PrefabTemplate::Load(kRaw / folder / (std::string(name) + ".prefab"), &error);
        // Reports the load error but does not end the test; null is still returned, so the caller
        // has to check it before spawning.
        EXPECT_NE(p, nullptr) << error;
        if (p) {
            // Registered under the name stored in the template, not the file name. Spawning by
            // asset name works as long as the two agree. A name already taken fails here.
            EXPECT_TRUE(ObjectPool::AddPrefab(p->name(), PrefabTemplate::AsFactory(p)));
        }
        return p;
    }

    std::unique_ptr<Engine::World> world_;
};

} // namespace

TEST_F(PrefabPoolTest, TemplateFactorySpawnsAndReuses) {
    // A pooled template made of engine components only (the slots carry the game's widgets).
    ASSERT_NE(AddShipped("UI/Widget", "ShowDamage"), nullptr);
    GameObject* panel = world_->CreateUIObject("Panel");
    GameObject* a = ObjectPool::Spawn("ShowDamage", &panel->transform());
    GameObject* b = ObjectPool::Spawn("ShowDamage", &panel->transform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "ShowDamage(Clone)");
    EXPECT_EQ(panel->transform().GetChild(1), &b->transform());
    EXPECT_NE(a->GetComponent<Engine::Text>(), nullptr);

    ObjectPool::Recycle(a);
    EXPECT_FALSE(a->activeSelf());
    GameObject* again = ObjectPool::Spawn("ShowDamage", &panel->transform());
    EXPECT_EQ(again, a) << "the given-back instance is reused";
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(ObjectPool::GetSubPool("ShowDamage")->Count(), 2u);
}

// Every pooled name and the dolls' layout are checked with the game's components in
// tests/boot/ShippedFiguresTest.cpp.
