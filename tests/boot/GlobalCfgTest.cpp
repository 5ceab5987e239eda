/*
 * Feeds small in-memory tables to the global configuration model and checks how it looks up texts
 * and settings. The fixture takes the model from the registry and hands it the language rows,
 * after which a test picks a language and reads by key. Log captures run alongside the lookups,
 * because a miss returns an empty text or null and is told from a found empty value only by what
 * was logged.
 */
#include "BootTestSupport.h"

#include "boot/GlobalCfg.h"
#include "config/Tables.h"

using namespace BootTest;
using Engine::LogCapture;
using Engine::LogLevel;
using Zarn::Data::GlobalCfg;
using Zarn::Data::LangType;

namespace {

// The empty English text in the second row separates a key that is present but blank from a key
// that is absent.
constexpr const char* kLanguageRows = R"([
  {"key": "k_a", "chinese": "甲", "english": "A", "thailand": "ก"},
  {"key": "k_empty_en", "chinese": "乙", "english": "", "thailand": "ข"}
])";

} // namespace

class GlobalCfgTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        // The pointer form of the cast gives null if another class is registered, which the next
        // line turns into a clean test failure.
        cfg = dynamic_cast<GlobalCfg*>(&Zarn::ZarnBase::Interface().GetModel<Zarn::Data::IGlobalCfg>());
        ASSERT_NE(cfg, nullptr);
        cfg->SetLanguage(languages.DataList());
    }
    cfg::langue::TbLanguage languages{std::string_view(kLanguageRows)};
    GlobalCfg* cfg = nullptr;
};

TEST_F(GlobalCfgTest, EveryRowEntersAllThreeDictionaries) {
    for (const auto* dic : {&cfg->ChineseDic(), &cfg->EnglishDic(), &cfg->ThailandDic()}) {
        EXPECT_EQ(dic->size(), 2u);
        EXPECT_TRUE(dic->contains("k_empty_en"));
    }
    EXPECT_EQ(cfg->EnglishDic().at("k_empty_en"), "");
}

struct LangCase {
    // Held as an int so that values outside the enumeration, such as 3 and -1, can be listed as
    // cases.
    int language;
    const char* text;
};

class GlobalCfgLangTest : public GlobalCfgTest, public ::testing::WithParamInterface<LangCase> {};

TEST_P(GlobalCfgLangTest, LookupUsesTheCurrentLanguageAndChineseOutsideTheRange) {
    cfg->SetCurLanguage(static_cast<LangType>(GetParam().language));
    LogCapture log;
    EXPECT_EQ(cfg->GetLangVal("k_a"), GetParam().text);
    // Falling back to Chinese is silent: language 3 gives "甲" and logs nothing.
    EXPECT_EQ(log.Lines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, GlobalCfgLangTest,
                         ::testing::Values(LangCase{0, "甲"}, LangCase{1, "A"}, LangCase{2, "ก"},
                                           LangCase{3, "甲"}, LangCase{-1, "甲"}));

TEST_F(GlobalCfgTest, MissingKeyWarnsOncePerLookupWithoutFallback) {
    cfg->SetCurLanguage(LangType::English);
    LogCapture log;
    EXPECT_EQ(cfg->GetLangVal("k_none"), "");
    EXPECT_EQ(cfg->GetLangVal("k_none"), "");
    // A miss is not remembered: two lookups of the same key give two warnings.
    EXPECT_EQ(log.Count(LogLevel::Warning, "language key:k_none不存在"), 2);
    // An empty text is a found key: no warning, no other language.
    EXPECT_EQ(cfg->GetLangVal("k_empty_en"), "");
    // Still the two lines from k_none, so reading the blank English text added none.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(GlobalCfgTest, SettingsLookupTakesTheFirstMatchAndLogsAMiss) {
    cfg::config::TbConfig rows{std::string_view(R"([
      {"id": 100007, "name": "blue debris", "config": "10"},
      {"id": 100008, "name": "purple debris", "config": "20"}
    ])")};
    cfg->SetTbCfg(rows.DataList());
    const auto* row = cfg->GetTbCfg(100008);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Config(), "20");
    EXPECT_EQ(cfg->GetTbCfg(100007)->Config(), "10");

    Zarn::Uti::MyLog::SetEnabled(true); // the game's own log is silent otherwise
    LogCapture log;
    // An unknown id yields null, so callers must check the row before using it.
    EXPECT_EQ(cfg->GetTbCfg(5), nullptr);
    EXPECT_EQ(log.Count("wrong cfg id :5"), 1);
}

TEST_F(GlobalCfgTest, TryGetLangValReadsTheGivenDictionary) {
    LogCapture log;
    EXPECT_EQ(GlobalCfg::TryGetLangVal(cfg->ThailandDic(), "k_a"), "ก");
    EXPECT_EQ(GlobalCfg::TryGetLangVal({}, "k_a"), "");
    // The first lookup finds its key; the single warning comes from the empty dictionary.
    EXPECT_EQ(log.Count(LogLevel::Warning, "language key:k_a不存在"), 1);
}
