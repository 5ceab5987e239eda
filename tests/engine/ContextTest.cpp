#include "engine/Context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Context;

std::vector<std::string>* g_log = nullptr; // the test's own record of teardowns

struct First {
    int value = 1;
    ~First() {
        if (g_log != nullptr) {
            g_log->push_back("first");
        }
    }
};

struct Second {
    std::string text = "made";
    ~Second() {
        if (g_log != nullptr) {
            // A teardown still reaches its own state, and reaches an older one alive.
            g_log->push_back("second:" + Context::Current().Get<Second>().text + ":" +
                             std::to_string(Context::Current().Get<First>().value));
        }
    }
};

struct Late {
    ~Late() {
        if (g_log != nullptr) {
            g_log->push_back("late");
        }
    }
};

// Makes another state while it is torn down.
struct Maker {
    ~Maker() {
        Context::Current().Get<Late>();
        if (g_log != nullptr) {
            g_log->push_back("maker");
        }
    }
};

class ContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        previous = Context::SetCurrent(&context);
    }
    void TearDown() override {
        context.Reset();
        Context::SetCurrent(previous);
        g_log = nullptr;
    }
    std::vector<std::string> log;
    Context context;
    Context* previous = nullptr;
};

TEST_F(ContextTest, MakesAStateOnFirstUseAndKeepsItUntilReset) {
    EXPECT_EQ(context.Find<First>(), nullptr);
    First& first = context.Get<First>();
    first.value = 7;
    EXPECT_EQ(&context.Get<First>(), &first);
    EXPECT_EQ(context.Find<First>(), &first);
    EXPECT_EQ(context.Size(), 1u);
    context.Reset();
    EXPECT_EQ(context.Find<First>(), nullptr);
    EXPECT_EQ(context.Get<First>().value, 1) << "a reset state starts as new";
}

TEST_F(ContextTest, ResetDestroysNewestFirstAndEachTeardownStillFindsItself) {
    context.Get<First>().value = 5;
    context.Get<Second>();
    context.Reset();
    EXPECT_EQ(log, (std::vector<std::string>{"second:made:5", "first"}));
    EXPECT_EQ(context.Size(), 0u);
}

TEST_F(ContextTest, StatesMadeDuringTheResetGoToo) {
    context.Get<Maker>();
    context.Reset();
    EXPECT_EQ(log, (std::vector<std::string>{"maker", "late"}));
    EXPECT_EQ(context.Size(), 0u);
}

TEST_F(ContextTest, EachContextHasItsOwnStatesAndTheCurrentOneServes) {
    Context::Current().Get<First>().value = 3;
    Context other;
    Context* mine = Context::SetCurrent(&other);
    EXPECT_EQ(mine, &context);
    EXPECT_EQ(Context::Current().Get<First>().value, 1);
    Context::SetCurrent(mine);
    EXPECT_EQ(Context::Current().Get<First>().value, 3);
}

TEST_F(ContextTest, AContextResetWhileAnotherIsCurrentTearsDownItsOwn) {
    Context other;
    other.Get<First>().value = 9;
    other.Get<Second>();
    context.Get<First>().value = 4;
    other.Reset(); // the current one is `context`
    EXPECT_EQ(log, (std::vector<std::string>{"second:made:9", "first"}));
    EXPECT_EQ(&Context::Current(), &context);
    EXPECT_EQ(context.Get<First>().value, 4);
}

} // namespace
