// The one reader of the skill-event document: what it accepts, and the path it names for what it
// refuses. (The game's and the validator's use of it: tests/api/SkillDataTest.cpp.)
#include "config/SkillEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Zarn::Data::AniEvt;

// Turns the reader's exception into its text, so that cases can compare plain strings. An accepted
// document gives an empty text.
std::string ParseError(const std::string& json) {
    try {
        cfg::ParseSkillEvents(json);
        return "";
    } catch (const cfg::ConfigError& error) {
        return error.what();
    }
}

// A document of one hero "A" whose "attack1" holds the given events.
std::string WithEvents(const std::string& events) {
    // The text goes between the brackets unchanged, so it may be one event, several separated by
    // commas, or something that is no event. The tail closes the event list, the animation map,
    // the hero and the document, in that order.
    return R"({"A":{"charaNam":"A","AniEvtArr":{"attack1":[)" + events + "]}}}";
}

TEST(SkillEvents, AbsentMembersKeepTheirDefaultsAndNullStringsReadEmpty) {
    const auto doc = cfg::ParseSkillEvents(
        R"({"A":{"AniEvtArr":{"attack1":[{},{"evtType":null,"evtId":null,"timeStamp":7,"extra":[1]}]}},)"
        R"("B":{"charaNam":null,"AniEvtArr":null}})");
    const auto& a = doc.at("A");
    // The hero's name stays empty when the member is absent; it is not filled in from the key "A".
    EXPECT_EQ(a.charaNam, "");
    ASSERT_EQ(a.AniEvtArr.at("attack1").size(), 2u);
    // The two scales default to 1 and the other numbers to 0, so an event that gives no scale
    // keeps its natural size.
    EXPECT_EQ(a.AniEvtArr.at("attack1")[0], (AniEvt{0, "", "", 0.f, 0.f, 1.f, 1.f}));
    // The unknown member "extra" is passed over without an error, and the null strings read the
    // same as absent ones.
    EXPECT_EQ(a.AniEvtArr.at("attack1")[1], (AniEvt{7, "", "", 0.f, 0.f, 1.f, 1.f}));
    // Null for the whole animation map means no animations, whereas null for a single event list
    // is refused, as the EventListNull case shows.
    EXPECT_TRUE(doc.at("B").AniEvtArr.empty());
}

TEST(SkillEvents, ByteOrderMarkAtTheStartIsSkipped) {
    // The three bytes are the UTF-8 byte order mark, which some editors put at the start of a
    // file; it is no part of JSON.
    const auto doc = cfg::ParseSkillEvents("\xEF\xBB\xBF" + WithEvents(R"({"timeStamp":5,"evtId":"fx"})"));
    EXPECT_EQ(doc.at("A").AniEvtArr.at("attack1").at(0).evtId, "fx");
}

TEST(SkillEvents, ExtremeButFittingNumbersAreKept) {
    const auto doc = cfg::ParseSkillEvents(
        WithEvents(R"({"timeStamp":2147483647,"x":-3.4e38,"y":1e-50,"scaleX":0,"scaleY":2.5})"));
    const AniEvt& e = doc.at("A").AniEvtArr.at("attack1").at(0);
    // This is the largest value a signed 32-bit integer can hold, so the upper limit itself is
    // accepted.
    EXPECT_EQ(e.timeStamp, 2147483647);
    // The largest float is about 3.4028e38, so -3.4e38 just fits, while the 1e39 among the
    // refusals does not.
    EXPECT_FLOAT_EQ(e.x, -3.4e38f);
    // 1e-50 is smaller than the smallest positive float, about 1.4e-45, and becomes 0. Too small a
    // number is rounded, too large a one is refused.
    EXPECT_EQ(e.y, 0.f);
    EXPECT_FLOAT_EQ(e.scaleY, 2.5f);
}

struct Refusal {
    // Becomes the last part of the test's name, so gtest needs it to be unique and free of blanks
    // and punctuation.
    const char* name;
    std::string json;
    std::string message;
};

class SkillEventsRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(SkillEventsRefused, NamesThePath) {
    // The whole message is compared, so the wording of the path is part of what is fixed here. A
    // document accepted by mistake gives an empty text and fails too.
    EXPECT_EQ(ParseError(GetParam().json), GetParam().message);
}

// Paths run from the outside in: the hero, the member, the animation, the element counted from 0,
// then the event's member. Hero and animation names stand alone in quotes, members follow the word
// key, and a name given twice is written with key at either level. For the limits, 1e10 is a whole
// number but lies above 2147483647, and the 40 nested brackets exceed the 32 levels allowed.
INSTANTIATE_TEST_SUITE_P(
    Documents, SkillEventsRefused,
    ::testing::Values(
        Refusal{"Empty", "", "allSkillData: not valid JSON: Empty: no JSON found"},
        Refusal{"RootArray", "[]", "allSkillData: expected an object, found an array"},
        Refusal{"HeroNumber", R"({"A":3})", R"(allSkillData: "A": expected an object, found a number)"},
        Refusal{"CharaNamNumber", R"({"A":{"charaNam":5}})",
                R"(allSkillData: "A": key "charaNam": expected a string, found a number)"},
        Refusal{"AnimationsArray", R"({"A":{"AniEvtArr":[]}})",
                R"(allSkillData: "A": key "AniEvtArr": expected an object, found an array)"},
        Refusal{"EventListNull", R"({"A":{"AniEvtArr":{"attack1":null}}})",
                R"(allSkillData: "A": key "AniEvtArr": "attack1": expected an array, found null)"},
        Refusal{
            "EventNumber", WithEvents("1"),
            R"(allSkillData: "A": key "AniEvtArr": "attack1": element 0: expected an object, found a number)"},
        Refusal{"TimeStampString", WithEvents(R"({"timeStamp":"x"})"),
                R"(allSkillData: "A": key "AniEvtArr": "attack1": element 0: key "timeStamp": )"
                "expected a number, found a string"},
        Refusal{"TimeStampBeyondInt", WithEvents(R"({"timeStamp":1e10})"),
                R"(allSkillData: "A": key "AniEvtArr": "attack1": element 0: key "timeStamp": )"
                "expected a 32-bit whole number, found 1e+10"},
        // Beyond 64 bits the JSON reader itself refuses the integer.
        Refusal{"TimeStampHugeInteger", WithEvents(R"({"timeStamp":99999999999999999999})"),
                "allSkillData: not valid JSON: Problem while parsing a number"},
        Refusal{"CoordinateBeyondFloat", WithEvents(R"({"x":1e39})"),
                R"(allSkillData: "A": key "AniEvtArr": "attack1": element 0: key "x": )"
                "expected a 32-bit floating-point number, found 1e+39"},
        Refusal{"ScaleNull", WithEvents(R"({"scaleX":null})"),
                R"(allSkillData: "A": key "AniEvtArr": "attack1": element 0: key "scaleX": )"
                "expected a number, found null"},
        Refusal{"HeroTwice", R"({"A":{},"B":{},"A":{}})", R"(allSkillData: key "A": given twice)"},
        Refusal{"AnimationTwice", R"({"A":{"AniEvtArr":{"attack1":[],"skill1":[],"attack1":[]}}})",
                R"(allSkillData: "A": key "AniEvtArr": key "attack1": given twice)"},
        Refusal{"MemberTwice", R"({"A":{"charaNam":"A","charaNam":"B"}})",
                R"(allSkillData: "A": key "charaNam": given twice)"},
        Refusal{"EventKeyTwice", WithEvents(R"({"evtId":"a","timeStamp":1,"evtId":"b"})"),
                R"(allSkillData: "A": key "AniEvtArr": "attack1": element 0: key "evtId": given twice)"},
        Refusal{"TooDeep", WithEvents(R"({"extra":)" + std::string(40, '[') + std::string(40, ']') + "}"),
                "allSkillData: nested deeper than 32 levels"},
        Refusal{"Truncated", R"({"A":)",
                "allSkillData: not valid JSON: The JSON document has an improper structure: missing or "
                "superfluous commas, braces, missing keys, etc."}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

TEST(SkillEvents, AnimationLengthsAreRefusedWhenTheyCannotBeTimes) {
    // A length may be written as a fraction or as a whole number; both are read as a double.
    const auto ok = cfg::ParseAnimationDurations(R"({"A":{"attack1":0.8,"die":1}})");
    EXPECT_DOUBLE_EQ(ok.at("A").at("die"), 1.0);
    // In turn: a negative length, one far too large, a text, an animation given twice, and a hero
    // that is not an object. The second shows only that 1e7 is refused, not where the limit lies.
    for (const char* bad : {R"({"A":{"attack1":-1}})", R"({"A":{"attack1":1e7}})", R"({"A":{"attack1":"x"}})",
                            R"({"A":{"attack1":1,"attack1":2}})", R"({"A":3})"}) {
        // The document is streamed into the failure text, since the loop would otherwise not tell
        // which one was accepted.
        EXPECT_THROW(cfg::ParseAnimationDurations(bad), cfg::ConfigError) << bad;
    }
}

// ---- the writer ----------------------------------------------------------------------------

std::string ReadShipped() {
    std::ifstream in(std::string(ZARN_ASSET_DIR) + "/AssetRaw/Configs/allSkillData.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SkillEventsWriter, TheShippedDocumentWritesBackToTheSameBytes) {
    const std::string shipped = ReadShipped();
    ASSERT_FALSE(shipped.empty());
    ASSERT_EQ(shipped.back(), '\n'); // a save ends the file with a line end
    const std::string body = shipped.substr(0, shipped.size() - 1);
    EXPECT_EQ(cfg::WriteSkillEvents(cfg::ParseSkillEvents(shipped)), body);
}

TEST(SkillEventsWriter, KeepsTheDocumentsOrderOfHeroesAndAnimations) {
    const std::string text =
        R"({"Zed":{"charaNam":"Zed","AniEvtArr":{"skill1":[],"attack1":[{"timeStamp":1,)"
        R"("evtType":"Effect","evtId":"fx","x":0.6,"y":-0.25,"scaleX":1.0,"scaleY":2.5}]}},)"
        R"("Amy":{"charaNam":"Amy","AniEvtArr":{}}})";
    const auto doc = cfg::ParseSkillEvents(text);
    EXPECT_EQ(doc.begin()->first, "Zed");
    EXPECT_EQ(doc.at("Zed").AniEvtArr.begin()->first, "skill1");
    EXPECT_EQ(cfg::WriteSkillEvents(doc), text);
}

TEST(SkillEventsWriter, FloatsAreTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {Case{0.6f, "0.6"}, Case{1.f, "1.0"}, Case{-0.f, "-0.0"}, Case{0.0001f, "0.0001"},
                          Case{1e-5f, "1e-05"}, Case{100000.f, "100000.0"}, Case{1.5e16f, "1.5e+16"},
                          Case{123456789.f, "123456790.0"}, Case{3.4028235e38f, "3.4028235e+38"},
                          Case{1e-45f, "1e-45"}, Case{0.1f + 0.2f, "0.3"}, Case{-2.5f, "-2.5"}}) {
        EXPECT_EQ(cfg::FloatText(c.value), c.text) << c.text;
        EXPECT_EQ(std::strtof(cfg::FloatText(c.value).c_str(), nullptr), c.value) << c.text;
    }
}

TEST(SkillEventsWriter, EscapesOnlyWhatJsonNeedsAndRefusesNonFiniteNumbers) {
    Zarn::Data::SkillDataMap map;
    map["白雪\"公主\\"].charaNam = "a\nb\x01";
    EXPECT_EQ(cfg::WriteSkillEvents(map), R"({"白雪\"公主\\":{"charaNam":"a\nb\u0001","AniEvtArr":{}}})");
    EXPECT_EQ(cfg::ParseSkillEvents(cfg::WriteSkillEvents(map)), map);

    map["B"].AniEvtArr["attack1"].push_back(AniEvt{5, "Effect", "fx", std::nanf(""), 0.f, 1.f, 1.f});
    try {
        cfg::WriteSkillEvents(map);
        ADD_FAILURE() << "a NaN was written";
    } catch (const cfg::ConfigError& e) {
        EXPECT_STREQ(e.what(), R"(allSkillData: "B": "attack1": element 0: NaN cannot be written as JSON)");
    }
}

} // namespace
