// A floating damage number (pool name "ShowDamage"): a text of inline digit sprites that rises a
// little and fades out, then gives itself back to the pool (its animator's clip ends with the
// event "OnShowEnd"). No battle operation returns it.
//
// Both battle kinds make their numbers the same way: the battle screen under its "dmgTextParent",
// the world canvas under its "DmgTextParent":
//
//   RegisterEvent<Event::SpawnDmgTextEvt>([parent](const auto& evt) {
//       UI::ShowDamage::Spawn(parent, evt);
//   });
#pragma once

#include "api/Events.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "ui/UIBase.h"

#include <array>
#include <string_view>

namespace Engine {
class Text;
class Transform;
} // namespace Engine

namespace Zarn::UI {

class ShowDamage final : public UIBase, public Engine::IAnimationEventReceiver {
public:
    Engine::ObjectRef<Engine::Text> dmgText; // preset by the template

    // A number from the pool under parent, written (ShowDmgText) and placed at the interface
    // position of the event's world position. nullptr when parent is null or the pool has none.
    static ShowDamage* Spawn(Engine::Transform* parent, const Event::SpawnDmgTextEvt& evt);

    // The text: the type's prefix sprite, then one digit sprite per decimal digit.
    void ShowDmgText(int dmg, Data::DmgType type);
    // The same text as a string view into `out` (no allocation); what ShowDmgText writes.
    static std::string_view FormatDmg(int dmg, Data::DmgType type, std::array<char, 192>& out);

    bool OnAnimationEvent(std::string_view function) override;
    void Awake() override;

private:
    std::array<char, 192> buffer_{};
};

} // namespace Zarn::UI
