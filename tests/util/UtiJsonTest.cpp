/*
 * Exercises UtiJson's save, parse and text-asset calls, the save and load tests against real files
 * in a temporary folder. The fixture points the application's data path at that folder, so a
 * document saved under a short name can be read back raw with ReadFile, or planted with WriteFile
 * before a parse. Log lines are checked as closely as results: a LogCapture opened just before a
 * call collects what it reports. The data path, quiet flag and MyLog switch are set through static
 * calls and outlive a test object, so TearDown has to put them back.
 */
#include "util/UtiJson.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "util/MyLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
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
// The generated from_json looks up each of the three keys with at(), so a missing key or a wrong
// type throws. That makes {"effectName": 5} a failing document below.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EffectEvt, effectName, timeStamp, targets)

using SkillMap = std::map<std::string, std::vector<EffectEvt>>;

// One field of each number type the helpers meet.
struct Numbers {
    int i = 0;
    unsigned u = 0;
    int64_t l = 0;
    float f = 0.f;
    double d = 0.0;
    std::vector<int> list;
    bool operator==(const Numbers&) const = default;
};
// Each inner list is a pair that starts with a string, which is why nlohmann builds an object here
// and not an array.
void to_json(nlohmann::json& j, const Numbers& n) {
    j = {{"i", n.i}, {"u", n.u}, {"l", n.l}, {"f", n.f}, {"d", n.d}, {"list", n.list}};
}
// Absent keys leave the field at its default, so a test text can name just the one field it is
// about.
void from_json(const nlohmann::json& j, Numbers& n) {
    auto read = [&j](const char* key, auto& field) {
        if (auto it = j.find(key); it != j.end()) {
            it->get_to(field);
        }
    };
    read("i", n.i);
    read("u", n.u);
    read("l", n.l);
    read("f", n.f);
    read("d", n.d);
    read("list", n.list);
}

std::string ReadFile(const fs::path& p) {
    // Binary mode keeps the bytes untouched for exact comparison. A file that cannot be opened
    // reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
    // The parse tests plant files before any save has made the folder. The stream below is a
    // temporary, closed at the end of its statement, so the text can be read as soon as this
    // returns.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A fresh data path for each test; the previous one comes back afterwards.
class UtiJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zarn_utijson_XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, hence the writable string. A fatal
        // failure here also skips the test body.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Must be read before the next line replaces it.
        oldDataPath_ = Engine::Application::DataPath();
        Engine::Application::SetDataPath(root_.string());
        // Quiet does not hide lines from a LogCapture; the tests below count on that.
        Engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        Engine::Log::SetQuiet(false);
        MyLog::SetEnabled(false);
        Engine::Application::SetDataPath(oldDataPath_);
        // With an error_code, a failed clean-up does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path Configs() const { return root_ / "AssetRaw" / "Configs"; }

    fs::path root_;
    std::string oldDataPath_;
};

// Picked for the awkward parts of a round trip: non-ASCII keys and names, an empty target list,
// and 0.0001f, which has no exact binary form.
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
    // The format is compact, with one newline at the end.
    EXPECT_EQ(text, nlohmann::json(kSkills).dump() + "\n");
    EXPECT_NE(text.find("白雪公主"), std::string::npos); // UTF-8 as is, not \u escapes
    EXPECT_FALSE(fs::exists(Configs() / "allSkillData.Json.tmp"));

    const std::optional<SkillMap> back = UtiJson::ParseJsonByPath<SkillMap>("allSkillData");
    ASSERT_TRUE(back.has_value());
    // Exact equality works for the floats because each is widened to double, printed with enough
    // digits to restore it, and narrowed back to the same value.
    EXPECT_EQ(*back, kSkills);

    // A second save replaces the contents.
    SkillMap fewer{{"bob", {}}};
    ASSERT_TRUE(UtiJson::SaveJson("allSkillData", fewer));
    // An empty optional never equals a value, so this also checks that the parse succeeded.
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
        // The order matters: the path of a newly made file, then its contents, then the success
        // message.
        EXPECT_EQ(lines, (std::vector<std::string>{path, "内容[1,2]", "保存成功"}));
    }
    {
        Engine::LogCapture capture; // the file exists now: its path is not written again
        ASSERT_TRUE(UtiJson::SaveJson("cfg", std::vector<int>{3}));
        // Fatal on a mismatch, because the next two lines index into the result.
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
    // Switched on so that the missing success message further down means something; with MyLog off
    // it would be absent anyway.
    MyLog::SetEnabled(true);
    Engine::LogCapture capture;
    // An empty map differs from kSkills, so a write that slipped through would show in the
    // comparison with the earlier text.
    EXPECT_FALSE(UtiJson::SaveJson("allSkillData", SkillMap{}));
    EXPECT_TRUE(fs::is_directory(Configs() / "allSkillData.Json.tmp")); // not ours to remove
    EXPECT_EQ(ReadFile(Configs() / "allSkillData.Json"), before);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "allSkillData.Json"), 1);
    EXPECT_EQ(capture.Count("保存成功"), 0);
    EXPECT_EQ(UtiJson::ParseJsonByPath<SkillMap>("allSkillData"), kSkills);
}

TEST_F(UtiJsonTest, BrokenUtf8IsReplacedInsteadOfLosingTheSave) {
    // The byte FF cannot occur in UTF-8, and a strict dump would throw on it. The save replaces it
    // with U+FFFD, whose bytes are EF BF BD, and leaves "ok" alone.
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
    // Empty, blank and null texts count as "nothing there" and stay silent; text that is broken or
    // of the wrong shape must warn once. Neither kind gives an object.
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
        // A new capture for each case keeps the counts apart, and it opens after the file has been
        // planted.
        Engine::LogCapture capture;
        EXPECT_FALSE(UtiJson::ParseJsonByPath<SkillMap>("allSkillData").has_value()) << c.text;
        EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "allSkillData.Json"), c.warns ? 1 : 0) << c.text;
        EXPECT_FALSE(UtiJson::ParseJson<SkillMap>(c.text).has_value()) << c.text;
    }
}

TEST_F(UtiJsonTest, NumbersThatDoNotFitTheirFieldAreRefusedWithTheirPlace) {
    // The value it "would become" is the wrapped one: 10000000000 - 2 * 4294967296 = 1410065408
    // for a 32-bit int, and 3000000000 - 4294967296 = -1294967296. The other refusals name the
    // kind of number the field takes, or the fault in the text. The leading path is a JSON
    // pointer, so /list/2 is the third element.
    const struct {
        const char* text;
        const char* warning; // what the warning says after "no object read from text: "
    } cases[] = {
        {R"({"i": 1e10})", "/i: 10000000000 does not fit its field (it would become 1410065408)"},
        {R"({"i": 3000000000})", "/i: 3000000000 does not fit its field (it would become -1294967296)"},
        {R"({"i": 3e50})", "/i: 3e+50 does not fit its field (a whole number)"},
        {R"({"i": 2.5})", "/i: 2.5 does not fit its field (a whole number)"},
        {R"({"u": -1})", "/u: -1 does not fit its field (it would become 4294967295)"},
        {R"({"l": 1e19})", "/l: 1e+19 does not fit its field (a whole number)"},
        {R"({"l": 18446744073709551615})",
         "/l: 18446744073709551615 does not fit its field (it would become -1)"},
        {R"({"f": 1e39})", "/f: 1e+39 does not fit its field (a single-precision number)"},
        {R"({"f": -3.5e38})", "/f: -3.5e+38 does not fit its field (a single-precision number)"},
        {R"({"list": [1, 2, 1e10]})",
         "/list/2: 10000000000 does not fit its field (it would become 1410065408)"},
        {R"({"d": 1e400})", "/d: number 1e400 is outside the range of a double"},
        {R"({"i": 1, "i": 2})", "/i: key \"i\" given twice"},
    };
    for (const auto& c : cases) {
        Engine::LogCapture capture;
        EXPECT_FALSE(UtiJson::ParseJson<Numbers>(c.text).has_value()) << c.text;
        ASSERT_EQ(capture.Lines().size(), 1u) << c.text;
        EXPECT_EQ(capture.Lines()[0].text, std::string("UtiJson: no object read from text: ") + c.warning);
    }
    // What does fit is read exactly, whole numbers written with a fraction or an exponent too.
    const auto fits = UtiJson::ParseJson<Numbers>(
        R"({"i": -2147483648, "u": 4294967295, "l": 9007199254740993, "f": 3.4e38, "d": 1e308,
            "list": [3.0, 1e3, -0.0]})");
    ASSERT_TRUE(fits.has_value());
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it survives only if it never
    // passes through one. The list shows 3.0, 1e3 and -0.0 accepted as the ints 3, 1000 and 0.
    EXPECT_EQ(*fits, (Numbers{INT32_MIN, UINT32_MAX, 9007199254740993, 3.4e38f, 1e308, {3, 1000, 0}}));
    // Rounding 0.1 to the nearest float is not a misfit. 16777217 is 2^24 + 1, one more than a
    // float can count to exactly, and must still reach the int unchanged.
    EXPECT_EQ(UtiJson::ParseJson<Numbers>(R"({"f": 0.1, "i": 16777217})")->f, 0.1f);
}

TEST_F(UtiJsonTest, DeepDocumentsAreRefused) {
    // The brackets are never closed either, so the depth warning shows that the limit is met
    // before the end of the text.
    std::string deep(100000, '[');
    Engine::LogCapture capture;
    EXPECT_FALSE(UtiJson::ParseJson<std::vector<int>>(deep).has_value());
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning, "nested deeper than 128 levels"), 1);
}

// By default nlohmann writes such values as null, which would lose the number without a word. The
// save must fail instead and name the element, here index 1.
TEST_F(UtiJsonTest, NaNAndInfinityAreNeverSaved) {
    ASSERT_TRUE(UtiJson::SaveJson("cfg", std::vector<float>{1.f}));
    const std::string before = ReadFile(Configs() / "cfg.Json");
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Engine::LogCapture capture;
        EXPECT_FALSE(UtiJson::SaveJson("cfg", std::vector<float>{2.f, bad}));
        EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "/1: "), 1);
        EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "cannot be written as JSON"), 1);
        EXPECT_EQ(ReadFile(Configs() / "cfg.Json"), before) << "the old file stays";
    }
}

TEST_F(UtiJsonTest, ParseJsonOfText) {
    EXPECT_EQ(UtiJson::ParseJson<std::vector<int>>("[1,2,3]"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(UtiJson::ParseJson<EffectEvt>(R"({"effectName":"e","timeStamp":2.5,"targets":[7]})"),
              (EffectEvt{"e", 2.5f, {7}}));
    // A byte-order mark in front, as some editors write it.
    EXPECT_EQ(UtiJson::ParseJson<std::vector<int>>("\xEF\xBB\xBF[4]"), (std::vector<int>{4}));
}

// Needs no data path, so it runs without the fixture and sets and clears the quiet flag itself.
TEST(UtiJsonLoadByteBuf, ReadsTheTextAssetsTheResourceSystemHasLoaded) {
    using Zarn::Uti::UtiJson;
    Engine::LogCapture log;
    Engine::Log::SetQuiet(true);
    EXPECT_EQ(UtiJson::LoadByteBuf("item_tbitem"), std::nullopt); // no source installed
    EXPECT_TRUE(log.Contains("LoadByteBuf: no text assets"));
    // The source returns nullopt for a name it does not know, and LoadByteBuf passes that on.
    UtiJson::SetTextAssetSource([](std::string_view name) -> std::optional<std::string> {
        if (name == "item_tbitem") {
            return std::string("[]");
        }
        return std::nullopt;
    });
    EXPECT_EQ(UtiJson::LoadByteBuf("item_tbitem"), "[]");
    EXPECT_EQ(UtiJson::LoadByteBuf("card_tbcard"), std::nullopt);
    // An empty function uninstalls the source, so later tests do not find this one.
    UtiJson::SetTextAssetSource({});
    Engine::Log::SetQuiet(false);
}
