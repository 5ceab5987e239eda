// Tips on the real scene: at most three wait, they appear 0.9 s of real time apart as pooled
// "Tip_Bg" objects that end by their animation's event, the tip panel goes when the last ends, and
// a panel's default clean-up drops them all.
#include "GameSceneFixture.h"

#include "engine/Time.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

using namespace UiTest;
using Zarn::UI::PopupTip;

namespace {

struct Appearance {
    std::string text;
    double at; // real time
};

// The text a tip shows (framed or bare).
std::string TipText(Engine::GameObject* tip) {
    Engine::Transform* framed = tip->transform().GetChild(0);
    Engine::Transform* bare = tip->transform().GetChild(1);
    Engine::Transform* t = framed->gameObject()->activeSelf() ? framed->GetChild(0) : bare;
    return t->gameObject()->GetComponent<Engine::Text>()->text();
}

class PopupTipTest : public GameSceneTest {
protected:
    // Steps up to `frames` frames, noting each tip when it comes on; stops once `until` holds.
    // Tips on before the call count only if they come on again.
    template <class Pred> std::vector<Appearance> Watch(int frames, Pred until) {
        std::vector<Appearance> seen;
        for (int i = 0; i < frames && !until(); ++i) {
            Steps(1);
            Engine::GameObject* parent = PopupTip::TipParent();
            if (parent == nullptr) {
                continue;
            }
            std::vector<Engine::ObjectRef<Engine::GameObject>> now;
            for (Engine::Transform* t : parent->transform().Children()) {
                Engine::GameObject* tip = t->gameObject();
                if (!tip->activeSelf()) {
                    continue;
                }
                now.emplace_back(tip);
                bool was = false;
                for (const auto& o : on) {
                    was = was || o.Get() == tip;
                }
                if (!was) {
                    seen.push_back({TipText(tip), World().realtime()});
                }
            }
            on = now;
        }
        return seen;
    }
    Engine::GameObject* TipPanel() {
        return Zarn::UI::UIRoot::UIBases()[static_cast<size_t>(Zarn::Data::PanelEnum::PopupTip)]
            ->gameObject();
    }
    // The tips seen on at the last step (across Watch calls).
    std::vector<Engine::ObjectRef<Engine::GameObject>> on;
};

} // namespace

TEST_F(PopupTipTest, FiveTipsInOneFrameShowTheLastThreeAPartOfASecondApartThenThePanelGoes) {
    ASSERT_EQ(TipPanel()->name(), "PopupTip");
    for (int i = 0; i < 5; ++i) {
        PopupTip::ShowTip("tip " + std::to_string(i), i != 3);
    }
    EXPECT_EQ(PopupTip::Task(), 3);
    EXPECT_EQ(PopupTip::TipStrQueue(), (std::deque<std::string>{"tip 2", "tip 3", "tip 4"}));
    EXPECT_EQ(PopupTip::TipHasBgQueue(), (std::deque<bool>{true, false, true}));
    ASSERT_TRUE(TipPanel()->activeSelf()) << "the first waiting tip shows the panel";
    EXPECT_EQ(ParentName(TipPanel()), "PopUI");

    const double start = World().realtime();
    const std::vector<Appearance> seen = Watch(600, [&] { return !TipPanel()->activeSelf(); });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].text, "tip 2");
    EXPECT_EQ(seen[1].text, "tip 3");
    EXPECT_EQ(seen[2].text, "tip 4");
    EXPECT_LE(seen[0].at - start, 2.0 / 60.0) << "the first at once";
    for (int i = 1; i < 3; ++i) {
        const double gap = seen[static_cast<size_t>(i)].at - seen[static_cast<size_t>(i) - 1].at;
        EXPECT_GT(gap, 0.9) << i;
        EXPECT_LT(gap, 0.9 + 2.0 / 60.0) << i;
    }
    // Each lives as long as its animation (1.6 s); the panel goes when the last has ended.
    ASSERT_FALSE(TipPanel()->activeSelf());
    EXPECT_NEAR(World().realtime() - seen[2].at, 1.6, 3.0 / 60.0);
    EXPECT_EQ(PopupTip::Task(), 0);
    EXPECT_LE(PopupTip::TipParent()->transform().childCount(), 2) << "ended tips are reused";
}

TEST_F(PopupTipTest, ATipRequestedWhileOneIsShowingWaitsItsTurn) {
    PopupTip::ShowTip("first");
    const std::vector<Appearance> one = Watch(5, [] { return false; });
    ASSERT_EQ(one.size(), 1u);
    Steps(20);
    PopupTip::ShowTip("second");
    const std::vector<Appearance> two = Watch(120, [] { return false; });
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].text, "second");
    EXPECT_GT(two[0].at - one[0].at, 0.9);
}

TEST_F(PopupTipTest, TheDefaultCleanUpOfAnyPanelDropsWaitingAndShowingTips) {
    for (const char* t : {"a", "b", "c"}) {
        PopupTip::ShowTip(t);
    }
    ASSERT_EQ(Watch(3, [] { return false; }).size(), 1u);
    Zarn::UI::UIRoot::ShowPanel(Zarn::Data::PanelEnum::PopupRune, Zarn::Data::PanelType::PopUI);
    Zarn::UI::UIRoot::HidePanel(Zarn::Data::PanelEnum::PopupRune);
    EXPECT_TRUE(PopupTip::TipStrQueue().empty());
    EXPECT_EQ(PopupTip::Task(), 0);
    for (Engine::Transform* t : PopupTip::TipParent()->transform().Children()) {
        EXPECT_FALSE(t->gameObject()->activeSelf());
    }
    EXPECT_TRUE(Watch(240, [] { return false; }).empty()) << "nothing more appears";
    EXPECT_TRUE(TipPanel()->activeSelf()) << "the tip panel stays on, empty, until the next request";
    PopupTip::ShowTip("again", false);
    const auto again = Watch(5, [] { return false; });
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].text, "again");
}
