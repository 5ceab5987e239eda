#include "util/UtiJson.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "util/MyLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using Zarn::Uti::MyLog;
using Zarn::Uti::UtiJson;

namespace fs = std::filesystem;

namespace {

struct EffectEvt {
    std::string effectName;
    float timeStamp = 0.f;
    std::vector<int> targets;
    bool operator==(const EffectEvt&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EffectEvt, effectName, timeStamp, targets)

using SkillMap = std::map<std::string, std::vector<EffectEvt>>;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A fresh data path for each test; the previous one comes back afterwards.
class UtiJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zarn_utijson_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        oldDataPath_ = Engine::Application::DataPath();
        Engine::Application::SetDataPath(root_.string());
        Engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        Engine::Log::SetQuiet(false);
        MyLog::SetEnabled(false);
        Engine::Application::SetDataPath(oldDataPath_);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path Configs() const { return root_ / "AssetRaw" / "Configs"; }

    fs::path root_;
    std::string oldDataPath_;
};

const SkillMap kSkills{
    {"alice", {{"Effect_火焰", 0.25f, {1, 2}}, {"Effect_Hit", 1.5f, {}}}},
    {"白雪公主", {{"Effect_冰", 0.0001f, {3}}}},
};

} // namespace

TEST_F(UtiJsonTest, PathsLieUnderTheDataPath) {
    EXPECT_EQ(UtiJson::JsonPath(), root_.string() + "/AssetRaw/Configs/");
    EXPECT_EQ(UtiJson::FilePath("allSkillData"), root_.string() + "/AssetRaw/Configs/allSkillData.Json");
}

TEST_F(UtiJsonTest, SaveAndParseRoundTrip) {
    EXPECT_FALSE(UtiJson::CheckJsonExist("allSkillData"));
    ASSERT_TRUE(UtiJson::SaveJson("allSkillData", kSkills)); // the folder is created on the way
    EXPECT_TRUE(UtiJson::CheckJsonExist("allSkillData"));

    const std::string text = ReadFile(Configs() / "allSkillData.Json");
    EXPECT_EQ(text, nlohmann::json(kSkills).dump() + "\n");
    EXPECT_NE(text.find("白雪公主"), std::string::npos); // UTF-8 as is, not \u escapes
    EXPECT_FALSE(fs::exists(Configs() / "allSkillData.Json.tmp"));

    const std::optional<SkillMap> back = UtiJson::ParseJsonByPath<SkillMap>("allSkillData");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, kSkills);

    // A second save replaces the contents.
    SkillMap fewer{{"bob", {}}};
    ASSERT_TRUE(UtiJson::SaveJson("allSkillData", fewer));
    EXPECT_EQ(UtiJson::ParseJsonByPath<SkillMap>("allSkillData"), fewer);
}

TEST_F(UtiJsonTest, SaveLogsThroughMyLogOnlyWhenItIsOn) {
    {
        Engine::LogCapture capture;
        ASSERT_TRUE(UtiJson::SaveJson("quiet", std::vector<int>{1, 2}));
        EXPECT_TRUE(capture.Lines().empty());
    }
    MyLog::SetEnabled(true);
    const std::string path = UtiJson::FilePath("cfg");
    {
        Engine::LogCapture capture;
        ASSERT_TRUE(UtiJson::SaveJson("cfg", std::vector<int>{1, 2}));
        std::vector<std::string> lines;
        for (const auto& l : capture.Lines()) {
            lines.push_back(l.text);
        }
        EXPECT_EQ(lines, (std::vector<std::string>{path, "内容[1,2]", "保存成功"}));
    }
    {
        Engine::LogCapture capture; // the file exists now: its path is not written again
        ASSERT_TRUE(UtiJson::SaveJson("cfg", std::vector<int>{3}));
        ASSERT_EQ(capture.Lines().size(), 2u);
        EXPECT_EQ(capture.Lines()[0].text, "内容[3]");
        EXPECT_EQ(capture.Lines()[1].text, "保存成功");
    }
}

TEST_F(UtiJsonTest, FailedSaveKeepsTheOldFile) {
    ASSERT_TRUE(UtiJson::SaveJson("allSkillData", kSkills));
    const std::string before = ReadFile(Configs() / "allSkillData.Json");
    // The temporary file cannot be made: a folder stands in its place.
    fs::create_directories(Configs() / "allSkillData.Json.tmp");
    MyLog::SetEnabled(true);
    Engine::LogCapture capture;
    EXPECT_FALSE(UtiJson::SaveJson("allSkillData", SkillMap{}));
    EXPECT_TRUE(fs::is_directory(Configs() / "allSkillData.Json.tmp")); // not ours to remove
    EXPECT_EQ(ReadFile(Configs() / "allSkillData.Json"), before);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "allSkillData.Json"), 1);
    EXPECT_EQ(capture.Count("保存成功"), 0);
    EXPECT_EQ(UtiJson::ParseJsonByPath<SkillMap>("allSkillData"), kSkills);
}

TEST_F(UtiJsonTest, BrokenUtf8IsReplacedInsteadOfLosingTheSave) {
    const std::vector<std::string> names{"ok", "bad\xFF"};
    ASSERT_TRUE(UtiJson::SaveJson("names", names));
    const auto back = UtiJson::ParseJsonByPath<std::vector<std::string>>("names");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, (std::vector<std::string>{"ok", "bad\xEF\xBF\xBD"}));
}

TEST_F(UtiJsonTest, MissingFileGivesNoObjectQuietly) {
    Engine::LogCapture capture;
    EXPECT_FALSE(UtiJson::ParseJsonByPath<SkillMap>("allSkillData").has_value());
    EXPECT_FALSE(UtiJson::CheckJsonExist("allSkillData"));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(UtiJsonTest, UnreadableTextGivesNoObject) {
    const struct {
        const char* text;
        bool warns;
    } cases[] = {
        {"", false},
        {"  \n", false},
        {"null", false},
        {"{\"alice\": [", true}, // cut off
        {"not json", true},
        {"[1, 2, 3]", true}, // wrong shape for a map
        {"{\"alice\": [{\"effectName\": 5}]}", true},
    };
    for (const auto& c : cases) {
        WriteFile(Configs() / "allSkillData.Json", c.text);
        Engine::LogCapture capture;
        EXPECT_FALSE(UtiJson::ParseJsonByPath<SkillMap>("allSkillData").has_value()) << c.text;
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "allSkillData.Json"), c.warns ? 1 : 0) << c.text;
        EXPECT_FALSE(UtiJson::ParseJson<SkillMap>(c.text).has_value()) << c.text;
    }
}

TEST_F(UtiJsonTest, ParseJsonOfText) {
    EXPECT_EQ(UtiJson::ParseJson<std::vector<int>>("[1,2,3]"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(UtiJson::ParseJson<EffectEvt>(R"({"effectName":"e","timeStamp":2.5,"targets":[7]})"),
              (EffectEvt{"e", 2.5f, {7}}));
    // A byte-order mark in front, as some editors write it.
    EXPECT_EQ(UtiJson::ParseJson<std::vector<int>>("\xEF\xBB\xBF[4]"), (std::vector<int>{4}));
}

TEST(UtiJsonLoadByteBuf, ReadsTheTextAssetsTheResourceSystemHasLoaded) {
    using Zarn::Uti::UtiJson;
    Engine::LogCapture log;
    Engine::Log::SetQuiet(true);
    EXPECT_EQ(UtiJson::LoadByteBuf("item_tbitem"), std::nullopt); // no source installed
    EXPECT_TRUE(log.Contains("LoadByteBuf: no text assets"));
    UtiJson::SetTextAssetSource([](std::string_view name) -> std::optional<std::string> {
        if (name == "item_tbitem") {
            return std::string("[]");
        }
        return std::nullopt;
    });
    EXPECT_EQ(UtiJson::LoadByteBuf("item_tbitem"), "[]");
    EXPECT_EQ(UtiJson::LoadByteBuf("card_tbcard"), std::nullopt);
    UtiJson::SetTextAssetSource({});
    Engine::Log::SetQuiet(false);
}
