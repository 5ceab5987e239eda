// Every label of the main city's city and field pages, the stage page and the formation, drawn
// off-screen in each language, stands out from what is behind it (at least 4.5 : 1); a label
// built grey on grey is refused.
#include "ContrastCheck.h"
#include "GameSceneFixture.h"

#include "api/IUIEventSystem.h"
#include "boot/GameSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/support/RenderFixture.h"

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace UiTest;

namespace {

TEST(ContrastCheck, AGreyLabelOnGreyIsRefusedAndWhiteOnNavyPasses) {
    TestSupport::RenderScene scene(540, 960);
    const auto label = [&](const std::string& name, Engine::Vec2 pos, Engine::Color back, Engine::Color ink) {
        Engine::Image* bg = scene.AddImage(name, pos, {500.f, 120.f}, back);
        Engine::GameObject* go = scene.world.CreateUIObject("Text", &bg->transform());
        go->rectTransform()->SetSizeDelta({480.f, 100.f});
        auto* text = go->AddComponent<Engine::Text>();
        text->SetText("Stage 4");
        text->SetFontSize(48);
        text->SetAlignment(Engine::TextAnchor::MiddleCenter);
        text->SetColor(ink);
    };
    label("Grey", {0.f, 300.f}, {0.4f, 0.4f, 0.4f, 1.f}, {0.55f, 0.55f, 0.55f, 1.f});
    label("White", {0.f, -300.f}, {0.11f, 0.13f, 0.2f, 1.f}, {0.93f, 0.95f, 1.f, 1.f});
    int judged = 0;
    const std::vector<ContrastCheck::Finding> found =
        ContrastCheck::Check(scene.world, *scene.renderer, 4.5f, &judged);
    EXPECT_EQ(judged, 2);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].element, "Canvas/Grey/Text");
    EXPECT_LT(found[0].ratio, 2.f);
}

// Labels of templates other work is drawing anew right now: what the check finds in them is
// printed as a warning instead of failing. Clear an entry once its template is redrawn; the check
// then holds it like every other label. A finding is pending when its element path holds both parts.
const std::vector<std::pair<std::string_view, std::string_view>> kPendingContrast = {
    {"heroContent/Content/", "/Level"}, // a hero slot's level over its rarity frame (the slot templates)
    {"_DollUi(Clone)/", "Info/Level"},  // a doll's level plate (the claw machine's dolls)
};

std::string Joined(const std::set<std::string>& langs) {
    std::string in;
    for (const auto& l : langs) {
        in += " " + l;
    }
    return in;
}

bool Pending(const ContrastCheck::Finding& f) {
    for (const auto& [a, b] : kPendingContrast) {
        if (f.element.find(a) != std::string::npos && f.element.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class ContrastTest : public GameSceneTest {
protected:
    Zarn::Manager::IUIEventSystem& UiEvents() {
        return Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IUIEventSystem>();
    }
    void Tap(std::string_view path) {
        Engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->GetComponent<Engine::Button>()->Click()) << path;
        Steps(2);
    }
    // The findings of the frame, one line each, with the screen and language they show in.
    void Judge(const std::string& screen, const char* language) {
        Steps(30); // tweens and fades settle
        int judged = 0;
        const auto found = ContrastCheck::Check(World(), *run->renderer, 4.5f, &judged);
        EXPECT_GE(judged, 5) << screen << " in " << language << ": its labels are drawn and measured";
        for (const auto& f : found) {
            (Pending(f) ? warnings : failures)[screen + ": " + f.ToString()].insert(language);
        }
    }
    std::map<std::string, std::set<std::string>> failures, warnings;
};

TEST_F(ContrastTest, EveryLabelOfTheCityStageAndFormationStandsOutInEveryLanguage) {
    UiEvents().NeedGuide().SetValue(false);
    PressStart();
    const std::pair<Zarn::Data::LangType, const char*> languages[] = {
        {Zarn::Data::LangType::Chinese, "chinese"},
        {Zarn::Data::LangType::English, "english"},
        {Zarn::Data::LangType::Thailand, "thailand"}};
    for (const auto& [lang, name] : languages) {
        Game().SetLanguage(lang);
        Steps(2);
        UiEvents().SetMainPanelByUIType(Zarn::Data::UIType::CityUI);
        Judge("city page", name);
        UiEvents().SetMainPanelByUIType(Zarn::Data::UIType::FieldUI);
        Judge("field page", name);
        UiEvents().SetMainPanelByUIType(Zarn::Data::UIType::LevelSelectUI);
        Judge("stage page", name);
        Tap("UIRoot/WorldCanvas/levelSelectUi/btnStartBattle");
        Judge("formation", name);
        Tap("UIRoot/Canvas/Common/CombatReadinessPanel/btnBack");
    }
    for (const auto& [line, langs] : warnings) {
        std::cout << "warning: pending contrast: " << line << " in" << Joined(langs) << "\n";
    }
    for (const auto& [line, langs] : failures) {
        ADD_FAILURE() << line << " in" << Joined(langs);
    }
}

} // namespace
