// The game's own log channel. It is silent unless the debug switch is on; lines that players'
// reports must show go to Engine::Log directly instead.
#pragma once

#include <string_view>

namespace Zarn::Uti {

class MyLog {
public:
    // Debug switch, off by default. When on, each call forwards one line to Engine::Log.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static void Log(std::string_view text);
    // Written in the shortest form that reads back as the same float.
    static void Log(float value);
    static void LogWarning(std::string_view text);
    static void LogErr(std::string_view text);
};

} // namespace Zarn::Uti
