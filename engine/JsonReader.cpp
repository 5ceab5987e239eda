/*
 * Builds a JSON document from the events of nlohmann's SAX parser. ReadJson strips the byte-order
 * mark and runs the parser, which calls StrictBuilder for each value, key and bracket. The builder
 * keeps a stack of the containers still open: new values go into the top one, and the path of an
 * error is worked out from the whole stack. An event that returns false ends the parse, and the
 * error it stored is then handed to the caller.
 */
#include "engine/JsonReader.h"

#include <exception>
#include <vector>

namespace Engine {

using Json = nlohmann::json;

namespace {

// Builds the document from the reader's events without recursion, checking depth and keys on the
// way; the first fault stops the reading.
class StrictBuilder {
public:
    StrictBuilder(Json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

    // Put returns the address of the placed value, which is not null, so these events report true
    // and the parse goes on.
    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
    bool string(Json::string_t& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t&) { return Fail(Pointer(), "not valid JSON: binary value"); }

    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool key(Json::string_t& k) {
        Level& top = levels_.back();
        // Tested before the key is stored, while no member is open, so Pointer() gives the object
        // itself and the key is added by hand: {"a":1,"a":2} fails at "/a".
        if (top.value->contains(k)) {
            return Fail(Pointer() + "/" + JsonPointerStep(k), "key \"" + k + "\" given twice");
        }
        top.key = std::move(k);
        top.memberOpen = true;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string& lastToken, const Json::exception& ex) {
        if (ex.id == 406) { // a number literal beyond the range of a double
            return Fail(Pointer(), "number " + lastToken + " is outside the range of a double");
        }
        std::string what = ex.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (const size_t close = what.find("] ");
            what.starts_with("[json.exception") && close != std::string::npos) {
            what.erase(0, close + 2);
        }
        return Fail(Pointer(), "not valid JSON: " + what);
    }

    const JsonReadError& error() const { return error_; }

private:
    struct Level {
        // Points into the document being built. An array may move its elements when it grows, but
        // a parent grows only after its child's level is popped, so the pointers on the stack stay
        // good.
        Json* value;
        std::string key;         // objects: the member being read
        bool memberOpen = false; // objects: a key has been read, its value not yet finished
    };

    // Places a value where the reader stands: the root, the next array element or the open member.
    template <class V> Json* Put(V&& v) {
        if (levels_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Level& top = levels_.back();
        if (top.value->is_array()) {
            top.value->emplace_back(std::forward<V>(v));
            return &top.value->back();
        }
        // A plain value is finished as soon as it is placed. For a container, Open sets the flag
        // again.
        top.memberOpen = false;
        Json& member = (*top.value)[top.key];
        member = Json(std::forward<V>(v));
        return &member;
    }

    bool Open(Json::value_t kind) {
        // Checked before anything is placed, so a refused container is not created. With a limit
        // of 128, the 128th nested container opens at size 127 and the next one is refused; a
        // limit of 0 still lets a lone number or string through.
        if (static_cast<int>(levels_.size()) >= maxDepth_) {
            return Fail(Pointer(), "nested deeper than " + std::to_string(maxDepth_) + " levels");
        }
        Json* value = Put(kind);
        // This must come after Put, which cleared the flag, and before the push, while back() is
        // still the parent. Without it, errors inside the container would lack the parent's key in
        // their path.
        if (!levels_.empty() && levels_.back().value->is_object()) {
            levels_.back().memberOpen = true; // until the container closes
        }
        levels_.push_back({value, {}, false});
        return true;
    }

    bool Close() {
        // Pop first, so that the flag cleared below is that of the parent, whose member is now
        // complete.
        levels_.pop_back();
        if (!levels_.empty()) {
            levels_.back().memberOpen = false;
        }
        return true;
    }

    // Where the reader stands: each level's open member, or the array element being read.
    std::string Pointer() const {
        std::string out;
        for (size_t i = 0; i < levels_.size(); ++i) {
            const Level& level = levels_[i];
            const bool innermost = i + 1 == levels_.size();
            if (level.value->is_array()) {
                const size_t n = level.value->size();
                // In the innermost array the next element is not yet added, so its index is the
                // size. An outer array already holds the child being read, so the index is one
                // less. A fault at the second element of the inner array in [1,[2,?]] gives
                // "/1/1": outer size 2 less one, then inner size 1.
                out += "/" + std::to_string(innermost || n == 0 ? n : n - 1);
            } else if (level.memberOpen) {
                out += "/" + JsonPointerStep(level.key);
            }
        }
        return out;
    }

    bool Fail(std::string path, std::string what) {
        error_ = {std::move(path), std::move(what)};
        return false;
    }

    Json& root_;
    int maxDepth_;
    std::vector<Level> levels_;
    JsonReadError error_;
};

} // namespace

std::string JsonReadError::ToString() const {
    return (path.empty() ? std::string("/") : path) + ": " + what;
}

std::string JsonPointerStep(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    // One pass over the characters, so the "~" written by an escape is not escaped again: "a/b~c"
    // becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// The result views the caller's storage, so it is valid only as long as that text. At most one
// mark is removed.
std::string_view StripUtf8Bom(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    return text;
}

std::optional<Json> ReadJson(std::string_view text, JsonReadError* error, int maxDepth) {
    text = StripUtf8Bom(text);
    Json root;
    StrictBuilder builder(root, maxDepth);
    bool ok = false;
    try {
        // The parser expects the text to end with the document, so anything but white space after
        // it is a fault too.
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The reader reports its faults through the builder; anything else (memory) ends here.
        if (error != nullptr) {
            *error = {"", std::string("cannot read the document: ") + e.what()};
        }
        return std::nullopt;
    }
    if (!ok) {
        if (error != nullptr) {
            *error = builder.error();
        }
        return std::nullopt;
    }
    return root;
}

std::string DescribeJsonValue(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    // Both integer kinds read alike, while a fraction is "a number". JsonChecks::Integer given 2.5
    // thus says "expected an integer, found a number".
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    case nlohmann::json::value_t::number_float:
        return "a number";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "an unknown value";
    }
}

} // namespace Engine
