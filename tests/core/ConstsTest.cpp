#include "core/Consts.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

using Zarn::Data::Consts;
using namespace std::string_view_literals;

// True when no other float lies closer to the decimal value than f (long double holds the
// decimal far more finely than float's spacing).
bool IsNearestFloat(float f, long double decimal) {
    const long double err = std::fabs(static_cast<long double>(f) - decimal);
    // Both arguments are float, so the float overload is chosen and returns the directly adjacent
    // float. A double argument would select the double version and its far smaller step.
    const float below = std::nextafter(f, -INFINITY);
    const float above = std::nextafter(f, INFINITY);
    // Using <= lets a tie count as nearest. A value that float holds exactly, such as 0.5, has an
    // error of 0 and passes at once.
    return err <= std::fabs(static_cast<long double>(below) - decimal) &&
           err <= std::fabs(static_cast<long double>(above) - decimal);
}

// Pairs a constant with the decimal it stands for. The decimal is long double, and the table
// writes it with the L suffix, so that it is not rounded to float before the comparison.
struct FloatCase {
    const char* name;
    float value;
    long double decimal;
};

TEST(Consts, FloatsAreTheNearestSinglePrecisionValues) {
    // Checks the declared type at compile time. If the constant became a double, storing it in
    // FloatCase would narrow it to float and the loop below could not tell.
    static_assert(std::is_same_v<decltype(Consts::INTToFloat), const float>);
    static_assert(std::is_same_v<decltype(Consts::RewardAniTime), const float>);
    const FloatCase cases[] = {
        {"INTToFloat", Consts::INTToFloat, 0.0001L},
        {"Inaccurate", Consts::Inaccurate, 0.01L},
        {"DotOne", Consts::DotOne, 0.1L},
        {"DotTwo", Consts::DotTwo, 0.2L},
        {"DotThree", Consts::DotThree, 0.3L},
        {"DotFour", Consts::DotFour, 0.4L},
        {"DotFive", Consts::DotFive, 0.5L},
        {"DotSix", Consts::DotSix, 0.6L},
        {"DotEight", Consts::DotEight, 0.8L},
        {"OneDotOne", Consts::OneDotOne, 1.1L},
        {"OneDotTwo", Consts::OneDotTwo, 1.2L},
        {"OneDotThree", Consts::OneDotThree, 1.3L},
        {"OneDotFive", Consts::OneDotFive, 1.5L},
        {"MAXDragRange", Consts::MAXDragRange, 1.0L},
        {"RewardAniTime", Consts::RewardAniTime, 0.16L},
        {"TextScaleCn.y", Consts::TextScaleCn.y, 1.2L},
        {"TextScaleEn.x", Consts::TextScaleEn.x, 0.8L},
        {"TextScaleEn.y", Consts::TextScaleEn.y, 0.9L},
        {"PagingScaleAni.x", Consts::PagingScaleAni.x, 1.05L},
        {"PagingScaleAni.y", Consts::PagingScaleAni.y, 1.25L},
        {"ColorGreen.r", Consts::ColorGreen.r, 150.0L / 255.0L},
        {"ColorGreen.b", Consts::ColorGreen.b, 69.0L / 255.0L},
        {"ColorBlue.r", Consts::ColorBlue.r, 50.0L / 255.0L},
        {"ColorPurple.g", Consts::ColorPurple.g, 121.0L / 255.0L},
        {"ColorPurple.b", Consts::ColorPurple.b, 250.0L / 255.0L},
        {"ColorOrange.g", Consts::ColorOrange.g, 240.0L / 255.0L},
    };
    for (const FloatCase& c : cases) {
        EXPECT_TRUE(IsNearestFloat(c.value, c.decimal)) << c.name << " = " << c.value;
    }
    // Bit patterns of the two values other code is most sensitive to.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Consts::INTToFloat), 0x38D1B717u);
    // 0.16 is 1.28 times 2^-3, so the stored fraction is 0.28 * 2^23 = 2348810.24, rounded to
    // 2348810 or 0x23D70A. With the biased exponent 124 this gives 0x3E23D70A.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Consts::RewardAniTime), 0x3E23D70Au);
    // Not the double 0.0001 narrowed late: single precision throughout.
    EXPECT_NE(static_cast<double>(Consts::INTToFloat), 0.0001);
}

TEST(Consts, TenThousandthsScaleRoundTripsInSinglePrecision) {
    EXPECT_EQ(Consts::FloatToINT, 10000);
    const float one = Consts::INTToFloat * static_cast<float>(Consts::FloatToINT);
    // Exact equality holds although 0.0001 has no exact float. The stored value is about
    // 0.0000999999975, and the product 0.999999975 lies nearer to 1 than to the next float below,
    // about 0.99999994, so it rounds to 1.
    EXPECT_EQ(one, 1.0f);
    // 2500 ten-thousandths read back as a quarter.
    EXPECT_FLOAT_EQ(2500 * Consts::INTToFloat, 0.25f);
}

// Compares the whole set with literals first, then looks up each named material constant. A new
// material therefore needs changes in the expected list, the size and the constants array.
TEST(Consts, GrowIdLstHoldsExactlyTheGrowthMaterials) {
    const std::vector<int> expected = {2010001, 2010002, 2010003, 2010004,
                                       2010005, 2010006, 2010007, 2010008};
    const std::vector<int> actual(Consts::GrowIdLst.begin(), Consts::GrowIdLst.end());
    EXPECT_EQ(actual, expected); // ascending, like a std::set
    EXPECT_EQ(Consts::GrowIdLst.size(), 8u);
    const int mats[] = {Consts::MAT_BLUE_ID,    Consts::MAT_PURPLE_ID,  Consts::MAT_PURPLE1_ID,
                        Consts::MAT_PURPLE2_ID, Consts::MAT_PURPLE3_ID, Consts::MAT_PURPLE4_ID,
                        Consts::MAT_PURPLE5_ID, Consts::MAT_PURPLE6_ID};
    for (int id : mats) {
        EXPECT_TRUE(Consts::GrowIdLst.contains(id)) << id;
        EXPECT_EQ(Consts::GrowIdLst.count(id), 1u) << id;
    }
    // Neighbours and look-alike ids are not materials.
    const int others[] = {2010000, 2010009, Consts::ITEM_CKJ1_ID, Consts::ITEM_COIN_ID, 0, -2010001};
    for (int id : others) {
        EXPECT_FALSE(Consts::GrowIdLst.contains(id)) << id;
        EXPECT_EQ(Consts::GrowIdLst.count(id), 0u) << id;
    }
}

// The input is deliberately out of order and includes a negative number: 30, -5, 12, 7 must
// iterate as -5, 7, 12, 30. The static_assert also requires construction and lookup to work in
// constant expressions.
TEST(Consts, ConstIntSetSortsItsValues) {
    constexpr Zarn::Data::ConstIntSet<4> set{std::array<int, 4>{30, -5, 12, 7}};
    static_assert(set.contains(-5) && set.contains(30) && !set.contains(8));
    const std::vector<int> actual(set.begin(), set.end());
    EXPECT_EQ(actual, (std::vector<int>{-5, 7, 12, 30}));
}

// Index 0 holds an empty text in both arrays, so the named entries start at 1: Helmet and Tank are
// 1, Weapon and Pastor are 5. Removing the empty entry would shift the others down by one.
TEST(Consts, EquipmentPositionAndCareerTexts) {
    const std::string_view equ[] = {"", "Helmet", "Armor", "Hand ", "Belt", "Weapon"};
    const std::string_view career[] = {"", "Tank", "Mage", "Archer", "Warrior", "Pastor"};
    ASSERT_EQ(Consts::EquStr.size(), 6u);
    ASSERT_EQ(Consts::CareerStr.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Consts::EquStr[i], equ[i]) << i;
        EXPECT_EQ(Consts::CareerStr[i], career[i]) << i;
    }
    // The trailing blank is part of the text.
    EXPECT_EQ(Consts::EquStr[3], "Hand "sv);
    EXPECT_EQ(Consts::EquStr[3].size(), 5u);
}

TEST(Consts, ItemBackgroundsFollowQuality) {
    // Position in this array is the quality number, and the loop demands the same number at the
    // end of the text: gray is public_item_bg_0 and platinum public_item_bg_7. Reordering the
    // constants here would break that match.
    const std::string_view bgs[] = {Consts::GRAY_ITEM_BG,   Consts::GREEN_ITEM_BG,   Consts::BLUE_ITEM_BG,
                                    Consts::PURPLE_ITEM_BG, Consts::ORANGE_ITEM_BG,  Consts::GOLD_ITEM_BG,
                                    Consts::RED_ITEM_BG,    Consts::PLATINUM_ITEM_BG};
    for (int q = 0; q < 8; ++q) {
        EXPECT_EQ(bgs[q], "public_item_bg_" + std::to_string(q)) << q;
    }
}

TEST(Consts, RichTextColoursAreHashAndSixHexDigits) {
    const std::string_view colours[] = {Consts::GRAY_STR,       Consts::WHITE_STR,  Consts::GREEN_STR,
                                        Consts::BLUE_STR,       Consts::PURPLE_STR, Consts::ORANGE_STR,
                                        Consts::GOLD_STR,       Consts::RED_STR,    Consts::PLATINUM_STR,
                                        Consts::GREEN_LIGHT_STR};
    for (std::string_view c : colours) {
        // Must come before the accesses below: c[0] needs a non-empty text, and substr(1) throws
        // when the text is empty.
        ASSERT_EQ(c.size(), 7u) << c;
        EXPECT_EQ(c[0], '#') << c;
        for (char ch : c.substr(1)) {
            // Lower-case digits are rejected too, so "#75ec5f" would fail even though it denotes
            // the same colour.
            EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) << c;
        }
    }
    EXPECT_EQ(Consts::GREEN_LIGHT_STR, "#75EC5F"sv);
    EXPECT_EQ(Consts::RED_STR, "#CE0000"sv);
}

TEST(Consts, SaveKeysAreDistinct) {
    // Two models sharing a key would overwrite each other's saves.
    const std::string_view keys[] = {
        Consts::PlayerKey,        Consts::KTestEquip,     Consts::KFirstRun,
        Consts::KLevel,           Consts::KExp,           Consts::KStageId,
        Consts::KLastReceiveTime, Consts::KLayRewardNum,  Consts::KLayRewardData,
        Consts::KNeedGuide,       Consts::KItem,          Consts::KCardPackage,
        Consts::KCardGroupIdxLst, Consts::KEquip,         Consts::KEquipHasHolder,
        Consts::KEquipHolderLst,  Consts::KLastReceiveUtc};
    const std::set<std::string_view> unique(std::begin(keys), std::end(keys));
    EXPECT_EQ(unique.size(), std::size(keys));
    // The name of the constant and its key differ here.
    EXPECT_EQ(Consts::KCardGroupIdxLst, "CardGroup"sv);
}

// The texts are fixed character by character, so tidying a spelling or trimming a blank in Consts
// fails here. LhSuffix is compared with CharLiHuiSuffix instead of a literal, which keeps the two
// in step.
TEST(Consts, TextsThatCarryBlanksOrOddSpellings) {
    EXPECT_EQ(Consts::UnSetKey, "- Miss key -"sv);
    EXPECT_EQ(Consts::KTipNotEnough, "k_tip_NotEnouth"sv);
    EXPECT_EQ(Consts::CloneSuffix, "(Clone)"sv);
    EXPECT_EQ(Consts::LhSuffix, Consts::CharLiHuiSuffix);
    EXPECT_EQ(Consts::MainCanvas, "Canvas"sv);
    EXPECT_EQ(Consts::RunAin, "run"sv);
}

// The components are whole numbers, which float stores exactly at this size, so they can be
// compared without a tolerance.
TEST(Consts, VectorsAndColours) {
    EXPECT_EQ(Consts::GridCardSize, (Engine::Vec2{200.f, 312.f}));
    EXPECT_EQ(Consts::EnemyEula, (Engine::Vec3{0.f, 180.f, 0.f}));
    EXPECT_EQ(Consts::OriDollPos, (Engine::Vec3{-659.f, -740.f, 0.f}));
    EXPECT_EQ(Consts::DragDollPos, (Engine::Vec3{0.f, -65.f, 0.f}));
    EXPECT_EQ(Consts::ColorWhite, Engine::Color::White());
    EXPECT_EQ(Consts::ColorOrange.b, 0.f);
    EXPECT_EQ(Consts::ColorGreen.a, 1.f);
}

} // namespace
