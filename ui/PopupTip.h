// The transient tip. Until the tip popup exists (interface issue) a request is recorded, so the
// features that raise tips can already be exercised.
#pragma once

#include <string>
#include <string_view>

namespace Zarn::UI {

class PopupTip {
public:
    struct Request {
        std::string text;
        bool hasBg = false;
    };
    // Records the tip (and writes it to the engine's log as information).
    static void ShowTip(std::string_view text, bool hasBg);
    // The latest request and how many were made.
    static const Request& LastRequest();
    static int RequestCount();
    static void ClearRequests();
};

} // namespace Zarn::UI
