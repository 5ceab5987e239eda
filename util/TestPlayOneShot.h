// A testing aid for development scenes: when the key P goes down, plays "die" once on its
// handler at speed 1. Keys come from the key query the input layer installs (SetKeyQuery); with
// none installed no key is ever down.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace ThirdPart::Utility {

class SkeletalAnimationHandler;

class TestPlayOneShot final : public Engine::Component {
public:
    // Whether the key (an ASCII letter in upper case, 'P') went down in this frame.
    using KeyDownQuery = bool (*)(char key);
    static void SetKeyQuery(KeyDownQuery query);

    // The handler to test with; the object's own (or the first below it) when not set.
    Engine::ObjectRef<SkeletalAnimationHandler> aniHandler;

    void Awake() override;
    void Update() override;
};

} // namespace ThirdPart::Utility
