#include "engine/Application.h"

#include "engine/Context.h"

#include <utility>

namespace Engine {
namespace {
struct AppState {
    std::string dataPath = "assets";
    int width = 1080;
    int height = 1920;
};
AppState& S() {
    return Context::Current().Get<AppState>();
}
} // namespace

const std::string& Application::DataPath() {
    return S().dataPath;
}
void Application::SetDataPath(std::string path) {
    S().dataPath = std::move(path);
}

int Screen::Width() {
    return S().width;
}
int Screen::Height() {
    return S().height;
}
void Screen::SetSize(int width, int height) {
    AppState& s = S();
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
}

} // namespace Engine
