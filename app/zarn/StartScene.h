// The scene the game executable shows: the start-up's objects (the scene root and the boot
// object) and, until the game's screens exist, a small interface view of the engine's controls
// in the three languages: the start-up's state (or why it stopped), texts of the language table,
// a button, a toggle, a slider, a text field, a language drop-down, a scrolling list of the
// heroes in their rarity frames, and a figure on layer 0 that the interface camera's mask shows
// and hides.
//
// Object paths (for scripts): Canvas/Header/Status, Canvas/Controls/TapButton,
// Canvas/Controls/TapCount, Canvas/Controls/Name, Canvas/Controls/Language,
// Canvas/Controls/Road (the layer-0 toggle), Canvas/Heroes (the list).
#pragma once

#include <filesystem>

namespace Engine {
class World;
}

namespace ZarnApp {

struct StartSceneOptions {
    std::filesystem::path package; // the content package folder
};

// Builds the scene in the world (the registry must be installed).
void BuildStartScene(Engine::World& world, const StartSceneOptions& options);

} // namespace ZarnApp
