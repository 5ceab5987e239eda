// The run of the game: start-up, language, pause and continue, tips, the doll with its plate,
// and the battle attributes of a card.
#pragma once

#include "api/Forward.h"
#include "core/Enums.h"
#include "engine/Math.h"
#include "framework/Roles.h"

#include <string_view>

namespace Engine {
class Component;
class GameObject;
class Transform;
} // namespace Engine

namespace Zarn::Manager {

class IGameSystem : public Framework::ISystem {
public:
    // Loads every table and the skill data over several frames on `host`, then sends
    // StartGameEvt. `host` runs the routines and must outlive them (they end with it).
    virtual void StartGame(Engine::Component& host) = 0;
    virtual void SetLanguage(Data::LangType type) = 0;
    // English, Thailand, Chinese, English, ... from a fresh start.
    virtual void ChangeLanguage() = 0;
    virtual void PauseGame() = 0;
    virtual void ContinueGame() = 0;
    // Called every frame by the scene root; does nothing.
    virtual void TestGameTime() = 0;
    // The transient tip with text (over a background when hasBg); how the game systems raise tips.
    virtual void ShowTip(std::string_view text, bool hasBg) = 0;
    virtual void TipDeveloping() = 0;
    virtual void TipCanNotUse() = 0;
    // The card's doll from the pool under parent, with its race icon and level plate; nullptr
    // when the pool has no doll of that hero.
    virtual Engine::GameObject* SpawnCharUIWithInfo(const Data::CardData& card, Engine::Transform* parent,
                                                    Engine::Vec3 pos, bool flip = false) = 0;
    virtual int GetAtk(const Data::CardData& card) = 0;
    virtual int GetDef(const Data::CardData& card) = 0;
    virtual int GetHp(const Data::CardData& card) = 0;
};

} // namespace Zarn::Manager
