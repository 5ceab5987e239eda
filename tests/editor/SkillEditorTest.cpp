// The skill-event editor without its window, on a copy of the shipped package: times, choosing a
// hero, editing, undo, the question before edits would be lost, the preview, the live checks, and
// scripts.
#include "editor/SkillEditor.h"
#include "editor/EditorScript.h"

#include "api/SkillData.h"
#include "config/ConfigError.h"
#include "engine/Log.h"
#include "engine/assets/AssetManifest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

namespace {

namespace fs = std::filesystem;
using Zarn::Editor::EventField;
using Zarn::Editor::PromptAnswer;
using Zarn::Editor::SkillEditor;

TEST(EditorTimes, SecondsBecomeStampsTruncatedTowardZero) {
    struct Case {
        const char* text;
        int stamp;
    };
    for (const Case& c : {Case{"0.25", 2500}, Case{"0.00009", 0}, Case{"0.0000001", 0}, Case{"0.0001", 1},
                          Case{"0", 0}, Case{" 1.5 ", 15000}, Case{"0.29", 2900}, Case{"0.3600", 3600},
                          Case{"0.99999", 9999}, Case{"+2", 20000}, Case{"-0", 0}}) {
        EXPECT_EQ(Zarn::Editor::TimeStampFromText(c.text), c.stamp) << c.text;
    }
    for (const char* bad : {"", "abc", "0.25s", "-0.5", "1e6", "nan", "inf", "1e39"}) {
        std::string why;
        EXPECT_FALSE(Zarn::Editor::TimeStampFromText(bad, &why).has_value()) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
    EXPECT_EQ(Zarn::Editor::TimeText(2500), "0.25");
    EXPECT_EQ(Zarn::Editor::TimeText(0), "0");
    EXPECT_EQ(Zarn::Editor::TimeText(3600), "0.36");
    EXPECT_EQ(Zarn::Editor::TimeText(1), "0.0001");
    EXPECT_EQ(Zarn::Editor::TimeText(123456), "12.3456");
    EXPECT_EQ(Zarn::Editor::TimeText(-5000), "-0.5");
    EXPECT_EQ(Zarn::Editor::ClockText(0.36f), "0.3600");
}

class SkillEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        fs::copy(ZARN_ASSET_DIR, package_.path(), fs::copy_options::recursive);
        document_ = package_ / "AssetRaw/Configs/allSkillData.json";
        original_ = TestSupport::ReadBytes(document_);
        editor_ = std::make_unique<SkillEditor>(package_.path());
    }
    void TearDown() override { Engine::Log::SetQuiet(false); }

    void Load(const std::string& hero) {
        const auto entry = editor_->HeroNamed(hero);
        ASSERT_TRUE(entry.has_value()) << hero;
        ASSERT_TRUE(editor_->ChooseHero(entry->path)) << hero;
    }
    std::size_t EventCount() const { return editor_->Events() ? editor_->Events()->size() : 0; }

    TestSupport::TempDir package_{"zarn-editor"};
    fs::path document_;
    std::string original_;
    std::unique_ptr<SkillEditor> editor_;
};

TEST_F(SkillEditorTest, TheChooserOffersOnlyThePackagesTemplates) {
    const auto heroes = editor_->Heroes();
    ASSERT_GE(heroes.size(), 20u);
    const auto ailier = editor_->HeroNamed("Ailier");
    ASSERT_TRUE(ailier.has_value());
    EXPECT_EQ(fs::path(ailier->path), package_ / "AssetRaw/Actor/Ailier.prefab"); // a full path
    EXPECT_EQ(editor_->Heroes("AILI").size(), 2u);                                // Ailier, Ailisi
    EXPECT_TRUE(editor_->EffectNamed("effect_ailier_atk_pre").has_value());
    EXPECT_FALSE(editor_->HeroNamed("effect_ailier_atk_pre").has_value()); // effects are not heroes
    EXPECT_FALSE(editor_->ChooseHero((package_ / "AssetRaw/Actor/Nobody.prefab").string()));
    EXPECT_EQ(editor_->WarningCount(), 1);
    EXPECT_FALSE(editor_->HasHero());
}

TEST_F(SkillEditorTest, ChoosingAHeroPlaysItsFirstAnimationAndShowsItsEvents) {
    Load("Ailier");
    EXPECT_EQ(editor_->HeroName(), "Ailier");
    EXPECT_EQ(editor_->AnimationNames().front(), "start");
    EXPECT_EQ(editor_->Animation(), "start");
    EXPECT_EQ(editor_->Events(), nullptr);
    ASSERT_TRUE(editor_->ChooseAnimation("attack1"));
    ASSERT_EQ(EventCount(), 1u);
    EXPECT_EQ(editor_->Events()->at(0).timeStamp, 3600);
    EXPECT_FALSE(editor_->Dirty());
    EXPECT_FALSE(editor_->ChooseAnimation("fly"));
    EXPECT_EQ(editor_->Animation(), "attack1");
}

TEST_F(SkillEditorTest, AddingWithoutAHeroWarnsWithItsNumberAndChangesNothing) {
    EXPECT_FALSE(editor_->AddEvent());
    EXPECT_FALSE(editor_->AddEvent());
    ASSERT_EQ(editor_->Log().size(), 2u);
    EXPECT_EQ(editor_->Log()[0], " >>0:请先选择需要添加事件的角色和动画！！！");
    EXPECT_EQ(editor_->Log()[1], " >>1:请先选择需要添加事件的角色和动画！！！");
    EXPECT_FALSE(editor_->Dirty());
}

TEST_F(SkillEditorTest, AnEventGoesAtThePlayPositionAndFreezesTheFigure) {
    Load("Ailier");
    ASSERT_TRUE(editor_->ChooseAnimation("hit1")); // 0.4 s, no events
    editor_->Advance(0.25f);
    EXPECT_TRUE(editor_->Playing());
    ASSERT_TRUE(editor_->AddEvent());
    EXPECT_FALSE(editor_->Playing());
    ASSERT_EQ(EventCount(), 1u);
    const auto& e = editor_->Events()->at(0);
    EXPECT_EQ(e.timeStamp, 2500);
    EXPECT_EQ(e.evtType, "Effect");
    EXPECT_EQ(e.scaleX, 1.f);
    editor_->Advance(0.1f); // frozen: the position stays
    EXPECT_FLOAT_EQ(editor_->PlayTime(), 0.25f);
    EXPECT_TRUE(editor_->Dirty());

    ASSERT_TRUE(editor_->SetField(0, EventField::Time, "0.00005"));
    EXPECT_EQ(editor_->Events()->at(0).timeStamp, 0);
    EXPECT_EQ(Zarn::Editor::TimeText(editor_->Events()->at(0).timeStamp), "0");
    ASSERT_TRUE(editor_->SetField(0, EventField::Time, "0.25"));
    EXPECT_EQ(Zarn::Editor::TimeText(editor_->Events()->at(0).timeStamp), "0.25");
}

TEST_F(SkillEditorTest, BadInputIsRefusedWithAReasonAndNothingChanges) {
    Load("Ailier");
    ASSERT_TRUE(editor_->ChooseAnimation("attack1"));
    const auto before = editor_->Document();
    struct Case {
        EventField field;
        const char* text;
    };
    for (const Case& c : {Case{EventField::Time, "soon"}, Case{EventField::Time, "-1"},
                          Case{EventField::Time, "300000"}, Case{EventField::X, "left"},
                          Case{EventField::ScaleY, "1e40"}, Case{EventField::Effect, "effect_nothing"}}) {
        const int warnings = editor_->WarningCount();
        EXPECT_FALSE(editor_->SetField(0, c.field, c.text)) << c.text;
        EXPECT_EQ(editor_->WarningCount(), warnings + 1) << c.text;
    }
    EXPECT_FALSE(editor_->SetField(7, EventField::X, "1"));
    EXPECT_EQ(editor_->Document(), before);
    EXPECT_FALSE(editor_->Dirty());
    EXPECT_FALSE(editor_->CanUndo());
}

TEST_F(SkillEditorTest, DeletingTheLastEventRemovesTheAnimationsKey) {
    Load("Ailier");
    ASSERT_TRUE(editor_->ChooseAnimation("attack1"));
    ASSERT_TRUE(editor_->DeleteEvent(0));
    EXPECT_EQ(editor_->Events(), nullptr);
    EXPECT_FALSE(editor_->Document().at("Ailier").AniEvtArr.contains("attack1"));
    EXPECT_EQ(editor_->Log().back(), "删除key：动画attack1");
    // Deleting again: no list for the animation, the numbered warning.
    EXPECT_FALSE(editor_->DeleteEvent(0));
    EXPECT_EQ(editor_->Log().back(), " >>0:未找到事件表 Key:attack1 ！！！");
    ASSERT_TRUE(editor_->Save());
    EXPECT_EQ(TestSupport::ReadBytes(document_).find("\"attack1\":[]"), std::string::npos);
}

TEST_F(SkillEditorTest, UndoAndRedoWalkTheEditsAndOneDragIsOneStep) {
    Load("Ailier");
    ASSERT_TRUE(editor_->ChooseAnimation("attack1"));
    const auto start = editor_->Document();
    for (int stamp : {3700, 3800, 3900, 4000}) {
        ASSERT_TRUE(editor_->MoveEvent(0, stamp, 7));
    }
    ASSERT_TRUE(editor_->SetField(0, EventField::X, "0.25"));
    EXPECT_EQ(editor_->Events()->at(0).timeStamp, 4000);
    ASSERT_TRUE(editor_->Undo()); // the x
    EXPECT_EQ(editor_->Events()->at(0).x, 0.6f);
    ASSERT_TRUE(editor_->Undo()); // the whole drag
    EXPECT_EQ(editor_->Document(), start);
    EXPECT_FALSE(editor_->Dirty());
    EXPECT_FALSE(editor_->Undo());
    ASSERT_TRUE(editor_->Redo());
    EXPECT_EQ(editor_->Events()->at(0).timeStamp, 4000);
    ASSERT_TRUE(editor_->Redo());
    EXPECT_EQ(editor_->Events()->at(0).x, 0.25f);
    EXPECT_FALSE(editor_->Redo());
}

TEST_F(SkillEditorTest, LoadingASecondHeroWithUnsavedEditsAsksFirst) {
    Load("Ailier");
    ASSERT_TRUE(editor_->ChooseAnimation("attack1"));
    ASSERT_TRUE(editor_->AddEvent());
    const std::string alading = editor_->HeroNamed("Alading")->path;

    // Cancel: nothing changes.
    EXPECT_FALSE(editor_->ChooseHero(alading));
    ASSERT_TRUE(editor_->Prompt().has_value());
    editor_->Answer(PromptAnswer::Cancel);
    EXPECT_FALSE(editor_->Prompt().has_value());
    EXPECT_EQ(editor_->HeroName(), "Ailier");
    EXPECT_EQ(EventCount(), 2u);

    // Discard: the file is read again as saved, the edit is gone.
    EXPECT_FALSE(editor_->ChooseHero(alading));
    editor_->Answer(PromptAnswer::Discard);
    EXPECT_EQ(editor_->HeroName(), "Alading");
    EXPECT_EQ(editor_->Document().at("Ailier").AniEvtArr.at("attack1").size(), 1u);
    EXPECT_EQ(TestSupport::ReadBytes(document_), original_);

    // Save: the edit reaches the file, then the hero loads.
    ASSERT_TRUE(editor_->ChooseAnimation("attack1"));
    ASSERT_TRUE(editor_->AddEvent());
    EXPECT_FALSE(editor_->ChooseHero(editor_->HeroNamed("Ailier")->path));
    editor_->Answer(PromptAnswer::Save);
    EXPECT_EQ(editor_->HeroName(), "Ailier");
    EXPECT_FALSE(editor_->Dirty());
    const auto saved = Zarn::Data::ParseSkillDataMap(TestSupport::ReadBytes(document_));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->at("Alading").AniEvtArr.at("attack1").size(),
              editor_->Document().at("Alading").AniEvtArr.at("attack1").size());
}

TEST_F(SkillEditorTest, QuittingWithUnsavedEditsAsksFirst) {
    EXPECT_TRUE(editor_->RequestQuit());
    Load("Ailier");
    ASSERT_TRUE(editor_->AddEvent());
    auto second = std::make_unique<SkillEditor>(package_.path());
    second->ChooseHero(second->HeroNamed("Ailier")->path);
    ASSERT_TRUE(second->AddEvent());
    EXPECT_FALSE(second->RequestQuit());
    EXPECT_FALSE(second->QuitConfirmed());
    second->Answer(PromptAnswer::Discard);
    EXPECT_TRUE(second->QuitConfirmed());
    EXPECT_EQ(TestSupport::ReadBytes(document_), original_);
}

TEST_F(SkillEditorTest, AnUnchangedLoadAndSaveGivesTheSameBytes) {
    Load("Ailier");
    ASSERT_TRUE(editor_->Save());
    EXPECT_EQ(TestSupport::ReadBytes(document_), original_);
    // An edit and its undo leave nothing to save either.
    ASSERT_TRUE(editor_->ChooseAnimation("skill2"));
    ASSERT_TRUE(editor_->MoveEvent(1, 9000));
    ASSERT_TRUE(editor_->Undo());
    EXPECT_FALSE(editor_->Dirty());
    ASSERT_TRUE(editor_->Save());
    EXPECT_EQ(TestSupport::ReadBytes(document_), original_);
    // The package holds one file of the name: the save wrote no "allSkillData.Json" beside it.
    EXPECT_FALSE(fs::exists(package_ / "AssetRaw/Configs/allSkillData.Json"));
}

TEST_F(SkillEditorTest, EachLoopStartSchedulesTheEffectsAndSwitchingCancelsThem) {
    Load("Ailier");
    ASSERT_TRUE(editor_->ChooseAnimation("skill2")); // 1.6 s; events at 0.48, 0.88, 1.28
    editor_->Advance(1.6f);                          // the loop starts again: three spawns pending
    EXPECT_EQ(editor_->PendingEffects(), 3u);
    editor_->Advance(0.5f);
    ASSERT_EQ(editor_->ShownEffects().size(), 1u);
    EXPECT_EQ(editor_->ShownEffects()[0].name, "effect_ailier_skill_pre");
    EXPECT_EQ(editor_->PendingEffects(), 2u);
    // Leaving the animation: the two still pending never show.
    ASSERT_TRUE(editor_->ChooseAnimation("hit1"));
    EXPECT_EQ(editor_->PendingEffects(), 0u);
    for (int i = 0; i < 60; ++i) {
        editor_->Advance(0.05f);
    }
    EXPECT_TRUE(editor_->ShownEffects().empty());
}

TEST_F(SkillEditorTest, AnEffectLastsItsClipAndItsCurvesMoveItsFigure) {
    // effect_ailier_atk_pre: a 0.5 s clip scaling "Spine" 0.8 -> 1.2 -> 1.26 and fading in and out.
    const Zarn::Editor::EffectLook* look = editor_->LookOf("effect_ailier_atk_pre");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->skeleton, "fx_slash_Skeleton");
    EXPECT_EQ(look->figurePath, "Spine");
    EXPECT_FLOAT_EQ(look->length, 0.5f);
    EXPECT_FLOAT_EQ(look->PoseAt(0.f).scaleX, 0.8f);
    EXPECT_FLOAT_EQ(look->PoseAt(0.175f).scaleY, 1.2f);
    EXPECT_FLOAT_EQ(look->PoseAt(0.f).alpha, 0.2f);
    EXPECT_FLOAT_EQ(look->PoseAt(0.2f).alpha, 1.f);
    EXPECT_NE(editor_->SkeletonNamed(look->skeleton), nullptr);
    EXPECT_EQ(editor_->LookOf("effect_nothing"), nullptr);

    Load("Ailier");
    ASSERT_TRUE(editor_->ChooseAnimation("attack1")); // 0.8 s, one event at 0.36 s
    editor_->Advance(0.8f);
    editor_->Advance(0.4f); // 0.04 s after the spawn
    ASSERT_EQ(editor_->ShownEffects().size(), 1u);
    EXPECT_NEAR(editor_->ShownEffects()[0].age, 0.04f, 1e-4f);
    editor_->Advance(0.5f); // past its clip: recycled
    EXPECT_TRUE(editor_->ShownEffects().empty());
}

TEST_F(SkillEditorTest, TheSliderFreezesTheClockAndPlayResumesIt) {
    Load("Ailier");
    ASSERT_TRUE(editor_->ChooseAnimation("skill1")); // 1.2 s
    editor_->PressSlider();
    editor_->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(editor_->PlayTime(), 0.6f);
    editor_->Advance(1.f);
    EXPECT_FLOAT_EQ(editor_->Progress(), 0.5f);
    editor_->Play();
    editor_->Advance(0.3f);
    EXPECT_NEAR(editor_->PlayTime(), 0.9f, 1e-5f);
    editor_->SetFacing(-0.3f);
    EXPECT_EQ(editor_->Facing(), -1.f);
    editor_->SetFacing(0.f);
    EXPECT_EQ(editor_->Facing(), -1.f);
}

TEST_F(SkillEditorTest, LiveChecksUseTheValidatorsRule) {
    Load("Ailier");
    ASSERT_TRUE(editor_->ChooseAnimation("attack1")); // 0.8 s
    EXPECT_EQ(editor_->IssueOf(0), "");
    ASSERT_TRUE(editor_->MoveEvent(0, 9000)); // after the animation's end
    EXPECT_NE(editor_->IssueOf(0).find("outside the animation"), std::string::npos) << editor_->IssueOf(0);
    ASSERT_TRUE(editor_->AddEvent()); // no effect chosen yet
    EXPECT_NE(editor_->IssueOf(1).find("is not an effect asset"), std::string::npos);
    ASSERT_TRUE(editor_->SetField(1, EventField::Effect, "effect_ailier_atk_pre"));
    EXPECT_EQ(editor_->IssueOf(1), "");
    ASSERT_TRUE(editor_->DeleteEvent(1));
    ASSERT_TRUE(editor_->DeleteEvent(0));
    bool attackMissing = false;
    for (const auto& v : editor_->HeroIssues()) {
        attackMissing |= v.field == "attack1";
    }
    EXPECT_TRUE(attackMissing);
}

TEST_F(SkillEditorTest, ADocumentThatCannotBeReadStopsTheEditorBeforeItCouldBeLost) {
    TestSupport::WriteText(document_, R"({"Ailier": 3})");
    EXPECT_THROW(SkillEditor{package_.path()}, cfg::ConfigError);
}

TEST_F(SkillEditorTest, AnInstalledCopyIsRefusedSoThatASaveCannotBreakItsManifest) {
    std::string why;
    auto manifest = Engine::Manifest::BuildFromFolder(package_.path(), "v1", "DefaultPackage", &why);
    ASSERT_TRUE(manifest.has_value()) << why;
    ASSERT_TRUE(manifest->WriteFile(package_ / Engine::kManifestFileName, &why)) << why;
    try {
        SkillEditor installed{package_.path()};
        FAIL() << "an installed copy was opened";
    } catch (const cfg::ConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("installed copy"), std::string::npos) << e.what();
    }
}

TEST(EditorScript, ParsesCommandsAndRefusesBadLinesByNumber) {
    const auto ok =
        Zarn::Editor::ParseEditorScript("# a comment\nhero Ailier\n\nset 0 x \"1.5\"\nexpect dirty yes\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<Zarn::Editor::ScriptCommand>>(ok));
    EXPECT_EQ(std::get<0>(ok).size(), 3u);
    EXPECT_EQ(std::get<0>(ok)[1].line, 4);
    struct Case {
        const char* text;
        int line;
    };
    for (const Case& c : {Case{"fly away", 1}, Case{"hero\n", 1}, Case{"add\nset 0 z 1", 2},
                          Case{"move x 0.5", 1}, Case{"seek soon", 1}, Case{"expect dirty maybe", 1},
                          Case{"answer later", 1}, Case{"set 0 effect \"open", 1}}) {
        const auto bad = Zarn::Editor::ParseEditorScript(c.text);
        ASSERT_TRUE(std::holds_alternative<Zarn::Editor::ScriptError>(bad)) << c.text;
        EXPECT_EQ(std::get<Zarn::Editor::ScriptError>(bad).line, c.line) << c.text;
    }
}

TEST_F(SkillEditorTest, AScriptedSessionEditsSavesAndTheGameReadsIt) {
    const auto parsed = Zarn::Editor::ParseEditorScript(R"(
hero Ailier
animation hit1
seek 0.1
add
seek 0.2
add
seek 0.3
add
expect events 3
move 1 0.25
delete 0
expect event 0 time 0.25
expect event 1 time 0.3
set 0 effect effect_ailier_atk_pre
set 1 effect effect_ailier_atk_pre
expect issue 0 none
save
expect dirty no
expect saved Ailier hit1 2
expect event 0 time 0.3
)");
    ASSERT_TRUE(std::holds_alternative<std::vector<Zarn::Editor::ScriptCommand>>(parsed));
    const auto& commands = std::get<0>(parsed);
    std::size_t failedAt = 0;
    std::string message;
    for (const auto& command : commands) {
        if (Zarn::Editor::RunEditorCommand(*editor_, command, &message) == Zarn::Editor::StepResult::Failed) {
            failedAt = static_cast<std::size_t>(command.line);
            break;
        }
    }
    // The last check fails on purpose: event 0 is at 0.25, so a failing expect is reported by line.
    EXPECT_EQ(failedAt, 21u) << message;
    EXPECT_EQ(message, "event 0 time is \"0.25\"");
    const auto saved = Zarn::Data::ParseSkillDataMap(TestSupport::ReadBytes(document_));
    ASSERT_TRUE(saved.has_value());
    const auto& hit = saved->at("Ailier").AniEvtArr.at("hit1");
    ASSERT_EQ(hit.size(), 2u);
    EXPECT_EQ(hit[0].timeStamp, 2500);
    EXPECT_EQ(hit[1].timeStamp, 3000);
    EXPECT_EQ(hit[1].evtId, "effect_ailier_atk_pre");
}

} // namespace
