// JSON files of the game's configuration folder (data path + "/AssetRaw/Configs/"), written and
// read with nlohmann/json. Any type with to_json and from_json can be saved and parsed.
//
// Reading never throws: text that is empty, "null", malformed or of the wrong shape gives no
// object (malformed or wrongly shaped text also logs a warning naming the place, so a broken file
// is noticed before something overwrites it). The text is read with engine/JsonReader's rules
// (depth limit, no key twice, a byte-order mark allowed), and every number must fit the field
// that receives it: the value read is written back, and a number that comes back different (1e10
// or 2.5 for an int, -1 for an unsigned, 1e39 for a float) is refused with its place, never
// converted. Fields are matched by key and by position, so a container that reorders what it
// reads (a set, a map with other than string keys) is compared in its own order.
#pragma once

#include "engine/JsonReader.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Zarn::Uti {

class UtiJson {
public:
    // Engine::Application::DataPath() + "/AssetRaw/Configs/"
    static std::string JsonPath();
    // JsonPath() + fileName + ".Json": where SaveJson writes and the readers look.
    static std::string FilePath(std::string_view fileName);
    static bool CheckJsonExist(std::string_view fileName);

    // Writes obj as compact JSON plus a line end (UTF-8) to FilePath(fileName), creating the
    // folder when needed. The old file is replaced only once the new text is completely on disk,
    // so a failed save keeps it. Logs (through MyLog) the path when the file is new, "内容" + the
    // text, then "保存成功". False, with an engine error, when it could not save.
    // A NaN or an infinity cannot be written as JSON: such a value fails the save.
    // A type with its own text writer (an ADL function JsonText(obj) returning the text) is written
    // with it, so that a document keeps its member order and its number texts.
    template <class T> static bool SaveJson(std::string_view fileName, const T& obj) {
        std::string text;
        try {
            if constexpr (requires {
                              { JsonText(obj) } -> std::convertible_to<std::string>;
                          }) {
                text = JsonText(obj);
                return SaveText(fileName, text);
            }
            const nlohmann::json json = obj;
            if (std::string fault = NonFinite(json); !fault.empty()) {
                ReportSaveFailure(fileName, fault);
                return false;
            }
            // Broken UTF-8 in a name must not lose the whole save: such bytes become U+FFFD.
            text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        } catch (const std::exception& e) {
            ReportSaveFailure(fileName, e.what());
            return false;
        }
        return SaveText(fileName, text);
    }

    // The same save to a file of any name (a package's own "allSkillData.json"): obj's text plus a
    // line end, the folder created when needed, the old file replaced only once the new text is
    // completely on disk. False, with an engine error naming the path, when it could not save.
    template <class T> static bool SaveJsonAs(const std::string& path, const T& obj) {
        std::string text;
        try {
            if constexpr (requires {
                              { JsonText(obj) } -> std::convertible_to<std::string>;
                          }) {
                text = JsonText(obj);
            } else {
                const nlohmann::json json = obj;
                if (std::string fault = NonFinite(json); !fault.empty()) {
                    ReportSaveFailureAt(path, fault);
                    return false;
                }
                text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            }
        } catch (const std::exception& e) {
            ReportSaveFailureAt(path, e.what());
            return false;
        }
        return WriteTextAt(path, text);
    }

    // The object that jsonStr holds, or nothing.
    template <class T> static std::optional<T> ParseJson(std::string_view jsonStr) {
        return Parse<T>(jsonStr, "text");
    }

    // The object in FilePath(fileName); nothing when the file is missing or does not hold one.
    template <class T> static std::optional<T> ParseJsonByPath(std::string_view fileName) {
        return Parse<T>(ReadText(fileName), FilePath(fileName));
    }

    // ---- text assets of the configuration ----

    // Where LoadByteBuf finds the text assets that are already loaded: the resource system installs
    // its lookup (which warns about a name it has not loaded). An empty source unsets it.
    using TextAssetSource = std::function<std::optional<std::string>(std::string_view name)>;
    static void SetTextAssetSource(TextAssetSource source);
    // The JSON text of the already loaded text asset of that name, for the configuration reader to
    // parse (the loader of the start-up's fill step); nothing when it is not loaded or no source
    // is installed.
    static std::optional<std::string> LoadByteBuf(std::string_view file);

private:
    static TextAssetSource& Source();
    static bool SaveText(std::string_view fileName, std::string_view jsonText);
    // The whole file, or "" when it is missing or unreadable.
    static std::string ReadText(std::string_view fileName);
    static bool IsBlank(std::string_view text);
    static void ReportSaveFailure(std::string_view fileName, std::string_view reason);
    static void ReportSaveFailureAt(const std::string& path, std::string_view reason);
    // The text and a line end into path, replacing it at once; "" or the engine error it reported.
    static bool WriteTextAt(const std::string& path, std::string_view jsonText);
    static void ReportParseFailure(std::string_view source, std::string_view reason);

    // Every fraction of the document replaced by 0.1, a value that a float cannot hold exactly
    // and an integer can take without harm, so that reading the copy shows which numbers the type
    // keeps as integers, which in single and which in double precision.
    static void Probe(nlohmann::json& doc);
    // Makes the document safe to convert: a whole number written with a fraction or an exponent
    // ("3.0", "1e3") becomes an integer where the type keeps an integer. "" or the fault (a
    // fraction for an integer, a magnitude beyond a float) with its place.
    static std::string FitNumbers(nlohmann::json& doc, const nlohmann::json& shape);
    // "" when every number of the document comes back the same, else the first that does not.
    static std::string CompareWrittenBack(const nlohmann::json& doc, const nlohmann::json& back);
    // The place of the first NaN or infinity, "" when there is none.
    static std::string NonFinite(const nlohmann::json& json);

    // source names the text in the warning (a file path or "text").
    template <class T> static std::optional<T> Parse(std::string_view jsonStr, std::string_view source) {
        static_assert(std::is_constructible_v<nlohmann::json, const T&>,
                      "UtiJson reads only types that can also be written (to_json): the value read is "
                      "written back to check that every number fitted its field");
        jsonStr = Engine::StripUtf8Bom(jsonStr);
        if (IsBlank(jsonStr)) {
            return std::nullopt;
        }
        Engine::JsonReadError why;
        std::optional<nlohmann::json> doc = Engine::ReadJson(jsonStr, &why);
        if (!doc) {
            ReportParseFailure(source, why.ToString());
            return std::nullopt;
        }
        if (doc->is_null()) {
            return std::nullopt;
        }
        try {
            nlohmann::json probe = *doc;
            Probe(probe);
            const nlohmann::json shape = probe.get<T>();
            if (std::string fault = FitNumbers(*doc, shape); !fault.empty()) {
                ReportParseFailure(source, fault);
                return std::nullopt;
            }
            T value = doc->get<T>();
            if (std::string fault = CompareWrittenBack(*doc, nlohmann::json(value)); !fault.empty()) {
                ReportParseFailure(source, fault);
                return std::nullopt;
            }
            return value;
        } catch (const std::exception& e) {
            ReportParseFailure(source, e.what());
            return std::nullopt;
        }
    }
};

} // namespace Zarn::Uti
