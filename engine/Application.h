// Process-wide facts the game reads: where its data lives and how big the screen is.
#pragma once

#include <string>

namespace Engine {

class Application {
public:
    // The folder that holds the asset package ("assets/" of the source tree by default).
    static const std::string& DataPath();
    static void SetDataPath(std::string path);
};

// Size of the drawing surface in pixels (portrait 1080 x 1920 unless a window says otherwise).
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

} // namespace Engine
