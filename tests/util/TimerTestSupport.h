// A fresh world per test with the static timer manager reset before and after, so no timer of
// one test reaches the next.
#pragma once

#include "engine/Log.h"
#include "engine/World.h"
#include "util/TimerManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace TimerTest {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        ThirdPart::Utility::TimerManager::ResetStatics();
        world_ = std::make_unique<Engine::World>();
    }
    void TearDown() override {
        world_.reset();
        ThirdPart::Utility::TimerManager::ResetStatics();
    }

    std::unique_ptr<Engine::World> world_;
};

} // namespace TimerTest
