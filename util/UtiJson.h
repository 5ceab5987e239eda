// JSON files of the game's configuration folder (data path + "/AssetRaw/Configs/"), written and
// read with nlohmann/json. Any type with to_json / from_json can be saved and parsed.
//
// Reading never throws: text that is empty, "null", malformed or of the wrong shape gives no
// object (malformed or wrongly shaped text also logs a warning, so a broken file is noticed
// before something overwrites it).
#pragma once

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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
    template <class T> static bool SaveJson(std::string_view fileName, const T& obj) {
        std::string text;
        try {
            const nlohmann::json json = obj;
            // Broken UTF-8 in a name must not lose the whole save: such bytes become U+FFFD.
            text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        } catch (const std::exception& e) {
            ReportSaveFailure(fileName, e.what());
            return false;
        }
        return SaveText(fileName, text);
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
    static void ReportParseFailure(std::string_view source, std::string_view reason);

    // source names the text in the warning (a file path or "text").
    template <class T> static std::optional<T> Parse(std::string_view jsonStr, std::string_view source) {
        if (IsBlank(jsonStr)) {
            return std::nullopt;
        }
        try {
            const nlohmann::json json = nlohmann::json::parse(jsonStr.begin(), jsonStr.end());
            if (json.is_null()) {
                return std::nullopt;
            }
            return json.get<T>();
        } catch (const std::exception& e) {
            ReportParseFailure(source, e.what());
            return std::nullopt;
        }
    }
};

} // namespace Zarn::Uti
