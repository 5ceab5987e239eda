#include "ui/PopupTip.h"

#include "engine/Log.h"

namespace Zarn::UI {

namespace {
PopupTip::Request g_last;
int g_count = 0;
} // namespace

void PopupTip::ShowTip(std::string_view text, bool hasBg) {
    g_last = Request{std::string(text), hasBg};
    ++g_count;
    Engine::Log::Info("tip: " + g_last.text);
}

const PopupTip::Request& PopupTip::LastRequest() {
    return g_last;
}

int PopupTip::RequestCount() {
    return g_count;
}

void PopupTip::ClearRequests() {
    g_last = Request{};
    g_count = 0;
}

} // namespace Zarn::UI
