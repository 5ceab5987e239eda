/*
 * Holds one process-wide callback and forwards each noted name to it.
 */
#include "api/InitTrace.h"

#include <utility>

namespace Zarn {

namespace {
// Built on first use, so even calls during static initialisation find it constructed.
InitTrace::Observer& CurrentObserver() {
    static InitTrace::Observer observer;
    return observer;
}
} // namespace

void InitTrace::SetObserver(Observer observer) {
    CurrentObserver() = std::move(observer);
}

void InitTrace::Note(std::string_view itemName) {
    if (const auto& observer = CurrentObserver()) {
        observer(itemName);
    }
}

} // namespace Zarn
