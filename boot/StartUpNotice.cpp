/*
 * Polls the game system each update and mirrors its start-up state on the object's text, doing
 * nothing while either is unavailable.
 */
#include "boot/StartUpNotice.h"

#include "api/ZarnBase.h"
#include "boot/GameSystem.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace Zarn {

void StartUpNotice::Update() {
    // The start-up state is read from the concrete class, so another implementation of the
    // interface gives null here.
    const auto* game =
        dynamic_cast<const Manager::GameSystem*>(&ZarnBase::Interface().GetSystem<Manager::IGameSystem>());
    auto* text = gameObject()->GetComponent<Engine::Text>();
    if (game == nullptr || text == nullptr) {
        return;
    }
    switch (game->startUpState()) {
    case Manager::GameSystem::StartUpState::Started:
        gameObject()->SetActive(false);
        break;
    case Manager::GameSystem::StartUpState::Failed:
        // A failure is written once, not again on each later update.
        if (!shown_) {
            shown_ = true;
            text->SetText("The start-up stopped: " + game->startUpError());
            text->SetColor({1.f, 0.42f, 0.36f, 1.f});
        }
        break;
    case Manager::GameSystem::StartUpState::NotStarted:
    case Manager::GameSystem::StartUpState::Running:
        break;
    }
}

} // namespace Zarn
