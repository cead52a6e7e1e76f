/*
 * Checks the easing curves as plain functions of elapsed time, begin value, change and duration,
 * without a world or a node. One table lists the curves so that a curve's index equals its
 * PEaseType code, and the tests for OutIn curves and for lookups depend on that order. Most checks
 * go through a helper that reduces a curve to a fraction of progress, with begin 0, change 1 and
 * duration 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/action/PEase.h"

namespace {

using PModule::PEase;
using PModule::PEaseFunc;
using PModule::PEaseType;

// Pairs a curve with a printable name, which labels failures and picks out the curves that need
// their own expected value.
struct Named {
    const char* name;
    PEaseFunc fn;
};

// Every curve, in code order.
const std::vector<Named>& Curves() {
    // Index 0 is Linear, then come ten families of four in the order Out, In, InOut, OutIn. A
    // curve inserted or moved here shifts the codes that the tests below compute, so the order
    // must follow the enum.
    static const std::vector<Named> all = {
        {"Linear", PEase::Linear},
        {"QuadEaseOut", PEase::QuadEaseOut},
        {"QuadEaseIn", PEase::QuadEaseIn},
        {"QuadEaseInOut", PEase::QuadEaseInOut},
        {"QuadEaseOutIn", PEase::QuadEaseOutIn},
        {"ExpoEaseOut", PEase::ExpoEaseOut},
        {"ExpoEaseIn", PEase::ExpoEaseIn},
        {"ExpoEaseInOut", PEase::ExpoEaseInOut},
        {"ExpoEaseOutIn", PEase::ExpoEaseOutIn},
        {"CubicEaseOut", PEase::CubicEaseOut},
        {"CubicEaseIn", PEase::CubicEaseIn},
        {"CubicEaseInOut", PEase::CubicEaseInOut},
        {"CubicEaseOutIn", PEase::CubicEaseOutIn},
        {"QuartEaseOut", PEase::QuartEaseOut},
        {"QuartEaseIn", PEase::QuartEaseIn},
        {"QuartEaseInOut", PEase::QuartEaseInOut},
        {"QuartEaseOutIn", PEase::QuartEaseOutIn},
        {"QuintEaseOut", PEase::QuintEaseOut},
        {"QuintEaseIn", PEase::QuintEaseIn},
        {"QuintEaseInOut", PEase::QuintEaseInOut},
        {"QuintEaseOutIn", PEase::QuintEaseOutIn},
        {"CircEaseOut", PEase::CircEaseOut},
        {"CircEaseIn", PEase::CircEaseIn},
        {"CircEaseInOut", PEase::CircEaseInOut},
        {"CircEaseOutIn", PEase::CircEaseOutIn},
        {"SineEaseOut", PEase::SineEaseOut},
        {"SineEaseIn", PEase::SineEaseIn},
        {"SineEaseInOut", PEase::SineEaseInOut},
        {"SineEaseOutIn", PEase::SineEaseOutIn},
        {"ElasticEaseOut", PEase::ElasticEaseOut},
        {"ElasticEaseIn", PEase::ElasticEaseIn},
        {"ElasticEaseInOut", PEase::ElasticEaseInOut},
        {"ElasticEaseOutIn", PEase::ElasticEaseOutIn},
        {"BounceEaseOut", PEase::BounceEaseOut},
        {"BounceEaseIn", PEase::BounceEaseIn},
        {"BounceEaseInOut", PEase::BounceEaseInOut},
        {"BounceEaseOutIn", PEase::BounceEaseOutIn},
        {"BackEaseOut", PEase::BackEaseOut},
        {"BackEaseIn", PEase::BackEaseIn},
        {"BackEaseInOut", PEase::BackEaseInOut},
        {"BackEaseOutIn", PEase::BackEaseOutIn},
    };
    return all;
}

float Unit(PEaseFunc f, float x) {
    return f(x, 0, 1, 1);
}

TEST(Ease, EveryCurveRunsFromBeginToBeginPlusChange) {
    // One Linear plus ten families of four gives 41; an assertion stops the test here if the table
    // has another size.
    ASSERT_EQ(Curves().size(), 41u);
    for (const Named& c : Curves()) {
        const std::string n = c.name;
        EXPECT_NEAR(Unit(c.fn, 1), 1.0f, 1e-6f) << n;
        // These two curves start slightly off the begin value, so they get a narrow range around
        // their own offset, while the others must return exactly 0.
        if (n == "ElasticEaseIn")
            EXPECT_NEAR(Unit(c.fn, 0), -0.00049f, 0.00001f);
        else if (n == "ElasticEaseInOut")
            EXPECT_NEAR(Unit(c.fn, 0), 0.000085f, 0.000005f);
        else
            EXPECT_EQ(Unit(c.fn, 0), 0.0f) << n;
        // The four-argument form is b + c·f(t/d).
        for (float x : {0.1f, 0.37f, 0.5f, 0.8f})
            EXPECT_NEAR(c.fn(x * 2.0f, 3.0f, -4.0f, 2.0f), 3.0f - 4.0f * Unit(c.fn, x), 1e-5f)
                << n << " at " << x;
    }
}

TEST(Ease, OutInCurvesAreTheOutAndInHalvesOfTheirFamily) {
    // Codes 1 + 4k are Out, 2 + 4k In, 4 + 4k OutIn.
    for (int k = 0; k < 10; ++k) {
        // For k = 0 this picks codes 1, 2 and 4, the Quad family, and for k = 9 codes 37, 38 and
        // 40, the Back family.
        PEaseFunc out = Curves()[1 + 4 * k].fn, in = Curves()[2 + 4 * k].fn, outIn = Curves()[4 + 4 * k].fn;
        for (float x : {0.0f, 0.1f, 0.3f, 0.49f, 0.5f, 0.7f, 0.95f, 1.0f}) {
            // The middle belongs to the In half. That shows for Elastic, whose In curve starts
            // near -0.00049: at x = 0.5 the expected value is about 0.49976, where the Out half
            // would give 0.5.
            const float expected = x < 0.5f ? Unit(out, 2 * x) / 2 : 0.5f + Unit(in, 2 * x - 1) / 2;
            EXPECT_FLOAT_EQ(Unit(outIn, x), expected) << Curves()[4 + 4 * k].name << " at " << x;
        }
    }
}

TEST(Ease, CurvesKeepTheirShapesAndConstants) {
    // Expected values can be worked out by hand: QuadEaseOut at 0.25 is 1 - 0.75 * 0.75 = 0.4375,
    // and ExpoEaseOut at 1.02 is 1 - 2^-10.2, about 0.99915, which is slightly below its value at
    // 1.
    struct Case {
        PEaseFunc fn;
        float x, expected;
    } cases[] = {
        {PEase::QuadEaseOut, 0.25f, 0.4375f},
        {PEase::QuadEaseInOut, 0.75f, 0.875f},
        {PEase::ExpoEaseIn, 0.5f, 0.03125f},
        {PEase::CubicEaseOut, 0.5f, 0.875f},
        {PEase::QuartEaseIn, 0.5f, 0.0625f},
        {PEase::QuintEaseOut, 0.5f, 0.96875f},
        {PEase::CircEaseIn, 0.5f, 0.1339746f},
        {PEase::SineEaseOut, 0.5f, 0.70710678f},
        {PEase::SineEaseInOut, 0.25f, 0.3535534f},
        {PEase::ElasticEaseOut, 0.5f, 1.015625f},
        {PEase::BackEaseIn, 0.5f, -0.0876975f},
        {PEase::BounceEaseOut, 0.5f, 0.765625f},
        {PEase::BounceEaseOut, 0.2f, 0.3025f},
        // Only x = 1 is special: past it the Expo curve keeps going, the Circ curve is clamped.
        {PEase::ExpoEaseOut, 1.02f, 0.99915f},
        {PEase::CircEaseOut, 1.5f, 1.0f},
        {PEase::CircEaseInOut, 3.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Unit(c.fn, c.x), c.expected, 2e-5f) << c.x;
    EXPECT_GT(Unit(PEase::BackEaseOut, 0.5f), 0.5f);
    // Back curves leave the 0 to 1 range, above 1 on the way out and below 0 on the way in, so
    // code that uses an eased value can't assume it stays between them.
    EXPECT_GT(Unit(PEase::BackEaseOut, 0.6f), 1.0f);
    EXPECT_LT(Unit(PEase::BackEaseIn, 0.2f), 0.0f);
    // Past the end, a circle formula would take the square root of a negative number, 1 - 2 * 2 =
    // -3, and give NaN unless the input is limited first.
    EXPECT_FALSE(std::isnan(Unit(PEase::CircEaseIn, 2.0f)));
}

TEST(Ease, LookupsFallBackToLinearAndMirrorOutAndIn) {
    // Compares function pointers, so a code must map to the very function in the table and not
    // just to one with similar values.
    for (int code = 0; code <= 40; ++code)
        EXPECT_EQ(PEase::GetEaseFunc(static_cast<PEaseType>(code)), Curves()[code].fn) << code;
    // Codes just outside both ends of the range, and one far outside, select Linear instead of
    // failing.
    for (int code : {-1, 41, 1000})
        EXPECT_EQ(PEase::GetEaseFunc(static_cast<PEaseType>(code)), &PEase::Linear);

    // Out and In swap, as 1 and 2 or 37 and 38 do. InOut and OutIn codes, such as 3, 4 and 40, map
    // to themselves, and codes out of range become 0.
    const std::pair<int, int> reverse[] = {{1, 2},  {2, 1},  {3, 3},   {4, 4},  {0, 0},
                                           {99, 0}, {-3, 0}, {37, 38}, {40, 40}};
    for (auto [from, to] : reverse)
        EXPECT_EQ(PEase::ReverseEaseType(static_cast<PEaseType>(from)), static_cast<PEaseType>(to)) << from;
    // The mirror really is one in time: In(x) = 1 − Out(1 − x).
    for (float x : {0.1f, 0.4f, 0.9f})
        EXPECT_NEAR(Unit(PEase::CubicEaseIn, x), 1 - Unit(PEase::CubicEaseOut, 1 - x), 1e-6f);
}

}  // namespace
