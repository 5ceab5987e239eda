// The JSON forms of the storable types. Reading is strict about what the game needs: every field
// present with its JSON type, integers that fit an int (never a float converted), no key given
// twice; unknown extra fields are ignored.
#include "api/CardData.h"
#include "api/DataStorage.h"
#include "api/EquipData.h"
#include "api/ItemData.h"
#include "api/RewardRecords.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace Zarn::Data {

namespace {

using nlohmann::json;

std::string Dump(const json& value) {
    // Broken UTF-8 in a text must not lose the whole save: such bytes become U+FFFD.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The wording completes "found ..." in the readers' messages. A number written as 1.0 or 1e3 is
// parsed as a float, so it is called a fraction and refused as an integer although its value is
// whole.
const char* JsonTypeName(const json& value) {
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return "an integer";
    case json::value_t::number_float:
        return "a fraction";
    case json::value_t::string:
        return "a text";
    case json::value_t::array:
        return "a list";
    case json::value_t::object:
        return "an object";
    default:
        return "something else";
    }
}

// Parses text, refusing a key given twice in one object.
bool Parse(std::string_view text, json& out, std::string& why) {
    // One list per nesting level, so the same key may stand in different objects: {"a":{"a":1}}
    // passes, while {"a":1,"a":2} is refused.
    std::vector<std::vector<std::string>> keys; // of each open object
    std::string duplicate;
    auto callback = [&](int /*depth*/, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
            keys.emplace_back();
            break;
        case json::parse_event_t::object_end:
            keys.pop_back();
            break;
        case json::parse_event_t::key: {
            const std::string& key = parsed.get_ref<const std::string&>();
            auto& seen = keys.back();
            if (duplicate.empty() && std::find(seen.begin(), seen.end(), key) != seen.end()) {
                duplicate = key;
            }
            seen.push_back(key);
            break;
        }
        default:
            break;
        }
        // Returning false would drop the value from the tree, so a repeat is only noted here and
        // reported after the parse.
        return true;
    };
    try {
        // The library itself accepts a repeated key and lets one value replace the other, hence
        // the callback. Text left over after the value does throw.
        out = json::parse(text.begin(), text.end(), callback);
    } catch (const json::exception& e) {
        why = std::string("not readable JSON: ") + e.what();
        return false;
    }
    if (!duplicate.empty()) {
        why = "the key \"" + duplicate + "\" is given twice";
        return false;
    }
    return true;
}

// Takes integers only and leaves out untouched on failure. The parser stores a number without a
// minus sign as unsigned and a negative one as signed, so each kind has its own range test.
bool ReadInt(const json& value, int& out, const std::string& where, std::string& why) {
    // Must come first: is_number_integer is true for unsigned values too, and 18446744073709551615
    // read as int64_t would become -1 and pass the range test below.
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            out = static_cast<int>(v);
            return true;
        }
    } else if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(v);
            return true;
        }
    } else {
        why = where + ": expected an integer, found " + JsonTypeName(value);
        return false;
    }
    // Both integer branches fall through to here when out of range: 2147483647 is taken above,
    // 2147483648 ends here.
    why = where + ": " + Dump(value) + " does not fit an int";
    return false;
}

bool ReadBool(const json& value, bool& out, const std::string& where, std::string& why) {
    if (!value.is_boolean()) {
        why = where + ": expected a boolean, found " + JsonTypeName(value);
        return false;
    }
    out = value.get<bool>();
    return true;
}

// The member key of object, or nullptr with why.
const json* Member(const json& object, const char* key, const std::string& where, std::string& why) {
    // Callers check with ExpectObject first. The pointer returned leads into the parsed tree and
    // is valid only while that tree lives.
    auto it = object.find(key);
    if (it == object.end()) {
        why = where + ": \"" + key + "\" is missing";
        return nullptr;
    }
    return &*it;
}

bool ReadIntMember(const json& object, const char* key, int& out, const std::string& where,
                   std::string& why) {
    const json* member = Member(object, key, where, why);
    // A missing key stops here with Member's message; otherwise the key extends the path, so a
    // fault in the third item of a list reads "[2].Number: ...".
    return member != nullptr && ReadInt(*member, out, where + "." + key, why);
}

bool ExpectObject(const json& value, const std::string& where, std::string& why) {
    if (!value.is_object()) {
        why = where + ": expected an object, found " + JsonTypeName(value);
        return false;
    }
    return true;
}

bool ExpectArray(const json& value, const std::string& where, std::string& why) {
    if (!value.is_array()) {
        why = where + ": expected a list, found " + JsonTypeName(value);
        return false;
    }
    return true;
}

std::string Index(const std::string& where, size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

// ---- records ----
// Written straight into the text (the fields are integers and booleans; building a JSON tree first
// cost most of a save's time), read through the tree.

void AppendInt(std::string& out, int value) {
    // The longest int, -2147483648, has 11 characters, so the conversion cannot run out of room
    // and ec needs no test. to_chars adds no terminating zero, hence the append by range.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

// The key goes in unescaped, so it must be plain text without quotes or backslashes. Commas and
// braces are the caller's part.
void AppendField(std::string& out, const char* key, int value) {
    out += '"';
    out += key;
    out += "\":";
    AppendInt(out, value);
}

// The key names must match those ReadItem asks for, as a missing one makes the read fail. Item 5
// with number 3 becomes {"ItemId":5,"Number":3}.
void WriteItem(std::string& out, const ItemData& item) {
    out += '{';
    AppendField(out, "ItemId", item.ItemId);
    out += ',';
    AppendField(out, "Number", item.Number);
    out += '}';
}

// The chain stops at the first fault, so why names that one; the fields read before it are already
// set in out.
bool ReadItem(const json& value, ItemData& out, const std::string& where, std::string& why) {
    return ExpectObject(value, where, why) && ReadIntMember(value, "ItemId", out.ItemId, where, why) &&
           ReadIntMember(value, "Number", out.Number, where, why);
}

// EquipVal is an object of its own inside the record:
// {"EquipVal":{"EquipId":7,"Level":2,"Exp":30},"Number":1}.
void WriteEquip(std::string& out, const EquipData& equip) {
    out += "{\"EquipVal\":{";
    AppendField(out, "EquipId", equip.EquipVal.EquipId);
    out += ',';
    AppendField(out, "Level", equip.EquipVal.Level);
    out += ',';
    AppendField(out, "Exp", equip.EquipVal.Exp);
    out += "},";
    AppendField(out, "Number", equip.Number);
    out += '}';
}

bool ReadEquip(const json& value, EquipData& out, const std::string& where, std::string& why) {
    if (!ExpectObject(value, where, why)) {
        return false;
    }
    const json* val = Member(value, "EquipVal", where, why);
    const std::string valWhere = where + ".EquipVal";
    return val != nullptr && ExpectObject(*val, valWhere, why) &&
           ReadIntMember(*val, "EquipId", out.EquipVal.EquipId, valWhere, why) &&
           ReadIntMember(*val, "Level", out.EquipVal.Level, valWhere, why) &&
           ReadIntMember(*val, "Exp", out.EquipVal.Exp, valWhere, why) &&
           ReadIntMember(value, "Number", out.Number, where, why);
}

// JSON keys are texts, so the attribute ids are written in quotes and ReadAttrId turns them back:
// id 3 with value 40 gives "CharAttr":{"3":40}.
void WriteCard(std::string& out, const CardData& card) {
    out += '{';
    AppendField(out, "CardId", card.CardId);
    out += ",\"CharAttr\":{";
    bool first = true;
    for (const auto& [id, v] : card.CharAttr) {
        if (!first) {
            out += ',';
        }
        first = false;
        out += '"';
        AppendInt(out, id);
        out += "\":";
        AppendInt(out, v);
    }
    out += "},";
    AppendField(out, "Quality", card.Quality);
    out += ',';
    AppendField(out, "Star", card.Star);
    out += ',';
    AppendField(out, "Level", card.Level);
    out += card.IsOn ? ",\"IsOn\":true}" : ",\"IsOn\":false}";
}

// The whole key must be a decimal int: "12a" stops before the end, " 12" and "+12" do not start a
// number, and 2147483648 is out of range. Leading zeros are accepted, so "07" gives 7.
bool ReadAttrId(const std::string& key, int& out) {
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, out);
    return ec == std::errc() && ptr == end && !key.empty();
}

// Attributes are added to what out already holds, and an id present before counts as a repeat, so
// pass a new record as ReadList does.
bool ReadCard(const json& value, CardData& out, const std::string& where, std::string& why) {
    if (!ExpectObject(value, where, why) || !ReadIntMember(value, "CardId", out.CardId, where, why)) {
        return false;
    }
    const json* attr = Member(value, "CharAttr", where, why);
    const std::string attrWhere = where + ".CharAttr";
    if (attr == nullptr || !ExpectObject(*attr, attrWhere, why)) {
        return false;
    }
    for (const auto& [key, v] : attr->items()) {
        int id = 0;
        int number = 0;
        if (!ReadAttrId(key, id)) {
            why = attrWhere + ": \"" + key + "\" is not an attribute id";
            return false;
        }
        if (!ReadInt(v, number, attrWhere + "." + key, why)) {
            return false;
        }
        // Parse compares keys as text and lets "7" and "07" through as different; both mean id 7,
        // and the failed emplace catches that.
        if (!out.CharAttr.emplace(id, number).second) {
            why = attrWhere + ": attribute " + std::to_string(id) + " is given twice";
            return false;
        }
    }
    // A missing IsOn fails at the null test in the chain, ahead of the dereference. If a number
    // before it is faulty too, that message replaces this one.
    const json* isOn = Member(value, "IsOn", where, why);
    return ReadIntMember(value, "Quality", out.Quality, where, why) &&
           ReadIntMember(value, "Star", out.Star, where, why) &&
           ReadIntMember(value, "Level", out.Level, where, why) && isOn != nullptr &&
           ReadBool(*isOn, out.IsOn, where + ".IsOn", why);
}

// Null entries are left out, so a list read back can be shorter than the one saved. The flag, not
// the position, decides on the comma, because the leading entry may be null: null, A, B gives
// [A,B].
template <class Record, class Writer>
void WriteList(std::string& out, const std::vector<std::shared_ptr<Record>>& list, Writer write) {
    out += '[';
    bool first = true;
    for (const auto& entry : list) {
        if (!entry) {
            continue;
        }
        if (!first) {
            out += ',';
        }
        first = false;
        write(out, *entry);
    }
    out += ']';
}

template <class Record, class Writer>
std::string ListText(const std::vector<std::shared_ptr<Record>>& list, Writer write) {
    std::string out;
    out.reserve(list.size() * 64 + 2);
    WriteList(out, list, write);
    return out;
}

// Replaces the contents of out. On a fault it returns at once with the records read so far left in
// out, so callers must not use out after false.
template <class Record, class Reader>
bool ReadList(const json& value, std::vector<std::shared_ptr<Record>>& out, const std::string& where,
              Reader read, std::string& why) {
    if (!ExpectArray(value, where, why)) {
        return false;
    }
    out.clear();
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        auto record = std::make_shared<Record>();
        if (!read(value[i], *record, Index(where, i), why)) {
            return false;
        }
        out.push_back(std::move(record));
    }
    return true;
}

} // namespace

// ---- bool, int, string, list of int ----

std::string SaveCodec<bool>::Write(const bool& value) {
    return value ? "true" : "false";
}

bool SaveCodec<bool>::Read(std::string_view text, bool& out, std::string& why) {
    json value;
    return Parse(text, value, why) && ReadBool(value, out, "the value", why);
}

std::string SaveCodec<int>::Write(const int& value) {
    std::string out;
    AppendInt(out, value);
    return out;
}

bool SaveCodec<int>::Read(std::string_view text, int& out, std::string& why) {
    json value;
    return Parse(text, value, why) && ReadInt(value, out, "the value", why);
}

std::string SaveCodec<std::string>::Write(const std::string& value) {
    // Goes through the library, unlike the numbers, because quotes, backslashes and control
    // characters need escaping.
    return Dump(json(value));
}

bool SaveCodec<std::string>::Read(std::string_view text, std::string& out, std::string& why) {
    json value;
    if (!Parse(text, value, why)) {
        return false;
    }
    if (!value.is_string()) {
        why = std::string("expected a text, found ") + JsonTypeName(value);
        return false;
    }
    out = value.get<std::string>();
    return true;
}

std::string SaveCodec<std::vector<int>>::Write(const std::vector<int>& value) {
    std::string out = "[";
    for (size_t i = 0; i < value.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendInt(out, value[i]);
    }
    return out + "]";
}

bool SaveCodec<std::vector<int>>::Read(std::string_view text, std::vector<int>& out, std::string& why) {
    json value;
    if (!Parse(text, value, why) || !ExpectArray(value, "the value", why)) {
        return false;
    }
    // Sized before the loop so that each number lands at its own index; on a fault the entries not
    // reached are 0.
    out.assign(value.size(), 0);
    for (size_t i = 0; i < value.size(); ++i) {
        if (!ReadInt(value[i], out[i], Index("", i), why)) {
            return false;
        }
    }
    return true;
}

// ---- lists of records ----

std::string SaveCodec<ItemList>::Write(const ItemList& value) {
    return ListText(value, WriteItem);
}

bool SaveCodec<ItemList>::Read(std::string_view text, ItemList& out, std::string& why) {
    json value;
    // The empty path makes an entry's fault start at its position, as in "[0].ItemId: ...".
    return Parse(text, value, why) && ReadList(value, out, "", ReadItem, why);
}

std::string SaveCodec<CardList>::Write(const CardList& value) {
    return ListText(value, WriteCard);
}

bool SaveCodec<CardList>::Read(std::string_view text, CardList& out, std::string& why) {
    json value;
    return Parse(text, value, why) && ReadList(value, out, "", ReadCard, why);
}

std::string SaveCodec<EquipList>::Write(const EquipList& value) {
    return ListText(value, WriteEquip);
}

bool SaveCodec<EquipList>::Read(std::string_view text, EquipList& out, std::string& why) {
    json value;
    return Parse(text, value, why) && ReadList(value, out, "", ReadEquip, why);
}

// Both keys are written even for empty lists, since Read demands them: nothing banked gives
// {"RewardItemLst":[],"RewardEquipLst":[]}.
std::string SaveCodec<LayRewardData>::Write(const LayRewardData& value) {
    std::string out = "{\"RewardItemLst\":";
    WriteList(out, value.RewardItemLst, WriteItem);
    out += ",\"RewardEquipLst\":";
    WriteList(out, value.RewardEquipLst, WriteEquip);
    return out + "}";
}

// The item list is replaced before the equipment is looked at, so a fault in the second leaves out
// with new items and its old or partly read equipment; discard out when this returns false.
bool SaveCodec<LayRewardData>::Read(std::string_view text, LayRewardData& out, std::string& why) {
    json value;
    if (!Parse(text, value, why) || !ExpectObject(value, "the value", why)) {
        return false;
    }
    const json* items = Member(value, "RewardItemLst", "the value", why);
    if (items == nullptr || !ReadList(*items, out.RewardItemLst, "RewardItemLst", ReadItem, why)) {
        return false;
    }
    const json* equips = Member(value, "RewardEquipLst", "the value", why);
    return equips != nullptr && ReadList(*equips, out.RewardEquipLst, "RewardEquipLst", ReadEquip, why);
}

} // namespace Zarn::Data
