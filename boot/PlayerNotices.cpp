#include "boot/PlayerNotices.h"

#include "api/DataStorage.h"
#include "api/ZarnBase.h"
#include "boot/GameSystem.h"
#include "boot/LocalText.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Zarn {

namespace {

template <class T> T* Part(Engine::Transform& root, std::string_view path) {
    Engine::Transform* t = root.Find(path);
    return t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
}

} // namespace

std::string_view PlayerNotices::KeyOf(std::string_view notice) {
    // The store's and the storage's own wording (data/SaveStore.cpp, api/DataStorage.cpp).
    if (notice.find("Another running copy of the game") != std::string_view::npos) {
        return "k_notice_second_copy";
    }
    if (notice.find("It was moved to") != std::string_view::npos) {
        return "k_notice_set_aside";
    }
    if (notice.starts_with("Could not save") || notice.starts_with("Saving the ") ||
        notice.find("cannot be written") != std::string_view::npos ||
        notice.find("kept in memory only") != std::string_view::npos) {
        return "k_notice_save_failed";
    }
    return "k_notice_other";
}

void PlayerNotices::Start() {
    Engine::Transform& t = transform();
    if (Engine::Transform* b = t.Find("Bar")) {
        bar_ = b->gameObject();
    }
    message_ = Part<UI::LocalText>(t, "Bar/txtMessage");
    detail_ = Part<Engine::Text>(t, "Bar/txtDetail");
    if (auto* close = Part<Engine::Button>(t, "Bar/btnClose")) {
        const Engine::ObjectRef<PlayerNotices> self(this);
        close->onClick().AddListener([self] {
            if (PlayerNotices* p = self.Get(); p != nullptr && p->bar_.Get() != nullptr) {
                p->bar_.Get()->SetActive(false);
            }
        });
    }
}

void PlayerNotices::Update() {
    // Before the game has started its labels have no language, and the store has not opened.
    const auto* game =
        dynamic_cast<const Manager::GameSystem*>(&ZarnBase::Interface().GetSystem<Manager::IGameSystem>());
    if (game == nullptr || game->startUpState() != Manager::GameSystem::StartUpState::Started) {
        return;
    }
    for (std::string& notice : ZarnBase::Interface().GetUtility<Data::DataStorage>().TakeNotices()) {
        const std::string_view key = KeyOf(notice);
        const auto told = [this](std::string_view k) {
            return std::find(told_.begin(), told_.end(), k) != told_.end();
        };
        if (told(key) || (key == "k_notice_save_failed" && told("k_notice_second_copy"))) {
            continue;
        }
        told_.push_back(key);
        waiting_.push_back(std::move(notice));
    }
    Engine::GameObject* bar = bar_.Get();
    if (bar != nullptr && !bar->activeSelf() && !waiting_.empty()) {
        ShowNext();
    }
}

void PlayerNotices::ShowNext() {
    std::string notice = std::move(waiting_.front());
    waiting_.pop_front();
    bar_.Get()->SetActive(true); // wakes the labels in the player's language
    if (UI::LocalText* message = message_.Get()) {
        message->key = std::string(KeyOf(notice));
        message->UpdateText(message->key);
    }
    if (Engine::Text* detail = detail_.Get()) {
        detail->SetText(std::move(notice));
    }
}

} // namespace Zarn
