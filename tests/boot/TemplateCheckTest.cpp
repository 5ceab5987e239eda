// The validator checks templates against the game's own component types, as zarn-validate registers
// them: a game component and its fields are known, a misspelt field is reported.
#include "BootTestSupport.h"

#include "config/ContentPackage.h"

#include <string>
#include <vector>

using namespace BootTest;

TEST(TemplateCheck, EveryShippedTemplateParsesAndInstantiates) {
    // Registration has to come before the check, which looks up each component type by name;
    // without it, templates that use the game's components would be reported.
    Zarn::RegisterGameComponents();
    const cfg::ContentPackage package(ZARN_ASSET_DIR);
    cfg::ValidationReport report;
    cfg::CheckTemplates(package, report);
    // The streamed part is evaluated only when the check fails, so front() is not called on the
    // empty list of a passing report.
    EXPECT_TRUE(report.Passed()) << report.violations.front().ToString();
    EXPECT_EQ(report.templatesChecked,
              static_cast<int>(package.TemplateNames().size() + package.SceneNames().size()));
    EXPECT_EQ(package.SceneNames(), std::vector<std::string>{"GameScene"});
    // A package read as empty would satisfy the equality above with 0 = 0; the lower bound rules
    // that out.
    EXPECT_GE(report.templatesChecked, 100);
    ASSERT_EQ(report.rules.size(), 1u);
    EXPECT_EQ(report.rules[0].name, "templates parse and instantiate");
}

TEST(TemplateCheck, GameComponentsAndTheirFieldsAreKnownOnceRegistered) {
    Zarn::RegisterGameComponents();
    Engine::Log::SetQuiet(true);
    TempDir dir;
    WriteText(dir.path() / "UI/Title.prefab",
              R"({"name":"Title","components":[{"type":"Text"},)"
              R"({"type":"LocalText","fields":{"key":"k_btn_start","isDynamic":false}}]})");
    WriteText(dir.path() / "UI/Typo.prefab",
              R"({"name":"Typo","components":[{"type":"LocalText","fields":{"kee":"k_btn_start"}}]})");
    const cfg::ContentPackage package(dir.path());
    cfg::ValidationReport report;
    cfg::CheckTemplates(package, report);
    Engine::Log::SetQuiet(false);
    // Only Title.prefab counts. A refused template appears as a violation and is not added to the
    // number checked.
    EXPECT_EQ(report.templatesChecked, 1);
    ASSERT_EQ(report.violations.size(), 1u);
    // For a template the violation's table field carries the file name with its ending.
    EXPECT_EQ(report.violations[0].table, "Typo.prefab");
    EXPECT_NE(report.violations[0].message.find("unknown field \"kee\" of LocalText"), std::string::npos)
        << report.violations[0].message;
}

TEST(TemplateCheck, ScenesAndTheTemplatesTheyPlaceAreChecked) {
    Zarn::RegisterGameComponents();
    Engine::Log::SetQuiet(true);
    TempDir dir;
    WriteText(dir.path() / "UI/Sign.prefab", R"({"rectTransform":{},"components":[{"type":"Text"}]})");
    // The placements are nested: the scene Town places Board, and Board in turn places Sign, so
    // instantiating the scene has to resolve templates through two levels.
    WriteText(dir.path() / "UI/Board.prefab", R"({"children":[{"prefab":"Sign","name":"Left"}]})");
    WriteText(dir.path() / "Scene/Town.scene",
              R"({"children":[{"name":"Square","children":[{"prefab":"Board"}]}]})");
    // No file provides "Castle", so this scene parses but cannot be instantiated.
    WriteText(dir.path() / "Scene/Ruin.scene", R"({"children":[{"prefab":"Castle"}]})");
    const cfg::ContentPackage package(dir.path());
    cfg::ValidationReport report;
    cfg::CheckTemplates(package, report);
    Engine::Log::SetQuiet(false);
    // Sign, Board and Town make the three; Ruin is refused and therefore not counted.
    EXPECT_EQ(report.templatesChecked, 3) << "two templates and a scene";
    ASSERT_EQ(report.violations.size(), 1u);
    EXPECT_EQ(report.violations[0].table, "Ruin.scene");
    EXPECT_NE(report.violations[0].message.find("cannot place the template \"Castle\""), std::string::npos)
        << report.violations[0].message;
}
