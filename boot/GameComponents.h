// Registers the game's scene components for templates (with the engine's own components).
#pragma once

namespace Zarn {

// GameRoot (LangType), Boot (its settings) and LocalText (setTextOnInit, isDynamic, key).
// Safe to call again.
void RegisterGameComponents();

} // namespace Zarn
