#include "BootTestSupport.h"

#include "boot/ResourcesSys.h"
#include "engine/ui/Image.h"

using namespace BootTest;
using Engine::LogCapture;
using Engine::LogLevel;
using Zarn::Manager::ResourcesSys;

// A small package of its own, initialised and selected like the boot object does it.
class ResourcesSysTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        WriteText(dir.path() / "AssetRaw/Configs/item_tbitem.json", R"([{"id":1}])");
        WriteText(dir.path() / "AssetRaw/Configs/other.json", R"([])");
        WriteText(dir.path() / "AssetRaw/UI/icon_gold.png", std::string("\x89PNG\r\n\x1a\n", 8));
        WriteText(dir.path() / "AssetRaw/Actor/Hero_01.prefab",
                  R"({"name":"Hero_01","children":[{"name":"Body"}]})");
        WriteText(dir.path() / "AssetRaw/UI/Sign.prefab",
                  R"({"rectTransform":{},"children":[{"name":"Label"}]})");
        WriteText(dir.path() / "AssetRaw/Scene/Arena.scene",
                  R"({"children":[{"name":"Stage"},{"prefab":"Sign","name":"Board"}]})");
        WriteText(dir.path() / "AssetRaw/Scene/Broken.scene", R"({"children":[{"prefab":"Nowhere"}]})");
        Engine::AssetPackage& p = Engine::AssetSystem::CreatePackage("DefaultPackage");
        p.AttachTo(world);
        auto op = p.InitializeEditorSimulate({dir.path()});
        world.Step();
        ASSERT_TRUE(op.Succeeded()) << op.Error();
        res = &Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IResourceSys>();
        res->InitResPkg();
        sys = dynamic_cast<ResourcesSys*>(res);
        ASSERT_NE(sys, nullptr);
    }

    // Declared before the world, so the folder is destroyed after it.
    TempDir dir;
    Engine::World world{std::make_unique<Engine::FixedStepClock>(0.016f)};
    Zarn::Manager::IResourceSys* res = nullptr;
    ResourcesSys* sys = nullptr;
};

TEST_F(ResourcesSysTest, SecondCompletionOfTheSameTextAssetWarnsAndKeepsTheFirst) {
    LogCapture log;
    auto first = res->LoadTextAssetAsync("item_tbitem");
    auto second = res->LoadTextAssetAsync("item_tbitem"); // not stored yet: a second load starts
    ASSERT_TRUE(first.IsValid());
    ASSERT_TRUE(second.IsValid());
    world.Step();
    ASSERT_TRUE(first.IsDone() && second.IsDone());
    // Both loads finish in the same step. The first one stores its asset; the second finds the
    // name taken and warns, yet its own handle still completes.
    EXPECT_EQ(log.Count(LogLevel::Warning, "item_tbitem 重复加载！"), 1);
    EXPECT_EQ(ResourcesSys::GetLoadedTextAsset("item_tbitem"), first.GetAsset());
}

TEST_F(ResourcesSysTest, StoredTextAssetGivesNoHandle) {
    res->LoadTextAssetAsync("item_tbitem");
    world.Step();
    // An invalid handle here means there is nothing to wait for, not that the load failed; the
    // text is fetched with GetLoadedTextAsset.
    EXPECT_FALSE(res->LoadTextAssetAsync("item_tbitem").IsValid());
    EXPECT_EQ(ResourcesSys::GetLoadedTextAsset("item_tbitem")->Text(), R"([{"id":1}])");
}

TEST_F(ResourcesSysTest, MissingTextAssetWarnsOnLookupAndUnloadDropsTheMap) {
    LogCapture log;
    EXPECT_EQ(ResourcesSys::GetLoadedTextAsset("nothing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "加载 nothing 失败！"), 1);

    res->LoadTextAssetAsync("other");
    world.Step();
    ASSERT_NE(ResourcesSys::GetLoadedTextAsset("other"), nullptr);
    res->UnloadAllTextAsset();
    // Unloading empties the store, so the same lookup now gives null and warns as for a name never
    // loaded.
    EXPECT_EQ(ResourcesSys::GetLoadedTextAsset("other"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "加载 other 失败！"), 1);
    // The next load makes a new map.
    EXPECT_TRUE(res->LoadTextAssetAsync("other").IsValid());
    world.Step();
    EXPECT_NE(ResourcesSys::GetLoadedTextAsset("other"), nullptr);
}

TEST_F(ResourcesSysTest, LoadTextAssetSyncStoresOnlyWhenCaching) {
    // With false the asset is handed back but not stored, so the lookup below finds nothing. The
    // default argument stores it, and no world step is needed.
    EXPECT_NE(sys->LoadTextAsset("other", false), nullptr);
    Engine::LogCapture log;
    EXPECT_EQ(ResourcesSys::GetLoadedTextAsset("other"), nullptr);
    EXPECT_NE(sys->LoadTextAsset("other"), nullptr);
    EXPECT_NE(ResourcesSys::GetLoadedTextAsset("other"), nullptr);
}

TEST_F(ResourcesSysTest, TemplateInThePoolIsReturnedWithoutLoading) {
    auto handle = res->AddObjectPoolPrefabs("Hero_01");
    world.Step();
    ASSERT_TRUE(handle.IsDone());
    ASSERT_TRUE(ThirdPart::Utility::ObjectPool::ContainObj("Hero_01"));
    // With the file gone, only the pool's template can answer.
    fs::remove(dir.path() / "AssetRaw/Actor/Hero_01.prefab");
    LogCapture log;
    Engine::PrefabPtr prefab = res->LoadPrefabSync("Hero_01", true);
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->name(), "Hero_01");
    // The empty log shows that the deleted file caused no complaint, and the single pool entry
    // below that the template was not added twice.
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(ThirdPart::Utility::ObjectPool::Prefabs().size(), 1u);
}

TEST_F(ResourcesSysTest, ReusableSyncLoadJoinsThePoolAPlainOneDoesNot) {
    Engine::PrefabPtr plain = res->LoadPrefabSync("Hero_01");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(ThirdPart::Utility::ObjectPool::ContainObj("Hero_01"));
    Engine::PrefabPtr pooled = res->LoadPrefabSync("Hero_01", true);
    ASSERT_NE(pooled, nullptr);
    EXPECT_TRUE(ThirdPart::Utility::ObjectPool::ContainObj("Hero_01"));
    EXPECT_EQ(res->LoadPrefabSync("Hero_01", true), pooled);
    Engine::GameObject* go = ThirdPart::Utility::ObjectPool::Spawn("Hero_01", nullptr);
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->transform().Find("Body"), nullptr);
}

TEST_F(ResourcesSysTest, OverlappingSpriteLoadsFillBothImagesAndCacheTheFirst) {
    Engine::GameObject* a = world.CreateUIObject("A");
    Engine::GameObject* b = world.CreateUIObject("B");
    auto* imgA = a->AddComponent<Engine::Image>();
    auto* imgB = b->AddComponent<Engine::Image>();
    res->SetImageAsync(imgA, "icon_gold");
    res->SetImageAsync(imgB, "icon_gold");
    // Nothing is cached until the step, so the second request cannot be served from the first
    // one's result.
    EXPECT_EQ(imgA->sprite(), "");
    EXPECT_EQ(sys->CachedSprite("icon_gold"), nullptr);
    world.Step();
    EXPECT_EQ(imgA->sprite(), "icon_gold");
    EXPECT_EQ(imgB->sprite(), "icon_gold");
    Engine::AssetPtr cached = sys->CachedSprite("icon_gold");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->kind, Engine::AssetKind::Sprite);
    // Cached now: a third image gets it at once, and the cache keeps its first asset.
    auto* imgC = world.CreateUIObject("C")->AddComponent<Engine::Image>();
    // No step follows: a cached name fills the image inside the call.
    res->SetImageAsync(imgC, "icon_gold");
    EXPECT_EQ(imgC->sprite(), "icon_gold");
    EXPECT_EQ(sys->CachedSprite("icon_gold"), cached);
}

// A sprite the package lacks is drawn as placeholder art by its name: once a load has found it
// missing, the next image of that name gets the name at once instead of loading (and allocating)
// again every time a slot shows it.
TEST_F(ResourcesSysTest, ASpriteThePackageLacksIsLoadedOnce) {
    auto* imgA = world.CreateUIObject("A")->AddComponent<Engine::Image>();
    res->SetImageAsync(imgA, "no_such_sprite");
    EXPECT_EQ(imgA->sprite(), "");
    world.Step();
    EXPECT_EQ(imgA->sprite(), "no_such_sprite");
    EXPECT_EQ(sys->CachedSprite("no_such_sprite"), nullptr);
    auto* imgB = world.CreateUIObject("B")->AddComponent<Engine::Image>();
    res->SetImageAsync(imgB, "no_such_sprite");
    EXPECT_EQ(imgB->sprite(), "no_such_sprite") << "set at once, no second load";
}

TEST_F(ResourcesSysTest, LoadReplacesTheSceneOnceTheNamedSceneHasLoaded) {
    Zarn::Uti::MyLog::SetEnabled(true); // the end line goes to the game's own log
    world.CreateObject("Old")->AddComponent<Engine::Component>();
    LogCapture log;
    const Engine::AssetHandle handle = ResourcesSys::Load("Arena");
    ASSERT_TRUE(handle.IsValid());
    EXPECT_NE(world.Find("Old"), nullptr) << "the scene changes once the load completes";
    world.StepFrames(2);
    EXPECT_EQ(world.Find("Old"), nullptr);
    ASSERT_NE(world.Find("Stage"), nullptr);
    EXPECT_NE(world.Find("Board/Label"), nullptr) << "with the templates the scene places";
    EXPECT_EQ(log.Count("Scene name is Arena"), 1);

    // A name that is no scene, a scene that does not build, a name the package lacks: the scene
    // stays as it is.
    ResourcesSys::Load("Hero_01");
    ResourcesSys::Load("Broken");
    ResourcesSys::Load("Nowhere");
    world.StepFrames(2);
    EXPECT_NE(world.Find("Stage"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Hero_01 is not a scene"), 1);
    // The path in the message points into the scene file: entry 0 of children, its prefab field,
    // which names a template the package does not have.
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Broken.scene: /children/0/prefab: cannot place the template \"Nowhere\""),
        1);
    // The prefix matches the end line of whichever scene, so a count still at 1 means none of the
    // three failed loads wrote one.
    EXPECT_EQ(log.Count("Scene name is"), 1);
}
