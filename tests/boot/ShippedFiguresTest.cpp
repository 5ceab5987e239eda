// The shipped figures and animated templates: every template builds with the game's components;
// heroes, dolls and portraits share one skeleton per hero whose animations fit the skill events;
// effects play their clip for their life and go back to the pool; the tip ends itself on real
// time; and the cast looks and moves as it should.
#include "BootTestSupport.h"

#include "api/IInventoryData.h"
#include "battle/Character.h"
#include "config/SkillEvents.h"
#include "core/AssetNames.h"
#include "engine/Prefab.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/TriggerArea2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "util/AnimationEvent.h"
#include "util/RecycleObj.h"
#include "util/SkeletalAnimationHandler.h"
#include "util/UtiGeneral.h"

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

using namespace BootTest;
using Engine::GameObject;
using ThirdPart::Utility::ObjectPool;

namespace {

// Starts the game on the shipped package, takes templates from the object pool and checks their
// structure, data and motion. SetUp steps the scene until the pool is filled and keeps the world
// and the parsed skill events for the tests. Figure finds the skeleton component of a spawned
// object, and PoseAt freezes it at a chosen moment, so bones can be measured without running
// frames. Effects and the tip are stepped through the world instead, because their timing is what
// counts. Most loops take their names from the arrays in Ovra::Data, whose order and length are
// therefore part of what is checked.
const fs::path kRaw = fs::path(ZARN_ASSET_DIR) / "AssetRaw";

// A file that cannot be opened gives an empty string and no exception, so the failure shows only
// in what the caller does with the text.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ShippedFiguresTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        StartScene& s = MakeScene(ZARN_ASSET_DIR);
        // The tip test counts these 24 frames in its expected time, so both numbers must change
        // together.
        s.world.StepFrames(24); // started: tables, skill events and pooled templates are in
        // One hero name stands for the filled pool. A fatal failure here keeps the test body from
        // running against an empty one.
        ASSERT_TRUE(ObjectPool::ContainObj("Ailier"));
        world = &s.world;
        events = cfg::ParseSkillEvents(ReadFile(kRaw / "Configs/allSkillData.json"));
    }
    // Returns null both when there is no child named Spine and when that child has no skeleton
    // component.
    static Engine::SkeletonAnimation* Figure(GameObject* obj) {
        Engine::Transform* spine = obj->transform().Find("Spine");
        return spine ? spine->gameObject()->GetComponent<Engine::SkeletonAnimation>() : nullptr;
    }
    // Borrowed from the scene the fixture holds, so it is valid only as long as that scene.
    Engine::World* world = nullptr;
    Zarn::Data::SkillDataMap events;
};

// Poses a figure at a moment of one of its animations, without mixing.
const Engine::SkeletonPose& PoseAt(Engine::SkeletonAnimation& s, std::string_view anim, float t) {
    // Clearing first leaves no earlier animation to mix from, so the pose depends only on the name
    // and time given.
    s.state().ClearTracks();
    Engine::TrackEntry* e = s.state().SetAnimation(0, anim, false);
    // A fatal assertion needs a function that returns nothing, so a missing animation is reported
    // here and the null entry is skipped below.
    EXPECT_NE(e, nullptr) << anim;
    if (e != nullptr) {
        e->SetTrackTime(t);
    }
    s.UpdatePose();
    // This refers to the figure's own pose. Copy the values needed before posing the same figure
    // again, as the callers do.
    return s.Pose();
}

} // namespace

TEST_F(ShippedFiguresTest, EveryShippedTemplateParsesAndInstantiates) {
    int count = 0;
    // Created after SetUp has run, so only messages from building and stepping the templates are
    // counted.
    Engine::LogCapture capture;
    // Templates that panels place come from the same folder, by name.
    std::map<std::string, fs::path, std::less<>> files;
    // All names are gathered before the first parse, since a template may place one that the
    // second walk reaches later. If two files shared a stem, emplace would keep the first.
    for (const auto& entry : fs::recursive_directory_iterator(kRaw)) {
        if (entry.path().extension() == ".prefab") {
            files.emplace(entry.path().stem().string(), entry.path());
        }
    }
    // Gives the parser the text of a placed template by name, or nothing for an unknown name.
    const Engine::TemplateResolver placed = Engine::PrefabTemplate::ResolverFrom(
        [&files](std::string_view name, std::string*) -> std::optional<std::string> {
            auto it = files.find(name);
            return it != files.end() ? std::optional<std::string>(ReadFile(it->second)) : std::nullopt;
        });
    for (const auto& entry : fs::recursive_directory_iterator(kRaw)) {
        if (entry.path().extension() != ".prefab") {
            continue;
        }
        ++count;
        std::string error;
        Engine::PrefabPtr p = Engine::PrefabTemplate::Parse(entry.path().stem().string(),
                                                            ReadFile(entry.path()), &error, placed);
        ASSERT_NE(p, nullptr) << error;
        GameObject* go = p->Instantiate(*world);
        ASSERT_NE(go, nullptr) << entry.path();
        EXPECT_EQ(go->name(), entry.path().stem().string());
    }
    EXPECT_EQ(count, 134)
        << "20 heroes, 20 dolls, 20 portraits, 23 effects, 30 pooled pieces, 21 panels (the claw "
           "machine's among them)";
    // Two frames let the new objects run, so errors raised while updating are caught as well as
    // those from building.
    world->StepFrames(2);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "skeleton"), 0) << "every figure found its data";
}

// Every name the start-up asks the pool for has a shipped template that builds there.
TEST_F(ShippedFiguresTest, EveryPooledNameHasATemplate) {
    using namespace Ovra::Data;
    std::vector<std::string_view> names;
    names.insert(names.end(), DynamicSpawnPathArr::DynamicSpawnArr.begin(),
                 DynamicSpawnPathArr::DynamicSpawnArr.end());
    names.insert(names.end(), DollUIPathArr::DollUIArr.begin(), DollUIPathArr::DollUIArr.end());
    names.insert(names.end(), LiHuiPathArr::LiHuiArr.begin(), LiHuiPathArr::LiHuiArr.end());
    names.insert(names.end(), effect_prefabPathArr::effect_prefabArr.begin(),
                 effect_prefabPathArr::effect_prefabArr.end());
    names.insert(names.end(), CharPrefabPathArr::CharPrefabArr.begin(),
                 CharPrefabPathArr::CharPrefabArr.end());
    for (std::string_view name : names) {
        GameObject* go = ObjectPool::Spawn(name, nullptr);
        ASSERT_NE(go, nullptr) << name;
        // The suffix marks a pooled copy; an object made straight from its template, as in the
        // test above, keeps the plain name.
        EXPECT_EQ(go->name(), std::string(name) + "(Clone)");
    }
    // This equals the 134 shipped templates less the 21 panels: 30 pooled pieces, 20 dolls, 20
    // portraits, 23 effects and 20 heroes.
    EXPECT_EQ(names.size(), 113u);
}

TEST_F(ShippedFiguresTest, HeroesCarryTheirFigureEffectRootAndCombatantValues) {
    const auto& inventory = Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IInventoryData>();
    // Sets of distance and speed pairs: heroes with equal values in the same group collapse into
    // one entry, so the sizes count distinct pairs.
    std::set<std::pair<float, float>> melee, ranged;
    for (size_t i = 0; i < Ovra::Data::CharPrefabPathArr::CharPrefabArr.size(); ++i) {
        const std::string hero(Ovra::Data::CharPrefabPathArr::CharPrefabArr[i]);
        SCOPED_TRACE(hero);
        GameObject* actor = ObjectPool::Spawn(hero, nullptr);
        ASSERT_NE(actor, nullptr);
        auto* character = actor->GetComponent<Zarn::Game::Character>();
        ASSERT_NE(character, nullptr);
        // The array position fixes the id: entry 0 must be 1001 and entry 19 must be 1020.
        // Reordering the array breaks this and the card lookup below.
        EXPECT_EQ(character->characterId, 1001 + static_cast<int>(i));
        ASSERT_TRUE(character->charAni);
        Engine::SkeletonAnimation* figure = Figure(actor);
        ASSERT_NE(figure, nullptr);
        // The handler must drive the very component found under Spine, not another one with the
        // same data.
        EXPECT_EQ(character->charAni->skeletonAni(), figure);
        EXPECT_EQ(figure->skeletonDataName(), hero + "_Skeleton");
        ASSERT_NE(figure->skeletonData(), nullptr);
        EXPECT_EQ(character->charAni->GetCurrentAniName(), "idle");
        ASSERT_TRUE(character->effRoot);
        EXPECT_EQ(character->effRoot->transform().parent(), &actor->transform());
        // The card with the character's id gives the occupation; 1 and 4 are counted as melee and
        // all others as ranged.
        const int occup = inventory.GetCardById(1001 + static_cast<int>(i))->Occup();
        (occup == 1 || occup == 4 ? melee : ranged).insert({character->safeDistance, character->moveSpeed});
        EXPECT_GT(character->safeDistance, 0.f);
        EXPECT_GT(character->roundIntervalTime, 0.f);
    }
    ASSERT_FALSE(melee.empty());
    ASSERT_FALSE(ranged.empty());
    // Ranged fighters keep a wider spacing than melee fighters reach.
    const auto mean = [](const std::set<std::pair<float, float>>& v) {
        float sum = 0.f;
        for (const auto& [reach, speed] : v) {
            sum += reach;
        }
        return sum / static_cast<float>(v.size());
    };
    EXPECT_GT(mean(ranged), mean(melee) + 0.2f);
    // At least 11 distinct pairs are needed among 20 heroes; a pair found in both groups counts
    // twice.
    EXPECT_GT(melee.size() + ranged.size(), 10u) << "values differ from hero to hero";
}

TEST_F(ShippedFiguresTest, AnimationsCoverTheSkillEventsAndStrikesLandOnThem) {
    const char* required[] = {"start", "idle", "run", "attack1", "skill1", "hit1", "die"};
    for (std::string_view heroName : Ovra::Data::CharPrefabPathArr::CharPrefabArr) {
        const std::string hero(heroName);
        SCOPED_TRACE(hero);
        // The library is asked directly, so this test needs no spawned hero.
        Engine::SkeletonDataPtr data = Engine::SkeletonDataLibrary::Get(hero + "_Skeleton");
        ASSERT_NE(data, nullptr);
        for (const char* name : required) {
            EXPECT_NE(data->FindAnimation(name), nullptr) << name;
        }
        EXPECT_EQ(data->Animations().front().name, "start");
        const auto doc = events.find(hero);
        ASSERT_NE(doc, events.end());
        for (const auto& [anim, list] : doc->second.AniEvtArr) {
            const Engine::AnimationData* a = data->FindAnimation(anim);
            ASSERT_NE(a, nullptr) << "allSkillData names " << anim;
            // Fatal on purpose: the loop below indexes the strikes by the length of the effect
            // list, so a shorter strike list would be read past its end.
            ASSERT_EQ(a->events.size(), list.size()) << anim << ": one strike per effect event";
            for (size_t k = 0; k < list.size(); ++k) {
                // Time stamps count ten-thousandths of a second, so 5000 becomes 0.5. The strike
                // may differ by 0.001 seconds, which is ten units.
                const float t = static_cast<float>(list[k].timeStamp) * 0.0001f;
                EXPECT_LT(t, a->duration) << anim;
                // Entries are compared by position, so strikes and effect events must also be in
                // the same order.
                EXPECT_NEAR(a->events[k].time, t, 1e-3f)
                    << anim << ": the strike lands when the effect spawns";
                EXPECT_EQ(a->events[k].name, "hit");
            }
        }
        // Optional parts come in the combinations the battle plays.
        if (data->FindAnimation("skill2_xuli") || data->FindAnimation("skill2_2")) {
            // Either extra part needs skill2 itself, while skill2 alone is allowed.
            EXPECT_NE(data->FindAnimation("skill2"), nullptr);
        }
    }
}

TEST_F(ShippedFiguresTest, DollsAndPortraitsShareTheHerosSkeleton) {
    for (std::string_view heroName : Ovra::Data::CharPrefabPathArr::CharPrefabArr) {
        const std::string hero(heroName);
        SCOPED_TRACE(hero);
        GameObject* doll = ObjectPool::Spawn(hero + "_DollUi", nullptr);
        ASSERT_NE(doll, nullptr);
        // The layout the formation screen fills: child 0 the figure, child 1 the plate.
        ASSERT_EQ(doll->transform().childCount(), 2);
        EXPECT_EQ(doll->transform().GetChild(0)->gameObject()->name(), "Spine");
        Engine::Transform* plate = doll->transform().GetChild(1);
        ASSERT_EQ(plate->childCount(), 2);
        EXPECT_NE(plate->GetChild(0)->gameObject()->GetComponent<Engine::Image>(), nullptr);
        EXPECT_NE(plate->GetChild(1)->gameObject()->GetComponent<Engine::Text>(), nullptr);
        EXPECT_EQ(doll->tag(), "Doll") << "the claw tells dolls by their tag";
        EXPECT_NE(doll->GetComponent<Engine::TriggerArea2D>(), nullptr) << "the claw feels the doll";
        Engine::SkeletonAnimation* dollFigure = Figure(doll);
        ASSERT_NE(dollFigure, nullptr);
        EXPECT_EQ(dollFigure->skeletonDataName(), hero + "_Skeleton");

        GameObject* portrait = ObjectPool::Spawn(hero + "_LiHui", nullptr);
        ASSERT_NE(portrait, nullptr);
        Engine::SkeletonAnimation* portraitFigure = Figure(portrait);
        ASSERT_NE(portraitFigure, nullptr);
        // Compares the pointers, so two equal but separately parsed skeletons would fail.
        EXPECT_EQ(portraitFigure->skeletonData(), dollFigure->skeletonData())
            << "one parsed skeleton, shared";
        EXPECT_TRUE(portraitFigure->unscaledTime()) << "portraits move on paused screens";
        // Both fit their frames: the figure's height in canvas units.
        for (auto [figure, height] : {std::pair{dollFigure, 260.f}, std::pair{portraitFigure, 900.f}}) {
            // No frame has run since the spawn, so the pose is worked out here before its bones
            // are read.
            figure->UpdatePose();
            float top = -1e9f, bottom = 1e9f;
            // Measures bone origins, not the shapes drawn on them, so the result is the spread of
            // the joints.
            for (const auto& b : figure->Pose().bones) {
                top = std::max(top, b.world.ty);
                bottom = std::min(bottom, b.world.ty);
            }
            // With the lower bound below, a doll must span between 104 and 260 units and a
            // portrait between 360 and 900.
            EXPECT_LT(top - bottom, height);
            EXPECT_GT(top - bottom, height * 0.4f);
        }
    }
}

TEST_F(ShippedFiguresTest, EffectsPlayTheirClipForTheirLifeAndGoBack) {
    world->SetTimeScale(1.f);
    // 1/64 is exact in binary, so adding frames brings no rounding error and the exact frame count
    // below can be predicted.
    world->SetFrameClock(std::make_unique<Engine::FixedStepClock>(1.f / 64.f));
    for (std::string_view name : Ovra::Data::effect_prefabPathArr::effect_prefabArr) {
        SCOPED_TRACE(std::string(name));
        // The second round shows that reuse restarts the effect: the first ends faded, yet the
        // peak must again pass 0.9.
        for (int round = 0; round < 2; ++round) { // a new instance, then the same one reused
            GameObject* fx = ObjectPool::Spawn(name, nullptr);
            ASSERT_NE(fx, nullptr);
            auto* animator = fx->GetComponent<Engine::Animator>();
            auto* recycle = fx->GetComponent<ThirdPart::Utility::RecycleObj>();
            ASSERT_NE(animator, nullptr);
            ASSERT_NE(recycle, nullptr);
            const float life = Zarn::Uti::UtiGeneral::GetCurrentAniLength(*animator);
            EXPECT_GT(life, 0.2f);
            // The wait is the clip length after Keep4DecimalPlace, so the frame count below is
            // worked out from recycleWait and not from life.
            EXPECT_FLOAT_EQ(recycle->recycleWait, Zarn::Uti::UtiGeneral::Keep4DecimalPlace(life));
            Engine::SkeletonAnimation* shape = Figure(fx);
            ASSERT_NE(shape, nullptr);
            ASSERT_NE(shape->skeletonData(), nullptr);
            EXPECT_FALSE(shape->skeletonData()->DrawOrder().empty());
            float peak = 0.f;
            int frames = 0;
            // Going back to the pool switches the object off, which ends the loop. The limit of
            // 200 frames, 3.125 seconds at this clock, stops an effect that never goes back.
            while (fx->activeSelf() && frames < 200) {
                world->Step();
                ++frames;
                // Asked again after the step, because that step may have recycled the effect and
                // its colour would no longer be on show.
                if (fx->activeSelf()) {
                    peak = std::max(peak, shape->color().a);
                }
            }
            EXPECT_GT(peak, 0.9f) << "it shows";
            EXPECT_LT(shape->color().a, 0.2f) << "and has faded by the end";
            // The life must be passed, not just reached. A wait of 0.5 is 32 frames, so the effect
            // goes back on frame 33; a wait of 0.51 is 32.64 frames and also gives 33.
            EXPECT_EQ(frames, static_cast<int>(std::floor(recycle->recycleWait * 64.f)) + 1)
                << "back on the first frame past its life";
        }
    }
}

TEST_F(ShippedFiguresTest, TipRisesFadesAndEndsItselfOnRealTime) {
    GameObject* tip = ObjectPool::Spawn("Tip_Bg", nullptr);
    ASSERT_NE(tip, nullptr);
    // Child 0 the framed version with its text; child 1 the bare text.
    ASSERT_EQ(tip->transform().childCount(), 2);
    Engine::Transform* framed = tip->transform().GetChild(0);
    ASSERT_EQ(framed->childCount(), 1);
    EXPECT_NE(framed->GetChild(0)->gameObject()->GetComponent<Engine::Text>(), nullptr);
    EXPECT_NE(tip->transform().GetChild(1)->gameObject()->GetComponent<Engine::Text>(), nullptr);
    auto* relay = tip->GetComponent<ThirdPart::Utility::AnimationEvent>();
    auto* group = tip->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(relay, nullptr);
    ASSERT_NE(group, nullptr);
    int ended = 0;
    // The tip only reports its end, and this handler returns it to the pool. The count also stops
    // the loop below.
    relay->Handle.Register([&] {
        ++ended;
        ObjectPool::Recycle(tip);
    });
    // With scaled time standing still, any movement or fading must come from the unscaled clock.
    world->SetTimeScale(0.f); // tips run while the game is paused
    float maxAlpha = 0.f, maxY = 0.f;
    for (int i = 0; i < 200 && ended == 0; ++i) {
        world->Step();
        maxAlpha = std::max(maxAlpha, group->alpha());
        maxY = std::max(maxY, tip->transform().localPosition().y);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(tip->activeSelf());
    EXPECT_FLOAT_EQ(maxAlpha, 1.f);
    EXPECT_GT(maxY, 50.f) << "it rises";
    // The 24 frames of SetUp take 0.384 seconds and the clip 1.6, so about 1.984 is expected. The
    // margin of 0.05 is roughly three frames.
    EXPECT_NEAR(world->realtime(), 24 * 0.016 + 1.6, 0.05) << "it lives as long as its clip";
}

TEST_F(ShippedFiguresTest, HeroesLookDifferentAndTheirAnimationsReadAsWhatTheyAre) {
    std::set<std::string> looks;
    float shortest = 1e9f, tallest = 0.f;
    for (std::string_view heroName : Ovra::Data::CharPrefabPathArr::CharPrefabArr) {
        const std::string hero(heroName);
        SCOPED_TRACE(hero);
        GameObject* actor = ObjectPool::Spawn(hero, nullptr);
        Engine::SkeletonAnimation& s = *Figure(actor);
        const Engine::SkeletonData& data = *s.skeletonData();
        // Colours, sizes and kinds of the shapes make the look.
        std::ostringstream look;
        // The signature lists each bone's shape type and colour in bone order; type 2 in pure red
        // adds "2:255,0,0;". Rounding to whole steps of 255 keeps tiny float differences from
        // counting as another look.
        for (const auto& b : data.Bones()) {
            const auto& sh = b.shape;
            look << static_cast<int>(sh.type) << ":" << std::lround(sh.color.r * 255) << ","
                 << std::lround(sh.color.g * 255) << "," << std::lround(sh.color.b * 255) << ";";
        }
        looks.insert(look.str());
        const int head = data.FindBone("head");
        const int torso = data.FindBone("torso");
        const int handF = data.FindBone("hand_f");
        // A missing bone gives a negative index, which the casts below would turn into a huge one,
        // so all three are checked first.
        ASSERT_GE(head, 0);
        ASSERT_GE(torso, 0);
        ASSERT_GE(handF, 0);
        // The height is copied out as a number because the next PoseAt changes the same figure.
        const float standing = PoseAt(s, "idle", 0.f).bones[static_cast<size_t>(head)].world.ty;
        shortest = std::min(shortest, standing);
        tallest = std::max(tallest, standing);

        // Die: the figure ends lying on the ground.
        const float lying =
            PoseAt(s, "die", data.FindAnimation("die")->duration).bones[static_cast<size_t>(head)].world.ty;
        // The head must end below 35 percent of its idle height: one standing at 2.0 has to finish
        // under 0.7.
        EXPECT_LT(lying, standing * 0.35f) << "falls";

        // Hit: a recoil (the torso leans back) with a red flash.
        const float hitMid = data.FindAnimation("hit1")->duration * 0.25f;
        // Called only to set the pose; the checks read the local pose, where the torso's rotation
        // does not include its parents' movement.
        PoseAt(s, "hit1", hitMid);
        const Engine::BoneLocal recoil = s.LocalPose()[static_cast<size_t>(torso)];
        // Measured against the torso's rest rotation, so a hero who leans by design does not pass
        // without a recoil.
        EXPECT_GT(recoil.rotation, data.Bones()[static_cast<size_t>(torso)].rotation + 10.f);
        // The flash shows as green falling while red stays high; a general darkening would fail
        // the red check.
        EXPECT_LT(recoil.tint.g, 0.6f);
        EXPECT_GT(recoil.tint.r, 0.9f);

        // Attack: the weapon hand travels between the start and the strike, and comes back.
        const Engine::AnimationData& atk = *data.FindAnimation("attack1");
        // Fatal because the strike time is read from the first event just below.
        ASSERT_EQ(atk.events.size(), 1u);
        // Returns the hand position by value, since each call poses the same figure again and
        // would change a reference.
        const auto at = [&](float t) {
            const auto& w = PoseAt(s, "attack1", t).bones[static_cast<size_t>(handF)].world;
            return Engine::Vec2{w.tx, w.ty};
        };
        // The middle sample lies at 62 percent of the way to the strike: for a strike at 0.5
        // seconds it is taken at 0.31.
        const Engine::Vec2 rest = at(0.f), wind = at(atk.events[0].time * 0.62f), end = at(atk.duration);
        EXPECT_GT(Engine::Vec2::Distance(rest, wind), 0.05f) << "winds up";
        EXPECT_LT(Engine::Vec2::Distance(rest, end), 1e-3f) << "ends where it began";
    }
    // Equal signatures collapse in the set, so 20 entries mean that every hero has its own.
    EXPECT_EQ(looks.size(), 20u) << "no two heroes share a look";
    EXPECT_GT(tallest / shortest, 1.5f) << "giants and small folk";
}
