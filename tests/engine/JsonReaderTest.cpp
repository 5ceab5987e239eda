/*
 * Checks a JSON reader on sound documents, on faulty ones and on nesting depth. ReadJson returns a
 * result that is empty on failure and then fills the optional JsonReadError with a path to the
 * place and a reason. The refusals run from a table that pins down both, and the depth test builds
 * its documents in code to land exactly on either side of the limit.
 */
#include "engine/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

using Engine::JsonReadError;
using Engine::ReadJson;

TEST(JsonReader, ReadsDocumentsAndSkipsAByteOrderMark) {
    auto doc = ReadJson("\xEF\xBB\xBF{\"a\": [1, -2, 3.5, \"x\", null, true], \"b\": {}}");
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["a"][0], 1);
    EXPECT_EQ((*doc)["a"][1], -2);
    EXPECT_EQ((*doc)["a"][2], 3.5);
    EXPECT_EQ((*doc)["a"][3], "x");
    EXPECT_TRUE((*doc)["a"][4].is_null());
    EXPECT_TRUE((*doc)["b"].is_object());
    EXPECT_EQ(ReadJson("  7 ").value(), 7);
}

TEST(JsonReader, RefusesWithThePlaceAndTheReason) {
    struct Case {
        std::string text;
        // A JSON Pointer, empty for the whole document. A slash inside a key is written ~1, so the
        // key k/1 appears as k~11.
        std::string path;
        std::string what; // the start of the reason
    };
    const Case cases[] = {
        {R"({"name": "x",)", "", "not valid JSON: parse error at line 1, column 14"},
        {R"({"a": [1, 2, {"b": tru}]})", "/a/2/b", "not valid JSON: "},
        {"", "", "not valid JSON: "},
        {"\xEF\xBB\xBF", "", "not valid JSON: "},
        {R"({"a": {"size": 1e400}})", "/a/size", "number 1e400 is outside the range of a double"},
        {R"([0, -1e999])", "/1", "number -1e999 is outside the range of a double"},
        {R"({"name": "a", "name": "b"})", "/name", "key \"name\" given twice"},
        {R"({"list": [{}, {"k/1": 1, "k/1": 2}]})", "/list/1/k~11", "key \"k/1\" given twice"},
    };
    for (const Case& c : cases) {
        JsonReadError error;
        EXPECT_FALSE(ReadJson(c.text, &error)) << c.text;
        EXPECT_EQ(error.path, c.path) << c.text << " -> " << error.ToString();
        EXPECT_EQ(error.what.rfind(c.what, 0), 0u) << c.text << " -> " << error.ToString();
        // The JSON library's own message prefix must not leak into the reason.
        EXPECT_EQ(error.what.find("[json.exception"), std::string::npos) << error.what;
    }
}

TEST(JsonReader, RefusesDeepNestingAtTheLimit) {
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += "{\"c\":[";
        }
        text += "0";
        for (int i = 0; i < depth; ++i) {
            text += "]}";
        }
        return text;
    };
    EXPECT_TRUE(ReadJson(nested(64))) << "128 levels: objects and arrays count alike";
    JsonReadError error;
    EXPECT_FALSE(ReadJson(nested(65), &error));
    EXPECT_EQ(error.what, "nested deeper than 128 levels");
    EXPECT_EQ(error.path.rfind("/c/0/c/0/", 0), 0u) << error.path;
    // Far beyond the limit: refused early, neither the stack nor memory grows with the depth.
    EXPECT_FALSE(ReadJson(nested(100000), &error));
    EXPECT_EQ(error.what, "nested deeper than 128 levels");
    EXPECT_FALSE(ReadJson(std::string(1000000, '['), &error));
    // The third argument sets the limit: three pairs of object and array are 6 levels and pass,
    // four are 8 and fail.
    EXPECT_TRUE(ReadJson(nested(3), nullptr, 6));
    EXPECT_FALSE(ReadJson(nested(4), nullptr, 6));
}
