/*
 * Keeps the data path and the screen size in file-local variables shared by the whole process.
 */
#include "engine/Application.h"

#include <utility>

namespace Engine {
namespace {
std::string g_dataPath = "assets";
int g_width = 1080;
int g_height = 1920;
} // namespace

const std::string& Application::DataPath() {
    return g_dataPath;
}
void Application::SetDataPath(std::string path) {
    g_dataPath = std::move(path);
}

int Screen::Width() {
    return g_width;
}
int Screen::Height() {
    return g_height;
}
void Screen::SetSize(int width, int height) {
    // Sizes below 1 become 1, so aspect can divide by the height.
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

} // namespace Engine
