// Building single tables from JSON text: the accepted forms, and the errors a designer gets.
#include "config/Table.h"
#include "config/Rows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cfg::ConfigError;

// The error message of building table Tb from `json`, or "" when it builds.
template <class Tb> std::string BuildError(const std::string& json) {
    // The table lives only inside the try block, so just the error text leaves the function. Only
    // ConfigError is turned into text; an exception of another type passes through and fails the
    // calling test.
    try {
        Tb table(json);
        return "";
    } catch (const ConfigError& error) {
        return error.what();
    }
}

// One bare row object without the surrounding brackets, so a test can wrap it alone, join two with
// a comma, or replace one field first. The values differ from field to field, which makes a
// swapped pair of fields show up in the checks below.
const char* kItemRow = R"({"id":7,"name":"n","nameen":"e","desc":"d","descen":"de","quality":2,"type":3,)"
                       R"("icon":"i","optionid":4,"overlay":99})";

TEST(ConfigTable, EmptyArrayGivesEmptyTable) {
    cfg::item::TbItem table("[]");
    EXPECT_TRUE(table.DataList().empty());
    EXPECT_TRUE(table.DataMap().empty());
    // A lookup that may miss goes through GetOrDefault, which answers with a null pointer. Get and
    // operator[] throw for the same situation.
    EXPECT_EQ(table.GetOrDefault(1), nullptr);
}

TEST(ConfigTable, RowWithExtraKeyLoads) {
    // The two unknown keys have different shapes. "comment" is a plain string, while "nested"
    // holds an object with an array inside, so the whole value has to be skipped and not just one
    // token.
    const std::string json = R"([{"id":1,"exp":120,"comment":"extra","nested":{"a":[1,2]}}])";
    cfg::accountlevelup::TbAccountLevelUp table(json);
    ASSERT_EQ(table.DataList().size(), 1u);
    EXPECT_EQ(table.Get(1).Exp(), 120);
}

TEST(ConfigTable, RowsKeepFileOrderAndMapByKey) {
    // The ids run 3, 1, 2, so file order, key order and list position all disagree. A table that
    // sorted its rows, or that used the key as an index, would fail here.
    cfg::accountlevelup::TbAccountLevelUp table(R"([{"id":3,"exp":30},{"id":1,"exp":10},{"id":2,"exp":20}])");
    ASSERT_EQ(table.DataList().size(), 3u);
    EXPECT_EQ(table.DataList()[0].Id(), 3);
    EXPECT_EQ(table.DataList()[2].Id(), 2);
    EXPECT_EQ(table[1].Exp(), 10);
    // Comparing addresses shows that the map points at the rows in the list and holds no copies.
    // Whatever moves the list's rows after loading would leave these pointers dangling.
    EXPECT_EQ(table.DataMap().at(2), &table.DataList()[2]);
}

TEST(ConfigTable, ReadsEveryFieldOfARow) {
    // The adjacent raw strings of the constant form a single object, so the brackets added here
    // make a table of exactly one row with key 7.
    cfg::item::TbItem table(std::string("[") + kItemRow + "]");
    const cfg::item::Item& item = table.Get(7);
    EXPECT_EQ(item.Name(), "n");
    EXPECT_EQ(item.Descen(), "de");
    EXPECT_EQ(item.Quality(), 2);
    EXPECT_EQ(item.Type(), 3);
    EXPECT_EQ(item.Icon(), "i");
    EXPECT_EQ(item.Optionid(), 4);
    EXPECT_EQ(item.Overlay(), 99);
}

// One bad document and the whole message expected for it. The text is compared in full, so a
// change of wording in the loader has to be repeated here.
struct ErrorCase {
    // Becomes the last part of the generated test name, so it must be unique within the suite and
    // consist of letters, digits or underscores.
    const char* name;
    // An owning string and not a pointer, because the two depth cases put their text together at
    // run time.
    std::string json;
    std::string message;
};

class ConfigTableErrors : public ::testing::TestWithParam<ErrorCase> {};

// Each case goes through a table whose rows have just two whole-number fields, "id" and "exp",
// which keeps a case down to the one thing that is wrong in it.
TEST_P(ConfigTableErrors, NameTableRowKeyExpectedAndFound) {
    EXPECT_EQ(BuildError<cfg::accountlevelup::TbAccountLevelUp>(GetParam().json), GetParam().message);
}

// Row numbers in the messages count from 0, so a bad second row is "row 1". The number cases
// separate two stages: 1e300 still fits a double and is refused by the 32-bit check, which can
// quote it, while 1e400 already fails in the parser and is reported as invalid JSON. TooDeep nests
// 42 levels: the root array, the row object and 40 arrays. FarTooDeep must give the same message,
// so the depth limit has to act before recursion could use up the stack.
INSTANTIATE_TEST_SUITE_P(
    AccountLevels, ConfigTableErrors,
    ::testing::Values(
        ErrorCase{"MissingId", R"([{"id":1,"exp":1},{"exp":5}])",
                  R"(accountlevelup_tbaccountlevelup: row 1: key "id": missing)"},
        ErrorCase{"IdAsString", R"([{"id":"1","exp":5}])",
                  R"(accountlevelup_tbaccountlevelup: row 0: key "id": expected a number, found a string)"},
        ErrorCase{"ExpAsArray", R"([{"id":1,"exp":[5]}])",
                  R"(accountlevelup_tbaccountlevelup: row 0: key "exp": expected a number, found an array)"},
        ErrorCase{"ExpNull", R"([{"id":1,"exp":null}])",
                  R"(accountlevelup_tbaccountlevelup: row 0: key "exp": expected a number, found null)"},
        ErrorCase{
            "TooLarge", R"([{"id":1,"exp":3000000000}])",
            R"(accountlevelup_tbaccountlevelup: row 0: key "exp": expected a 32-bit whole number, found 3000000000)"},
        ErrorCase{
            "HugeUnsigned", R"([{"id":1,"exp":18446744073709551615}])",
            R"(accountlevelup_tbaccountlevelup: row 0: key "exp": expected a 32-bit whole number, found 18446744073709551615)"},
        ErrorCase{
            "HugeFloat", R"([{"id":1,"exp":1e300}])",
            R"(accountlevelup_tbaccountlevelup: row 0: key "exp": expected a 32-bit whole number, found 1e+300)"},
        ErrorCase{"DuplicateId", R"([{"id":4,"exp":1},{"id":5,"exp":1},{"id":4,"exp":2}])",
                  "accountlevelup_tbaccountlevelup: duplicate key 4 in rows 0 and 2"},
        ErrorCase{"RootObject", R"({"id":1,"exp":5})",
                  "accountlevelup_tbaccountlevelup: expected an array of rows, found an object"},
        ErrorCase{"RowNumber", R"([{"id":1,"exp":5},7])",
                  "accountlevelup_tbaccountlevelup: row 1: expected an object, found a number"},
        ErrorCase{
            "IntGivenHugeDouble", R"([{"id":1,"exp":3e50}])",
            R"(accountlevelup_tbaccountlevelup: row 0: key "exp": expected a 32-bit whole number, found 3e+50)"},
        ErrorCase{
            "IntGiven1e10", R"([{"id":1,"exp":1e10}])",
            R"(accountlevelup_tbaccountlevelup: row 0: key "exp": expected a 32-bit whole number, found 1e+10)"},
        ErrorCase{
            "IntBelowRange", R"([{"id":-2147483649,"exp":1}])",
            R"(accountlevelup_tbaccountlevelup: row 0: key "id": expected a 32-bit whole number, found -2147483649)"},
        ErrorCase{"NumberBeyondDouble", R"([{"id":1,"exp":1e400}])",
                  "accountlevelup_tbaccountlevelup: not valid JSON: "
                  "Problem while parsing a number"},
        ErrorCase{"Infinity", R"([{"id":1,"exp":Infinity}])",
                  "accountlevelup_tbaccountlevelup: not valid JSON: The JSON document has an improper "
                  "structure: missing or superfluous commas, braces, missing keys, etc."},
        ErrorCase{"NaN", R"([{"id":1,"exp":NaN}])",
                  "accountlevelup_tbaccountlevelup: not valid JSON: The JSON document has an improper "
                  "structure: missing or superfluous commas, braces, missing keys, etc."},
        ErrorCase{"KeyGivenTwice", R"([{"id":1,"exp":1,"exp":2}])",
                  R"(accountlevelup_tbaccountlevelup: row 0: key "exp": given twice)"},
        ErrorCase{"ExtraKeyGivenTwice", R"([{"id":1,"note":"a","exp":1,"note":"b"}])",
                  R"(accountlevelup_tbaccountlevelup: row 0: key "note": given twice)"},
        // Reading the keys in list order meets the missing "id" before the mistyped "exp".
        ErrorCase{"FirstFaultInKeyOrder", R"([{"exp":"x"}])",
                  R"(accountlevelup_tbaccountlevelup: row 0: key "id": missing)"},
        ErrorCase{"TooDeep", R"([{"id":1,"exp":1,"x":)" + std::string(40, '[') + std::string(40, ']') + "}]",
                  "accountlevelup_tbaccountlevelup: nested deeper than 32 levels"},
        ErrorCase{"FarTooDeep", std::string(100000, '[') + std::string(100000, ']'),
                  "accountlevelup_tbaccountlevelup: nested deeper than 32 levels"},
        ErrorCase{
            "Truncated", R"([{"id":1,"exp":5})",
            "accountlevelup_tbaccountlevelup: not valid JSON: The JSON document has an improper structure: "
            "missing or superfluous commas, braces, missing keys, etc."}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

TEST(ConfigTable, KeysInAnyOrderReadTheSame) {
    // The second row puts "exp" first and an unknown key between the two known ones. Fields are
    // therefore found by name, and neither position nor a gap matters.
    cfg::accountlevelup::TbAccountLevelUp table(R"([{"id":1,"exp":5},{"exp":6,"x":0,"id":2}])");
    EXPECT_EQ(table.Get(1).Exp(), 5);
    EXPECT_EQ(table.Get(2).Exp(), 6);
}

TEST(ConfigTable, ByteOrderMarkIsSkipped) {
    // The three bytes are the UTF-8 byte order mark. A hex escape takes in every hex digit that
    // follows it, so it matters that "[" comes next and not a character such as "a" or "1".
    cfg::accountlevelup::TbAccountLevelUp table("\xEF\xBB\xBF[{\"id\":1,\"exp\":5}]");
    EXPECT_EQ(table.Get(1).Exp(), 5);
    // Only at the start: anywhere else it is not JSON.
    EXPECT_NE(BuildError<cfg::accountlevelup::TbAccountLevelUp>("[\xEF\xBB\xBF{\"id\":1,\"exp\":5}]"), "");
}

TEST(ConfigTable, FloatThatWouldBecomeInfiniteIsRefused) {
    // 1e39 is an ordinary double but lies above the largest float, about 3.4028e38. A plain
    // narrowing conversion could not hold it, so the range has to be checked before the value is
    // stored.
    const std::string row = R"({"id":1,"chapter":1,"stage":1,"stagetype":1,"position":{"x":1e39,"y":0},)"
                            R"("attrboost":0,"wave1":1,"wave2":1,"wave3":1,"rewardid":1,"layreward":1})";
    EXPECT_EQ(BuildError<cfg::mainstage::TbMainStage>("[" + row + "]"),
              R"(mainstage_tbmainstage: row 0: key "position": key "x": expected a 32-bit floating-point )"
              "number, found 1e+39");
    // The same row with 3.4e38, just inside the float range, must load. This pins the limit from
    // both sides, so a check that is too strict fails as well.
    std::string largest = row;
    largest.replace(largest.find("1e39"), 4, "3.4e38");
    cfg::mainstage::TbMainStage table("[" + largest + "]");
    EXPECT_FLOAT_EQ(table.Get(1).Position().X(), 3.4e38f);
}

TEST(ConfigTable, NestedRowRefusesAKeyGivenTwice) {
    // The row itself has no repeated key; the repetition sits inside the first price. The check
    // therefore has to run for objects at every level a row is read from, and the message carries
    // the path down to the element.
    EXPECT_EQ(BuildError<cfg::summon::TbSummon>(
                  R"([{"id":1,"name":"s","cost1":[{"id":1,"num":1,"num":2}],"cost10":[],"limittime":0,)"
                  R"("startime":[0],"duration":0,"poolid":1}])"),
              R"(summon_tbsummon: row 0: key "cost1": element 0: key "num": given twice)");
}

TEST(ConfigTable, WrongTypeMessageNamesTheKey) {
    std::string row = kItemRow;
    // The 12 characters replaced are the whole of "overlay":99, that is 9 for the quoted key, 1
    // for the colon and 2 for the number. The count must follow if the constant's value changes
    // length.
    row.replace(row.find("\"overlay\":99"), 12, "\"overlay\":\"99\"");
    // Both rows have id 7, yet the type error is the one expected. Fields are thus read and
    // checked before duplicate keys are reported.
    EXPECT_EQ(BuildError<cfg::item::TbItem>("[" + std::string(kItemRow) + "," + row + "]"),
              R"(item_tbitem: row 1: key "overlay": expected a number, found a string)");
}

TEST(ConfigTable, StackLimitBelowZeroIsRefusedAtLoad) {
    struct Case {
        const char* overlay;
        const char* error; // "" when the table loads
    };
    const Case cases[] = {
        {"0", ""},
        {"99", ""},
        {"-1", R"(item_tbitem: row 0: key "overlay": expected a whole number 0 or more, found -1)"},
        {"-2147483648",
         R"(item_tbitem: row 0: key "overlay": expected a whole number 0 or more, found -2147483648)"},
    };
    for (const Case& c : cases) {
        std::string row = kItemRow;
        row.replace(row.find("\"overlay\":99"), 12, std::string("\"overlay\":") + c.overlay);
        EXPECT_EQ(BuildError<cfg::item::TbItem>("[" + row + "]"), c.error) << c.overlay;
    }
}

TEST(ConfigTable, StringFieldRefusesANumber) {
    std::string row = kItemRow;
    // Ten characters cover the quoted key, the colon and the quoted "i". Leaving one behind would
    // break the JSON and give a parse error in place of the type error.
    row.replace(row.find("\"icon\":\"i\""), 10, "\"icon\":5");
    EXPECT_EQ(BuildError<cfg::item::TbItem>("[" + row + "]"),
              R"(item_tbitem: row 0: key "icon": expected a string, found a number)");
}

TEST(ConfigTable, IntegerFieldTakesWholeNumbersOnly) {
    // JSON has one number type, so 2e3 and -7.0 count as whole by their value although they are
    // written like floating-point numbers.
    cfg::accountlevelup::TbAccountLevelUp table(R"([{"id":1,"exp":2e3},{"id":2,"exp":-7.0}])");
    EXPECT_EQ(table.Get(1).Exp(), 2000);
    EXPECT_EQ(table.Get(2).Exp(), -7);
    // 2.9 is refused and not cut down to 2, so a designer's fraction cannot get lost silently.
    EXPECT_EQ(
        BuildError<cfg::accountlevelup::TbAccountLevelUp>(R"([{"id":1,"exp":2.9}])"),
        R"(accountlevelup_tbaccountlevelup: row 0: key "exp": expected a 32-bit whole number, found 2.9)");
}

TEST(ConfigTable, ListElementOfWrongTypeNamesTheElement) {
    // List elements count from 0 like rows do, so the string in third place is "element 2".
    EXPECT_EQ(BuildError<cfg::reward::TbRewardBox>(
                  R"([{"id":1,"itemid":[1,2,"3"],"itemnum":[1,1,1],"weight":[]}])"),
              R"(reward_tbrewardbox: row 0: key "itemid": element 2: expected a number, found a string)");
    // When the value is not a list at all, the message stops at the key, as there is no element to
    // name.
    EXPECT_EQ(BuildError<cfg::reward::TbRewardBox>(R"([{"id":1,"itemid":5,"itemnum":[],"weight":[]}])"),
              R"(reward_tbrewardbox: row 0: key "itemid": expected an array, found a number)");
    // A list of strings reports the same path as a list of numbers, only with the expected type
    // changed.
    EXPECT_EQ(BuildError<cfg::summonRate::TbSummonRate>(
                  R"([{"id":1,"cardid":[1001],"name":["a",2],"quality":[1],"Weighted":[1]}])"),
              R"(summonrate_tbsummonrate: row 0: key "name": element 1: expected a string, found a number)");
}

TEST(ConfigTable, NestedRowErrorsNameThePath) {
    // Head and tail complete a valid summon row around "cost1", so each case below supplies only
    // the price list. Every other field has to stay valid, or its error could be reported in place
    // of the nested one.
    const std::string head = R"([{"id":1,"name":"s","cost1":)";
    const std::string tail = R"(,"cost10":[],"limittime":0,"startime":[0],"duration":0,"poolid":1}])";
    // The first price is complete and the second lacks "num", which shows that the element index
    // in the path moves along with the reading.
    EXPECT_EQ(BuildError<cfg::summon::TbSummon>(head + R"([{"id":1000002,"num":100},{"id":2020001}])" + tail),
              R"(summon_tbsummon: row 0: key "cost1": element 1: key "num": missing)");
    EXPECT_EQ(BuildError<cfg::summon::TbSummon>(head + R"([5])" + tail),
              R"(summon_tbsummon: row 0: key "cost1": element 0: expected an object, found a number)");
}

TEST(ConfigTable, EmptyListsAreValid) {
    // The keys are present with empty lists. An empty list is a value, unlike a missing key, which
    // is an error.
    cfg::reward::TbRewardBox table(R"([{"id":1,"itemid":[],"itemnum":[],"weight":[]}])");
    EXPECT_TRUE(table.Get(1).Itemid().empty());
}

TEST(ConfigTable, LanguageIsKeyedByStringAndRefusesDuplicates) {
    // The Chinese and Thai texts put multi-byte UTF-8 into the rows, so loading also has to cope
    // with characters outside ASCII.
    const std::string a = R"({"key":"k_a","chinese":"甲","english":"A","thailand":"ก"})";
    const std::string b = R"({"key":"k_b","chinese":"乙","english":"B","thailand":"ข"})";
    cfg::langue::TbLanguage table("[" + a + "," + b + "]");
    EXPECT_EQ(table.Get("k_b").English(), "B");
    EXPECT_EQ(table.GetOrDefault("k_c"), nullptr);
    // String keys appear in quotes in the message, while number keys appear bare, as in "duplicate
    // key 4".
    EXPECT_EQ(BuildError<cfg::langue::TbLanguage>("[" + a + "," + b + "," + a + "]"),
              R"(langue_tblanguage: duplicate key "k_a" in rows 0 and 2)");
}

TEST(ConfigTable, GetOfAbsentKeyNamesTableAndKey) {
    cfg::accountlevelup::TbAccountLevelUp levels(R"([{"id":1,"exp":5}])");
    EXPECT_EQ(levels.GetOrDefault(2), nullptr);
    try {
        (void)levels[2];
        // FAIL records the failure and returns from the test; it does not throw, so the catch
        // below cannot mistake it for the lookup error.
        FAIL() << "expected a lookup error";
    } catch (const ConfigError& error) {
        EXPECT_STREQ(error.what(), "accountlevelup_tbaccountlevelup: no row with key 2");
    }
    // The same rule holds for a table keyed by strings, even when it has no rows at all.
    cfg::langue::TbLanguage language("[]");
    EXPECT_THROW((void)language.Get("k_tip_developing"), ConfigError);
}

TEST(ConfigTable, ToStringListsFieldsInKeyOrder) {
    cfg::accountlevelup::TbAccountLevelUp levels(R"([{"id":1,"exp":5}])");
    // Every field is followed by a comma, the last one included, so the closing brace comes right
    // after a comma.
    EXPECT_EQ(levels.Get(1).ToString(), "{ id:1,exp:5,}");
    cfg::reward::TbRewardBox boxes(R"([{"id":2,"itemid":[1000001,101100],"itemnum":[5,1],"weight":[]}])");
    // Inside a list the commas only separate: two entries give one comma and an empty list prints
    // as [].
    EXPECT_EQ(boxes.Get(2).ToString(), "{ id:2,itemid:[1000001,101100],itemnum:[5,1],weight:[],}");
    const cfg::summon::CostInfo cost(1000002, 100);
    const cfg::V2Pos pos(-1.5f, 2.0f);
    EXPECT_EQ(cost.ToString(), "{ id:1000002,num:100,}");
    // Floats print in short form, so 2.0f comes out as "2" while -1.5f keeps its fraction.
    EXPECT_EQ(pos.ToString(), "{ x:-1.5,y:2,}");
}

TEST(ConfigTable, ConstructorFromFieldsMatchesJson) {
    // The arguments follow the order of the row's fields, and many neighbours share the type int,
    // so the compiler cannot catch a swap. The checks pick values by place: 9000 is the ninth
    // argument and the lone 1 after the five zeros is the sixteenth.
    const cfg::card::Card card(1001, "艾莉尔", "Ailier", 2, 1, 4, "ailier", 10000, 9000, 11000, 0, 0, 0, 0, 0,
                               1, 0, 0, 0);
    EXPECT_EQ(card.Res(), "ailier");
    EXPECT_EQ(card.Def(), 9000);
    EXPECT_EQ(card.Skill1(), 1);
    // The row names skill 1 but was never part of a Tables, so nothing has linked it. A reference
    // is null until that happens, whatever its id.
    EXPECT_EQ(card.Skill1_Ref(), nullptr);
}

} // namespace
