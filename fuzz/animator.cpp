// An animator's controller, the JSON data of a template's "controller" field.
#include "engine/anim/AnimatorController.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    Engine::AnimatorControllerPtr c = Engine::AnimatorController::Parse(text, &error);
    if (!c) {
        if (error.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    // Accepted data is consistent: every index it holds is in range.
    const auto& states = c->States();
    if (states.empty() || c->defaultState() < 0 || static_cast<size_t>(c->defaultState()) >= states.size()) {
        __builtin_trap();
    }
    for (const auto& s : states) {
        if (s.clip >= static_cast<int>(c->Clips().size())) {
            __builtin_trap();
        }
    }
    for (const auto& t : c->Transitions()) {
        if (t.to < 0 || static_cast<size_t>(t.to) >= states.size() ||
            t.from >= static_cast<int>(states.size()) ||
            t.trigger >= static_cast<int>(c->Parameters().size())) {
            __builtin_trap();
        }
        for (const auto& [p, v] : t.conditions) {
            if (p < 0 || static_cast<size_t>(p) >= c->Parameters().size()) {
                __builtin_trap();
            }
        }
    }
    for (const auto& clip : c->Clips()) {
        for (const auto& curve : clip.curves) {
            (void)curve.Sample(clip.length * 0.5f);
        }
    }
    return 0;
}
