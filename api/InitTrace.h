// A hook that hears every registered item's OnInit, in the order the registry runs them. Nothing
// listens in the game; tests install an observer to check the initialisation order.
#pragma once

#include <functional>
#include <string_view>

namespace Zarn {

class InitTrace {
public:
    using Observer = std::function<void(std::string_view itemName)>;
    // Replaces the observer; an empty one switches the hook off.
    static void SetObserver(Observer observer);
    // Called first thing by each item's OnInit.
    static void Note(std::string_view itemName);
};

} // namespace Zarn
