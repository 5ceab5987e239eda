/*
 * Tests that listeners on the shared language event are called until their handle is unregistered,
 * and that a new CreateLocalSetting starts in Chinese and accepts another language.
 */
#include "core/Global.h"

#include <gtest/gtest.h>

namespace {

TEST(Global, OnLanguageChangedReachesListenersAndLetsThemGo) {
    auto& evt = Zarn::Global::OnLanguageChanged;
    // The event is shared by the whole process, so the end count is compared with this one, not
    // with zero.
    const std::size_t before = evt.Count();
    int a = 0;
    int b = 0;
    auto handleA = evt.Register([&] { ++a; });
    auto handleB = evt.Register([&] { ++b; });
    evt.Invoke();
    handleA.UnRegister();
    evt.Invoke();
    handleB.UnRegister();
    evt.Invoke();
    EXPECT_EQ(a, 1);
    // b hears the first two calls, a only the first.
    EXPECT_EQ(b, 2);
    EXPECT_EQ(evt.Count(), before);
}

TEST(Global, CreateLocalSettingHoldsTheDefaultLanguage) {
    Zarn::Data::CreateLocalSetting setting;
    EXPECT_EQ(setting.LangType, Zarn::Data::LangType::Chinese);
    setting.LangType = Zarn::Data::LangType::Thailand;
    EXPECT_EQ(ToString(setting.LangType), "Thailand");
}

} // namespace
