#include "BootTestSupport.h"

#include "api/IGameSystem.h"
#include "api/IGlobalCfg.h"
#include "boot/LocalText.h"
#include "config/Tables.h"
#include "core/Consts.h"
#include "engine/Prefab.h"
#include "engine/ui/Text.h"

using namespace BootTest;
using Engine::LogCapture;
using Engine::LogLevel;
using Zarn::Data::Consts;
using Zarn::Data::LangType;
using Zarn::UI::LocalText;

namespace {

constexpr const char* kLanguageRows = R"([
  {"key": "k_title", "chinese": "标题", "english": "Title", "thailand": "หัวข้อ"},
  {"key": "k_count", "chinese": "{0}个", "english": "{0} pcs", "thailand": "{0} ชิ้น"}
])";

} // namespace

class LocalTextTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        // The start scene normally registers the components, but this fixture never makes one.
        Zarn::RegisterGameComponents();
        // The rows must be in place before a label becomes active, since it looks up its key at
        // that moment.
        global().SetLanguage(languages.DataList());
    }
    Zarn::Data::IGlobalCfg& global() {
        return Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IGlobalCfg>();
    }
    Zarn::Manager::IGameSystem& game() {
        return Zarn::ZarnBase::Interface().GetSystem<Zarn::Manager::IGameSystem>();
    }
    // A label with a text; settings applied before it first becomes active.
    LocalText* Label(const std::string& name, const std::string& key, bool dynamic = false,
                     Engine::Transform* parent = nullptr) {
        Engine::GameObject* go = world.CreateUIObject(name, parent);
        // Adding the component to an active object would start it with an empty key; the object is
        // switched on once all fields are set.
        go->SetActive(false);
        go->AddComponent<Engine::Text>();
        auto* label = go->AddComponent<LocalText>();
        label->key = key;
        label->isDynamic = dynamic;
        go->SetActive(true);
        return label;
    }
    static const std::string& TextOf(LocalText* label) {
        return label->gameObject()->GetComponent<Engine::Text>()->text();
    }

    cfg::langue::TbLanguage languages{std::string_view(kLanguageRows)};
    Engine::World world{std::make_unique<Engine::FixedStepClock>(0.016f)};
};

TEST_F(LocalTextTest, ShowsTheKeyAndRefreshesOnEverySwitchEvenWhenHidden) {
    LocalText* shown = Label("Shown", "k_title");
    Engine::GameObject* panel = world.CreateUIObject("Panel");
    // Created while the panel is still active, so that the label has been active once and is
    // listening before the panel is hidden.
    LocalText* hidden = Label("Hidden", "k_title", false, &panel->transform());
    // No language has been chosen yet, so this also shows that the game starts in Chinese.
    EXPECT_EQ(TextOf(shown), "标题");
    panel->SetActive(false); // a hidden panel's label keeps listening

    game().SetLanguage(LangType::English);
    EXPECT_EQ(TextOf(shown), "Title");
    EXPECT_EQ(TextOf(hidden), "Title");
    game().SetLanguage(LangType::Thailand);
    EXPECT_EQ(TextOf(hidden), "หัวข้อ");
}

struct ScaleCase {
    int language;
    Engine::Vec3 scale;
};

class LocalTextScaleTest : public LocalTextTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(LocalTextScaleTest, EveryLanguageDrawsItsLabelsAtTheSameSize) {
    global().SetCurLanguage(static_cast<LangType>(GetParam().language));
    LocalText* label = Label("L", "k_title");
    label->transform().SetLocalScale({0.5f, 2.f, 1.f}); // a scale left from before is undone
    label->UpdateText("k_title");
    const Engine::Vec3 s = label->transform().localScale();
    EXPECT_FLOAT_EQ(s.x, GetParam().scale.x);
    EXPECT_FLOAT_EQ(s.y, GetParam().scale.y);
    EXPECT_FLOAT_EQ(s.z, GetParam().scale.z);
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalTextScaleTest,
                         ::testing::Values(ScaleCase{0, {1.f, 1.f, 1.f}}, ScaleCase{1, {1.f, 1.f, 1.f}},
                                           ScaleCase{2, {1.f, 1.f, 1.f}}, ScaleCase{7, {1.f, 1.f, 1.f}}));

TEST_F(LocalTextTest, EmptyKeyShowsTheMissMarkAndNamesTheObject) {
    LogCapture log;
    LocalText* label = Label("NoKeyLabel", "");
    EXPECT_EQ(TextOf(label), "- Miss key -");
    // The warning ends with the object's name, which is how the label without a key can be found
    // in a scene.
    EXPECT_EQ(log.Count(LogLevel::Warning, "未设置keyNoKeyLabel"), 1);
}

TEST_F(LocalTextTest, DynamicLabelIsEmptyUntilItsOwnerFillsIt) {
    LocalText* label = Label("Count", "k_count", true);
    EXPECT_EQ(TextOf(label), "");
    // The label itself supplies this callback on activation; it is checked before it is called
    // below.
    ASSERT_TRUE(label->OnValueChange);
    // The owner's hook receives the text found for the key and returns what is shown. Here the
    // three characters "{0}" become "3", so "{0}个" turns into "3个".
    label->OnLanguageChange = [](const std::string& text) {
        std::string out = text;
        out.replace(out.find("{0}"), 3, "3");
        return out;
    };
    // Setting the hook does not refresh the label; the owner calls this whenever its value
    // changes.
    label->OnValueChange();
    EXPECT_EQ(TextOf(label), "3个");
    // A switch runs the same hook on the new language's text, so "{0} pcs" becomes "3 pcs" without
    // another call by the owner.
    game().SetLanguage(LangType::English);
    EXPECT_EQ(TextOf(label), "3 pcs");
}

TEST_F(LocalTextTest, NoTextOnInitWaitsForTheFirstSwitch) {
    Engine::GameObject* go = world.CreateUIObject("Late");
    go->SetActive(false);
    auto* text = go->AddComponent<Engine::Text>();
    text->SetText("authored");
    auto* label = go->AddComponent<LocalText>();
    label->key = "k_title";
    // Activation then leaves the authored text alone, yet the label still listens and takes its
    // key's text at the first switch.
    label->setTextOnInit = false;
    go->SetActive(true);
    EXPECT_EQ(text->text(), "authored");
    game().SetLanguage(LangType::English);
    EXPECT_EQ(text->text(), "Title");
}

TEST_F(LocalTextTest, DestroyedLabelStopsListening) {
    // Counted relative to the start, because the event is global and may have other listeners.
    const size_t before = Zarn::Global::OnLanguageChanged.Count();
    LocalText* label = Label("Gone", "k_title");
    EXPECT_EQ(Zarn::Global::OnLanguageChanged.Count(), before + 1);
    world.Destroy(label->gameObject());
    // The listener count is compared only after a frame has followed Destroy.
    world.Step();
    EXPECT_EQ(Zarn::Global::OnLanguageChanged.Count(), before);
    game().SetLanguage(LangType::English); // must not reach the freed label
}

TEST_F(LocalTextTest, LabelsInTemplatesTakeTheirKey) {
    Engine::PrefabPtr prefab = Engine::PrefabTemplate::Parse("Tpl", R"({"name": "Tpl", "rectTransform": {},
        "components": [{"type": "Text"}, {"type": "LocalText", "fields": {"key": "k_title"}}]})");
    ASSERT_NE(prefab, nullptr);
    // The key comes from the template's fields and must be set before the label activates, the
    // same order the Label helper keeps by hand.
    Engine::GameObject* go = prefab->Instantiate(world);
    EXPECT_EQ(go->GetComponent<Engine::Text>()->text(), "标题");
}
