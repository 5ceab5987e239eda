// Skeleton data files as the package ships them (and as a content server could send them).
#include "engine/Log.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::Log::SetQuiet(true);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    Engine::SkeletonDataPtr skeleton = Engine::SkeletonData::Parse("fuzz.json", text, &error);
    if (!skeleton) {
        if (error.empty()) {
            __builtin_trap(); // a refusal always says why
        }
        return 0;
    }
    // What was accepted must play: every animation, looping, over a few uneven steps.
    Engine::AnimationState state(skeleton);
    int events = 0;
    state.onEvent = [&events](const Engine::TrackEntry&, const Engine::EventKey&) { ++events; };
    const size_t n = skeleton->Bones().size();
    std::vector<Engine::BoneLocal> pose(n), scratch(n);
    for (const Engine::AnimationData& a : skeleton->Animations()) {
        state.SetAnimation(0, &a, true);
        for (float step : {0.f, 0.013f, 0.5f, 3.7f}) {
            state.Update(step);
            state.Apply(pose, scratch);
        }
    }
    return 0;
}
