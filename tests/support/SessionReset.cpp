// Every test ends with the session reset, after its fixture is gone: the next test (or the same one
// run again, --gtest_repeat) starts with the process-wide state of a fresh process, whatever the
// test forgot.
#include "engine/Context.h"

#include <gtest/gtest.h>

namespace {

class SessionReset final : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { Engine::Context::Current().Reset(); }
};

// Registered before main: gtest owns the listener from here on.
[[maybe_unused]] const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SessionReset);
    return true;
}();

} // namespace
