// The game and the validator read the skill-event document with the one reader: a document one of
// them accepts the other accepts alike, and the text the game warns with is the validator's violation.
#include "api/SkillData.h"
#include "config/Validator.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SkillDataReaders, GameAndValidatorAgreeOnEveryDocument) {
    // Among them the forms the game and the validator used to judge differently.
    const char* documents[] = {
        R"({"A":{"charaNam":"A","AniEvtArr":{"attack1":[{"timeStamp":5,"evtId":"fx"}]}}})",
        R"({"A":{"AniEvtArr":{"attack1":[{"evtId":"fx"}]}}})",                // no time stamp, no name
        R"({"A":{"charaNam":"A","AniEvtArr":null}})",                         // no animations
        R"({"A":{"AniEvtArr":{"attack1":[{"timeStamp":5,"evtType":3}]}}})",   // a number for a name
        R"({"A":{"AniEvtArr":{"attack1":[{"timeStamp":5,"x":"left"}]}}})",    // a string for a number
        R"({"A":{"AniEvtArr":{"attack1":[{"timeStamp":1.5e10}]}}})",          // beyond int
        R"({"A":{"AniEvtArr":{"attack1":[{"timeStamp":1,"timeStamp":2}]}}})", // a key twice
        R"({"A":{"AniEvtArr":{"attack1":[]}},"A":{}})",                       // a hero twice
        "\xEF\xBB\xBF{}",                                                     // a byte-order mark
        "[]",
        "",
    };
    Engine::Log::SetQuiet(true);
    for (const char* text : documents) {
        Engine::LogCapture log;
        const auto game = Zarn::Data::ParseSkillDataMap(text);
        const cfg::SkillEventsRead validator = cfg::ReadSkillEvents(text);
        ASSERT_EQ(game.has_value(), validator.document.has_value()) << text;
        if (game) {
            EXPECT_EQ(*game, *validator.document) << text;
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "allSkillData"), 0) << text;
        } else {
            ASSERT_FALSE(validator.error.empty()) << text;
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning, validator.error), 1) << text;
        }
    }
    Engine::Log::SetQuiet(false);
}

} // namespace
