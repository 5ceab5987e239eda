/*
 * Polls an installed key query once per frame and, on a hit, plays a fixed animation through a
 * handler looked up in Awake when none was assigned.
 */
#include "util/TestPlayOneShot.h"

#include "engine/GameObject.h"
#include "util/SkeletalAnimationHandler.h"

namespace ThirdPart::Utility {

namespace {
TestPlayOneShot::KeyDownQuery g_keyQuery = nullptr;
} // namespace

void TestPlayOneShot::SetKeyQuery(KeyDownQuery query) {
    g_keyQuery = query;
}

void TestPlayOneShot::Awake() {
    if (!aniHandler) {
        aniHandler = gameObject()->GetComponentInChildren<SkeletalAnimationHandler>();
    }
}

void TestPlayOneShot::Update() {
    if (g_keyQuery != nullptr && g_keyQuery('P')) {
        // The reference can be empty, so it is resolved at the moment of use.
        if (SkeletalAnimationHandler* h = aniHandler.Get()) {
            h->PlayOneShot("die", 1);
        }
    }
}

} // namespace ThirdPart::Utility
