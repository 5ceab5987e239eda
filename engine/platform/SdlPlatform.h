// SDL's events for a game in a window: the mouse and the first finger as the one pointer, keys,
// text input with the input method's composition, the window's close button, and focus: losing
// it (the window goes to the background) and getting it back reach the game as the application
// pause notice (World::SendApplicationPause). A minimised or hidden window stops the drawing
// (Renderer::SetDrawing) until it shows again; the frame loop then waits longer between frames
// (FrameBudget), and the clocks go on.
//
// Polls in the world's input phase; register it before the event system so the events of a
// frame reach the interface in that frame.
#pragma once

#include <chrono>

namespace Engine {

class Renderer;
class World;

class SdlPlatform {
public:
    SdlPlatform(World& world, Renderer& renderer);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // The player closed the window (or the system asked the game to quit).
    bool quitRequested() const { return quit_; }
    // How long a frame of the loop lasts: 60 a second while the window shows, 10 while it is
    // minimised or hidden (the real clock's step stays well under its 1/3 s clamp).
    static constexpr std::chrono::microseconds kShownFrame{16667};
    static constexpr std::chrono::microseconds kHiddenFrame{100000};
    std::chrono::microseconds FrameBudget() const;
    void Poll();

private:
    World& world_;
    Renderer& renderer_;
    int hookId_ = 0;
    bool quit_ = false;
    bool paused_ = false;
    bool textActive_ = false;
    long long finger_ = -1; // the finger that is the pointer; -1: none
};

} // namespace Engine
