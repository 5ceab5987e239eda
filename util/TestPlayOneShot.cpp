#include "util/TestPlayOneShot.h"

#include "engine/Context.h"
#include "engine/GameObject.h"
#include "util/SkeletalAnimationHandler.h"

namespace ThirdPart::Utility {

namespace {
struct KeyQueryState {
    TestPlayOneShot::KeyDownQuery query = nullptr;
};
TestPlayOneShot::KeyDownQuery& KeyQuery() {
    return Engine::Context::Current().Get<KeyQueryState>().query;
}
} // namespace

void TestPlayOneShot::SetKeyQuery(KeyDownQuery query) {
    KeyQuery() = query;
}

void TestPlayOneShot::Awake() {
    if (!aniHandler) {
        aniHandler = gameObject()->GetComponentInChildren<SkeletalAnimationHandler>();
    }
}

void TestPlayOneShot::Update() {
    // Read without making the state: a steady frame allocates nothing.
    const auto* s = Engine::Context::Current().Find<KeyQueryState>();
    if (s != nullptr && s->query != nullptr && s->query('P')) {
        if (SkeletalAnimationHandler* h = aniHandler.Get()) {
            h->PlayOneShot("die", 1);
        }
    }
}

} // namespace ThirdPart::Utility
