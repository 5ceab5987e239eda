// What the save store has to tell the player, on the screen rather than only in the log: a second
// running copy of the game on the profile (nothing will be saved), a save that failed, a damaged
// profile set aside. A bar over every screen shows a headline in the player's language with the
// store's own words under it, until it is tapped away; the next notice waits its turn. Each kind
// is shown once a run (a failing disk fails every save), and a save that fails while a second copy
// holds the profile is no news.
//
// It sits on an object of the scene with the bar as its child "Bar" (switched off), holding
// "txtMessage" (a language label), "txtDetail" and the button "btnClose".
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace Zarn::UI {
class LocalText;
}

namespace Zarn {

class PlayerNotices final : public Engine::Component {
public:
    // The headline's language key for a notice of the save store.
    static std::string_view KeyOf(std::string_view notice);

    void Start() override;
    void Update() override;

    // The notices not shown yet, oldest first.
    const std::deque<std::string>& Waiting() const { return waiting_; }

private:
    void ShowNext();

    Engine::ObjectRef<Engine::GameObject> bar_;
    Engine::ObjectRef<UI::LocalText> message_;
    Engine::ObjectRef<Engine::Text> detail_;
    std::deque<std::string> waiting_;
    std::vector<std::string_view> told_; // the kinds queued this run
};

} // namespace Zarn
