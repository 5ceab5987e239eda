#include "api/InitTrace.h"

#include "engine/Context.h"

#include <utility>

namespace Zarn {

namespace {
struct TraceState {
    InitTrace::Observer observer;
};
InitTrace::Observer& CurrentObserver() {
    return Engine::Context::Current().Get<TraceState>().observer;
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
