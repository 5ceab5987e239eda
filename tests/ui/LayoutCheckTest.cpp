// Every panel template and the game's scene, laid out on the reference screen with the machine's
// fonts in each of the three languages: no text spills out of its rectangle, nothing that takes
// taps is covered by something drawn over it, nothing reaches off the screen. Small fixtures with
// a deliberate overlap and overflow prove that the check refuses them.
#include "LayoutCheck.h"

#include "boot/GameComponents.h"
#include "config/ContentPackage.h"
#include "core/AssetNames.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/World.h"
#include "engine/render/Atlas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using LayoutCheck::Finding;
using LayoutCheck::Strings;

// Screens other work is laying out anew right now: what the check finds in them is printed as a
// warning instead of failing. Clear an entry once its screen is laid out again; the check then
// holds it like every other. {template, element path prefix ("" for the whole template)}.
const std::vector<std::pair<std::string_view, std::string_view>> kPendingLayouts = {};

// The sizes of the text styles (tools/prefabgen/panels.py STYLES): title, button, body, number,
// a slot's small labels, the battle clock and the game's name. Every text of a template is drawn
// at one of them (or shrunk from it, only where its words do not fit).
const std::vector<int> kStyleSizes = {52, 36, 30, 34, 22, 60, 150};

bool Pending(std::string_view templ, const Finding& f) {
    for (const auto& [name, prefix] : kPendingLayouts) {
        if (name == templ &&
            (f.element.starts_with(prefix) || (!f.other.empty() && f.other.starts_with(prefix)))) {
            return true;
        }
    }
    return false;
}

struct Language {
    std::string name;
    Strings strings;
};

std::vector<Language> ShippedLanguages() {
    std::ifstream in(std::string(ZARN_ASSET_DIR) + "/AssetRaw/Configs/langue_tblanguage.json");
    const nlohmann::json rows = nlohmann::json::parse(in);
    std::vector<Language> out{{"chinese", {}}, {"english", {}}, {"thailand", {}}};
    for (const auto& row : rows) {
        for (Language& lang : out) {
            lang.strings[row.at("key").get<std::string>()] = row.at(lang.name).get<std::string>();
        }
    }
    return out;
}

// One state of a template: which of its elements are switched on (as authored when nothing is
// changed), with a name for the messages.
struct State {
    std::string name;
    std::function<void(Engine::GameObject& root)> set;
};

void OnlyChild(Engine::GameObject& root, std::string_view container, std::string_view keep) {
    Engine::Transform* c = root.transform().Find(container);
    ASSERT_NE(c, nullptr) << container;
    for (int i = 0; i < c->childCount(); ++i) {
        Engine::GameObject* kid = c->GetChild(i)->gameObject();
        kid->SetActive(kid->name() == keep);
    }
}

void SetActive(Engine::GameObject& root, std::string_view path, bool on) {
    Engine::Transform* t = root.transform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    t->gameObject()->SetActive(on);
}

// The states worth judging beyond the authored one: pages shown one at a time, and the scene's
// start screen and stage page (the world canvas's buttons over the main city's stage page).
std::vector<State> StatesOf(std::string_view templ) {
    std::vector<State> out;
    if (templ == "MainCityPanel") {
        // The notice and task buttons stand on the city and field pages only.
        const char* pages[] = {"CityUI", "FieldUI", "LevelSelectUI", "HeroUI", "KnapsackUI"};
        for (int i = 0; i < 5; ++i) {
            const char* page = pages[i];
            out.push_back({std::string("page ") + page, [page, i](Engine::GameObject& root) {
                               OnlyChild(root, "Center", page);
                               SetActive(root, "buttonGroup1", i < 2);
                           }});
        }
    } else if (templ == "GameScene") {
        out.push_back({"start screen", [](Engine::GameObject& root) {
                           SetActive(root, "UIRoot/Canvas/design", false);
                           SetActive(root, "UIRoot/WorldCanvas/levelSelectUi", false);
                       }});
        out.push_back({"stage page", [](Engine::GameObject& root) {
                           SetActive(root, "UIRoot/Canvas/Common/StartPanel", false);
                           OnlyChild(root, "UIRoot/Canvas/design", "MainCityPanel");
                           OnlyChild(root, "UIRoot/Canvas/design/MainCityPanel/Center", "LevelSelectUI");
                           SetActive(root, "UIRoot/Canvas/design/MainCityPanel/buttonGroup1", false);
                           SetActive(root, "UIRoot/WorldCanvas/levelSelectUi", true);
                       }});
    } else {
        out.push_back({"as authored", [](Engine::GameObject&) {}});
    }
    return out;
}

class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        Zarn::RegisterGameComponents();
    }
    void TearDown() override { Engine::Log::SetQuiet(false); }

    // The findings of a template in one state and language, by message. A scene is built as a
    // template whose root is the scene; either is built under a switched-off holder (no game
    // component wakes), the size of the reference screen.
    std::vector<Finding> Judge(std::string_view name, std::string_view json, bool scene, const State& state,
                               const Strings& strings, const Engine::TemplateResolver& placed = {}) {
        std::string error;
        const Engine::PrefabPtr prefab = scene
                                             ? Engine::PrefabTemplate::ParseScene(name, json, &error, placed)
                                             : Engine::PrefabTemplate::Parse(name, json, &error, placed);
        if (!prefab) {
            ADD_FAILURE() << name << ": " << error;
            return {};
        }
        Engine::World world;
        Engine::GameObject* holder = world.CreateUIObject("reference");
        dynamic_cast<Engine::RectTransform&>(holder->transform()).SetSizeDelta({1080.f, 1920.f});
        holder->SetActive(false);
        Engine::GameObject* root = prefab->Instantiate(world, &holder->transform());
        if (root == nullptr) {
            ADD_FAILURE() << name << " does not instantiate";
            return {};
        }
        state.set(*root);
        return LayoutCheck::Check(*root, strings, text, styles, shrunk);
    }
    std::vector<int> styles;                            // the sizes Judge holds texts to (none: any)
    std::vector<LayoutCheck::Shrunk>* shrunk = nullptr; // where Judge lists the texts that shrank

    Engine::TextureAtlas atlas{2048};
    Engine::TextSystem text{atlas};
};

TEST_F(LayoutCheckTest, EveryPanelAndTheSceneFitTheScreenInEveryLanguage) {
    ASSERT_GE(text.Fonts().FaceCount(), 3) << "the set-up installs the Latin, Chinese and Thai fonts";
    const cfg::ContentPackage package(ZARN_ASSET_DIR);
    const Engine::TemplateResolver placed = package.Templates();
    const std::vector<Language> languages = ShippedLanguages();
    std::vector<std::pair<std::string, bool>> targets;
    for (std::string_view panel : Zarn::Data::PanelPathArr::PanelArr) {
        targets.emplace_back(std::string(panel), false);
    }
    // The slots (their labels are written when a slot shows a record: judged here for their styles,
    // their tap targets and the level drawn on them).
    for (std::string_view slot :
         {"Slot_Card", "Slot_CardHead", "Slot_CardReward", "Slot_Card_Growth", "Slot_Character", "Slot_Equip",
          "Slot_Item", "Slot_Item_Growth", "Slot_Item_Reward", "Slot_Item_Select", "Slot_Item_Show"}) {
        targets.emplace_back(std::string(slot), false);
    }
    targets.emplace_back("GameScene", true);

    // One line per finding, with the languages it shows in; the texts that shrank, likewise.
    std::map<std::string, std::set<std::string>> failures, warnings, shrinks;
    styles = kStyleSizes;
    int judged = 0;
    for (const auto& [name, scene] : targets) {
        const std::string json = package.Bytes(name);
        for (const State& state : StatesOf(name)) {
            for (const Language& lang : languages) {
                std::vector<LayoutCheck::Shrunk> shrank;
                shrunk = &shrank;
                for (const Finding& f : Judge(name, json, scene, state, lang.strings, placed)) {
                    const std::string line = name + " [" + state.name + "] " + f.ToString();
                    (Pending(name, f) ? warnings : failures)[line].insert(lang.name);
                }
                shrunk = nullptr;
                for (const LayoutCheck::Shrunk& s : shrank) {
                    shrinks[name + ": " + s.ToString()].insert(lang.name);
                }
                ++judged;
            }
        }
    }
    // Where a text had to shrink to fit (not a fault: the list tells the designer where a longer
    // translation pressed its rectangle).
    for (const auto& [line, langs] : shrinks) {
        std::string in;
        for (const auto& l : langs) {
            in += " " + l;
        }
        std::cout << "shrunk to fit: " << line << " in" << in << "\n";
    }
    EXPECT_GE(judged, 3 * (static_cast<int>(Zarn::Data::PanelPathArr::PanelArr.size()) + 4 + 2));
    for (const auto& [line, langs] : warnings) {
        std::string in;
        for (const auto& l : langs) {
            in += " " + l;
        }
        std::cout << "warning: pending layout: " << line << " in" << in << "\n";
    }
    for (const auto& [line, langs] : failures) {
        std::string in;
        for (const auto& l : langs) {
            in += " " + l;
        }
        ADD_FAILURE() << line << " in" << in;
    }
}

// A screen built to be wrong: a label too long for its button, a button half under another, a
// button off the right edge; and the same screen with each mended.
TEST_F(LayoutCheckTest, ADeliberateOverlapOverflowAndSpillAreRefused) {
    const Strings english{{"k_long", "Increase the capacity of the bag"}, {"k_short", "Bag"}};
    const auto screen = [](std::string_view labelKey, int secondX, int thirdX) {
        const auto button = [labelKey](std::string_view name, int x) {
            return std::string(R"({"name":")") + std::string(name) + R"(","rectTransform":{"position":[)" +
                   std::to_string(x) +
                   R"(,0,0],"size":[200,80]},"components":[{"type":"Image"},{"type":"Button"}],"children":[)"
                   R"({"name":"Text","rectTransform":{"size":[180,70]},"components":[)"
                   R"({"type":"Text","fields":{"fontSize":36,"alignment":4,"raycastTarget":false}},)"
                   R"({"type":"LocalText","fields":{"key":")" +
                   std::string(labelKey) + R"("}}]}]})";
        };
        return std::string(
                   R"({"name":"Crowded","rectTransform":{"anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]},)"
                   R"("children":[)") +
               button("btnFirst", 0) + "," + button("btnSecond", secondX) + "," + button("btnThird", thirdX) +
               "]}";
    };
    const State asIs{"as authored", [](Engine::GameObject&) {}};

    const std::vector<Finding> found = Judge("Crowded", screen("k_long", 120, 480), false, asIs, english);
    std::set<std::string> kinds;
    for (const Finding& f : found) {
        kinds.insert(f.kind + " " + f.element + (f.other.empty() ? "" : " " + f.other));
    }
    EXPECT_TRUE(kinds.contains("text does not fit btnFirst/Text")) << ::testing::PrintToString(kinds);
    EXPECT_TRUE(kinds.contains("covered btnFirst btnSecond")) << ::testing::PrintToString(kinds);
    EXPECT_TRUE(kinds.contains("outside the screen btnThird")) << ::testing::PrintToString(kinds);

    const std::vector<Finding> mended = Judge("Crowded", screen("k_short", 240, -240), false, asIs, english);
    EXPECT_TRUE(mended.empty()) << mended.front().ToString();
}

// A Latin word broken across lines reads as two words: refused even when the lines fit.
TEST_F(LayoutCheckTest, AWordBrokenAcrossLinesIsRefused) {
    const Strings english{{"k_word", "Strengthening"}};
    const std::string json =
        R"({"name":"Narrow","rectTransform":{"size":[1080,1920]},"children":[{"name":"Label",)"
        R"("rectTransform":{"size":[120,200]},"components":[{"type":"Text","fields":{"fontSize":36}},)"
        R"({"type":"LocalText","fields":{"key":"k_word"}}]}]})";
    const std::vector<Finding> found =
        Judge("Narrow", json, false, {"as authored", [](Engine::GameObject&) {}}, english);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].element, "Label");
    EXPECT_NE(found[0].detail.find("Strengthening"), std::string::npos) << found[0].detail;
}

} // namespace

namespace {

// Lines squeezed closer than their glyphs are tall fit the rectangle by their line boxes, yet the
// letters stick out of it: refused by the glyphs themselves.
TEST_F(LayoutCheckTest, GlyphsPastTheEdgeAreRefusedEvenWhenTheLinesFit) {
    const Strings english{{"k_word", "Bag"}};
    const auto json = [](int height) {
        return std::string(
                   R"({"name":"Squeezed","rectTransform":{"size":[1080,1920]},"children":[{"name":"Label",)") +
               R"("rectTransform":{"size":[300,)" + std::to_string(height) +
               R"(]},"components":[{"type":"Text","fields":{"fontSize":40,"lineSpacing":0.5,"alignment":4}},)"
               R"({"type":"LocalText","fields":{"key":"k_word"}}]}]})";
    };
    const State asIs{"as authored", [](Engine::GameObject&) {}};
    const std::vector<Finding> found = Judge("Squeezed", json(26), false, asIs, english);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].detail.find("past the edge"), std::string::npos) << found[0].detail;
    EXPECT_TRUE(Judge("Squeezed", json(70), false, asIs, english).empty());
}

} // namespace

namespace {

// A row of buttons in a masked view 600 wide: the last one cut by a sliver at the view's edge is
// refused; the row mended to fit, or the last one mostly beyond the edge (it reads as "more to
// scroll"), passes.
TEST_F(LayoutCheckTest, AButtonCutAtAScrollViewsEdgeIsRefused) {
    const Strings english{{"k_tab", "Bag"}};
    const auto screen = [](int lastX) {
        const auto tab = [](int i, int x) {
            return std::string(R"({"name":"Tab_)") + std::to_string(i) +
                   R"(","rectTransform":{"position":[)" + std::to_string(x) +
                   R"(,0,0],"size":[180,80]},"components":[{"type":"Image"},{"type":"Button"}],"children":[)"
                   R"({"name":"Text","rectTransform":{"size":[160,70]},"components":[)"
                   R"({"type":"Text","fields":{"fontSize":36,"alignment":4,"raycastTarget":false}},)"
                   R"({"type":"LocalText","fields":{"key":"k_tab"}}]}]})";
        };
        return std::string(
                   R"({"name":"Tabs","rectTransform":{"size":[1080,1920]},"children":[)"
                   R"({"name":"View","rectTransform":{"size":[600,100]},"components":[{"type":"Image"},)"
                   R"({"type":"RectMask2D"}],"children":[)") +
               tab(0, -200) + "," + tab(1, 0) + "," + tab(2, lastX) + "]}]}";
    };
    const State asIs{"as authored", [](Engine::GameObject&) {}};
    const std::vector<Finding> cut = Judge("Tabs", screen(220), false, asIs, english);
    ASSERT_EQ(cut.size(), 1u) << ::testing::PrintToString(cut.size());
    EXPECT_EQ(cut[0].kind, "cut at a mask");
    EXPECT_EQ(cut[0].element, "View/Tab_2") << "the button is named, not its label";
    EXPECT_TRUE(Judge("Tabs", screen(200), false, asIs, english).empty()) << "the row fits the view";
    EXPECT_TRUE(Judge("Tabs", screen(360), false, asIs, english).empty()) << "a third shows: more beyond";
}

// With the styles given, a text drawn at a size no style has is refused; one at a style's size
// passes, and so does one that shrinks from a style's size to fit (listed, not refused).
TEST_F(LayoutCheckTest, ATextOffTheStylesIsRefusedAndAShrunkOneIsListed) {
    const Strings english{{"k_long", "Strengthening"}};
    const auto json = [](int size, int width) {
        return std::string(
                   R"({"name":"Styled","rectTransform":{"size":[1080,1920]},"children":[{"name":"Label",)") +
               R"("rectTransform":{"size":[)" + std::to_string(width) +
               R"(,60]},"components":[{"type":"Text","fields":{"fontSize":)" + std::to_string(size) +
               R"(,"resizeTextForBestFit":true,"resizeTextMinSize":18,"resizeTextMaxSize":)" +
               std::to_string(size) +
               R"(,"alignment":4}},{"type":"LocalText","fields":{"key":"k_long"}}]}]})";
    };
    const State asIs{"as authored", [](Engine::GameObject&) {}};
    styles = {30, 36};
    std::vector<LayoutCheck::Shrunk> shrank;
    shrunk = &shrank;
    const std::vector<Finding> off = Judge("Styled", json(40, 600), false, asIs, english);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].kind, "off the styles");
    EXPECT_TRUE(shrank.empty());
    EXPECT_TRUE(Judge("Styled", json(36, 600), false, asIs, english).empty());
    EXPECT_TRUE(shrank.empty()) << "it fits at its style's size";
    EXPECT_TRUE(Judge("Styled", json(36, 200), false, asIs, english).empty());
    ASSERT_EQ(shrank.size(), 1u) << "a word wider than its rectangle shrinks, whole";
    EXPECT_EQ(shrank[0].element, "Label");
    EXPECT_LT(shrank[0].size, 36);
    EXPECT_GE(shrank[0].size, 18);
    shrunk = nullptr;
    styles.clear();
}

} // namespace
