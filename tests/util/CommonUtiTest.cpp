/*
 * Checks the helpers of CommonUti against tables of inputs and expected results, then against
 * small worlds built for the purpose. The text helpers for rarity tags, object names and file
 * names are plain calls whose result is compared row by row. ShowAllObj and SliderAni change
 * engine objects, so their tests first make a World, set a starting state, make the call and read
 * the objects back. The slider tests also have to step the world, because the bar moves over
 * frames and not inside the call.
 */
#include "util/CommonUti.h"

#include "engine/World.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using Zarn::Uti::CommonUti;

TEST(CommonUti, RarityTables) {
    const struct {
        int quality;
        const char* tag;
        const char* frame;
    } cases[] = {
        {1, "<color=#00AD43>", "public_item_bg_1"},
        {2, "<color=#06AEFF>", "public_item_bg_2"},
        {3, "<color=#CC46EB>", "public_item_bg_3"},
        {4, "<color=#FFA500>", "public_item_bg_4"},
        {5, "<color=#D4AF37>", "public_item_bg_5"},
        {6, "<color=#CE0000>", "public_item_bg_6"},
        {7, "<color=#E5E4E2>", "public_item_bg_7"},
        // any other quality
        {0, "<color=#FFFFFF>", "public_item_bg_0"},
        {8, "<color=#FFFFFF>", "public_item_bg_0"},
        {-1, "<color=#FFFFFF>", "public_item_bg_0"},
        {100, "<color=#FFFFFF>", "public_item_bg_0"},
    };
    for (const auto& c : cases) {
        // The expected text is the opening tag, the unchanged name and one closing tag. The
        // quality streamed after the check tells which row failed.
        EXPECT_EQ(CommonUti::GetRareStr("铁剑", c.quality), std::string(c.tag) + "铁剑</color>") << c.quality;
        EXPECT_EQ(CommonUti::GetItemRareBg(c.quality), c.frame) << c.quality;
    }
    // Leaving the quality out has to give the same white tag as the qualities outside 1 to 7.
    EXPECT_EQ(CommonUti::GetRareStr("Sword"), "<color=#FFFFFF>Sword</color>");
}

TEST(CommonUti, NamesFromObjectNames) {
    // The name ends at the first underscore, whatever follows it: a_b_c gives a, not a_b. A name
    // without an underscore comes back whole.
    const struct {
        const char* in;
        const char* out;
    } charaNames[] = {
        {"alice_DollUi", "alice"},
        {"alice_LiHui(Clone)", "alice"},
        {"alice", "alice"},
        {"a_b_c", "a"},
        {"_x", ""},
        {"", ""},
    };
    for (const auto& c : charaNames) {
        EXPECT_EQ(CommonUti::GetCharaName(c.in), c.out) << c.in;
    }
    // The match is case-sensitive, so (clone) stays. In ((Clone)Clone) taking out the inner match
    // leaves a new (Clone), which is not searched again.
    const struct {
        const char* in;
        const char* out;
    } clones[] = {
        {"Slot_Item(Clone)", "Slot_Item"}, {"a(Clone)(Clone)", "a"},      {"(Clone)", ""},
        {"Slot_Item", "Slot_Item"},        {"((Clone)Clone)", "(Clone)"}, // one pass, as a replace
        {"a(clone)", "a(clone)"},
    };
    for (const auto& c : clones) {
        EXPECT_EQ(CommonUti::RemoveCloneSuffix(c.in), c.out) << c.in;
    }
    // Removes _DollUi wherever it stands and lowers the rest. A (Clone) ending is not stripped
    // here, so it survives as (clone); callers that want the bare name have to remove it
    // themselves.
    const struct {
        const char* in;
        const char* out;
    } uiNames[] = {
        {"Alice_DollUi", "alice"},  {"Alice_DollUi(Clone)", "alice(clone)"},
        {"SnowWhite", "snowwhite"}, {"_DollUi_DollUi", ""},
        {"白雪_DollUi", "白雪"},
    };
    for (const auto& c : uiNames) {
        EXPECT_EQ(CommonUti::GetLowerCharaNameByUi(c.in), c.out) << c.in;
    }
}

TEST(CommonUti, GetSelectNameTakesTheFileNameWithoutTheSuffix) {
    // Both slash styles count as separators. The suffix goes each time it occurs, so
    // b.prefab.prefab gives b, and its case has to match, so alice.Prefab keeps its ending.
    const struct {
        const char* location;
        const char* suffix;
        const char* name;
    } cases[] = {
        {"C:\\Art\\Actor\\alice.prefab", ".prefab", "alice"},
        {"/work/assets/AssetRaw/Actor/Effect/fire_hit.prefab", ".prefab", "fire_hit"},
        {"alice.prefab", ".prefab", "alice"},
        {"D:\\x\\b.prefab.prefab", ".prefab", "b"},
        {"D:\\x\\b.prefab", "", "b.prefab"},
        {"D:\\x\\", ".prefab", ""},
        {"D:\\x\\alice.Prefab", ".prefab", "alice.Prefab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonUti::GetSelectName(c.location, c.suffix), c.name) << c.location;
    }
}

TEST(CommonUti, ShowAllObjSwitchesOnEveryObjectThatIsOff) {
    Engine::World world;
    Engine::GameObject* on = world.CreateObject("on");
    Engine::GameObject* off = world.CreateObject("off");
    // Stays out of the list passed to ShowAllObj, so the child can be on by itself and still
    // inactive in the hierarchy.
    Engine::GameObject* parentOff = world.CreateObject("parentOff");
    Engine::GameObject* child = world.CreateObject("child", &parentOff->transform());
    off->SetActive(false);
    child->SetActive(false);
    parentOff->SetActive(false);

    // The null in the middle has to be skipped without ending the walk, since child comes after
    // it.
    CommonUti::ShowAllObj({on, off, nullptr, child});
    EXPECT_TRUE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_TRUE(off->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy()); // its parent was not in the list
    EXPECT_FALSE(parentOff->activeSelf());
}

// The experience bar fills once per level gained and ends at the new level's share, on real time.
TEST(CommonUti, SliderAniFillsOncePerLevelThenTheShare) {
    struct Case {
        int levels;
        float percent;
        float aniTime;
        float start;
        std::vector<float> ends; // the bar at the end of each segment
    };
    const Case cases[] = {
        {0, 0.4f, 0.3f, 0.1f, {0.4f}},
        {1, 0.25f, 0.6f, 0.5f, {1.f, 0.25f}},
        {2, 0.5f, 0.6f, 0.2f, {1.f, 1.f, 0.5f}},
    };
    for (const Case& c : cases) {
        Engine::World world(std::make_unique<Engine::FixedStepClock>(0.01f));
        world.SetTimeScale(0.f); // a paused game: the bar still moves
        Engine::GameObject* go = world.CreateUIObject("Exp");
        auto* slider = go->AddComponent<Engine::Slider>();
        // The first segment starts from the value the slider already has, so this has to be set
        // before SliderAni is called.
        slider->SetValue(c.start);
        CommonUti::SliderAni(*slider, c.levels, c.percent, c.aniTime);
        // The time is shared equally by levels + 1 segments. With 2 levels and 0.6 s each segment
        // gets 0.2 s, which is 20 frames of 0.01 s. Rounding matters because a float quotient just
        // under 20 would be cut to 19.
        const int frames =
            static_cast<int>(std::lround(c.aniTime / static_cast<float>(c.levels + 1) / 0.01f));
        float from = c.start;
        for (size_t i = 0; i < c.ends.size(); ++i) {
            // Half-way through a segment the bar is between its start and its end; a frame before
            // the end it is all but there.
            world.StepFrames(frames / 2);
            EXPECT_GT(slider->value(), from + 0.05f) << c.levels << " segment " << i;
            EXPECT_LT(slider->value(), c.ends[i] - 0.05f) << c.levels << " segment " << i;
            world.StepFrames(frames - frames / 2 - 1);
            // A steady fill would fail here: from 0.2 to 1 in 20 frames it gains 0.04 per frame
            // and would stand at 0.96 one frame early. The bar has to slow down towards the end of
            // a segment.
            EXPECT_NEAR(slider->value(), c.ends[i], 0.01f) << c.levels << " segment " << i;
            world.StepFrames(1);
            from = 0.f; // every later segment starts from an empty bar
        }
        world.StepFrames(30);
        EXPECT_NEAR(slider->value(), c.percent, 1e-4f) << "and stays there";
    }
    // Fewer than no levels: nothing moves.
    Engine::World world;
    auto* slider = world.CreateUIObject("Exp")->AddComponent<Engine::Slider>();
    slider->SetValue(0.3f);
    // With -1 the segment count levels + 1 is zero, so there is no segment time to work out and
    // the bar must keep its 0.3.
    CommonUti::SliderAni(*slider, -1, 0.9f, 0.2f);
    world.StepFrames(30);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
}
