/*
 * Moves a node along jumps, Bezier curves and cardinal splines and compares its positions frame by
 * frame, then checks the point samplers in PActionUtil directly. As the Run call makes the first
 * step, a recorded path starts with the position after that step and not with the resting place.
 * Control points travel in shared lists, so a test can change a list while an action is using it.
 * By forms take offsets from where the node is when they run, and To forms take positions.
 */
#include <gmock/gmock.h>

#include "ActionTestSupport.h"
#include "scene/action/PActionUtil.h"
#include "scene/action/PBezierTo.h"
#include "scene/action/PJumpTo.h"

namespace {

using actiontest::ActionWorld;
using engine::Vector3;
using PModule::PActionCtr;
using PModule::PActionUtil;
using PModule::PBezierBy;
using PModule::PBezierTo;
using PModule::PCardinalSplineBy;
using PModule::PCardinalSplineTo;
using PModule::PEaseType;
using PModule::PJumpBy;
using PModule::PJumpTo;
using PModule::PPointList;
using testing::ElementsAre;
using testing::ElementsAreArray;

using Points = std::vector<Vector3>;

// Returns a shared list, so a caller that keeps the pointer can still alter the points after
// handing them to an action.
PPointList List(Points p) {
    return std::make_shared<Points>(std::move(p));
}

using PathTest = ActionWorld;

// Positions after the start call and each following frame.
std::vector<Vector3> Path(ActionWorld& w, int frames) {
    // Read before the first Frame(), as the Run call has already moved the node; with four frames
    // this loop therefore steps the world only three times.
    std::vector<Vector3> out{w.node->GetLocalPosition()};
    for (int i = 1; i < frames; ++i) {
        w.Frame();
        out.push_back(w.node->GetLocalPosition());
    }
    return out;
}

TEST_F(PathTest, JumpsHopAlongParabolasAndLandAFrameLater) {
    // The height follows 4 * h * f * (1 - f) over a hop: a quarter of the way along, 4 * 2 * 0.25
    // * 0.75 = 1.5, and 2 at the top.
    Run(PJumpBy::Create(1, {4, 0, 0}, {0, 2, 0}, 1));
    EXPECT_THAT(Path(*this, 4),
                ElementsAre(Vector3(1, 1.5f, 0), Vector3(2, 2, 0), Vector3(3, 1.5f, 0), Vector3(4, 0, 0)));
    Frame();
    EXPECT_EQ(node->GetLocalPosition(), Vector3(4, 0, 0));
    EXPECT_THAT(ends, ElementsAre(1));

    node->SetLocalPosition(Vector3::zero);
    // With two hops each lasts half the time, so the quarter marks fall on a top, a landing, a top
    // and the final landing.
    Run(PJumpBy::Create(1, {4, 0, 0}, {0, 2, 0}, 2));
    EXPECT_THAT(Path(*this, 4),
                ElementsAre(Vector3(1, 2, 0), Vector3(2, 0, 0), Vector3(3, 2, 0), Vector3(4, 0, 0)));

    // An ease that dips below 0 bulges the first hop the other way; the landing is exact.
    node->SetLocalPosition(Vector3::zero);
    FrameTime(0.05f);
    Run(PJumpTo::Create(1, {4, 0, 0}, {0, 2, 0}, 1, PEaseType::BackEaseIn, 1));
    // The start call's eased fraction is negative, which makes the parabola's height negative too.
    EXPECT_LT(node->GetPosition().y, 0);
    Frame(20);
    EXPECT_EQ(node->GetPosition(), Vector3(4, 0, 0));
}

TEST_F(PathTest, AJumpStoppedMidWayDoesNotLandAndAReversedOneLogsItsOffset) {
    const auto id = Run(PJumpBy::Create(1, {4, 0, 0}, {0, 2, 0}, 1));
    Frame();
    PActionCtr::StopPAction(node.get(), id);
    Frame(5);
    // Two steps have brought the node to the top of the hop, and stopping leaves it there instead
    // of moving it to the end.
    EXPECT_EQ(node->GetLocalPosition(), Vector3(2, 2, 0));

    // The capture has to exist before Reverse() is called, because that call writes the line
    // checked below.
    test::ConsoleCapture console;
    auto back = std::static_pointer_cast<PJumpBy>(PJumpBy::Create(1, {4, 0, 0}, {0, 2, 0}, 1)->Reverse());
    // Only the offset changes sign. The height is kept, so the way back also hops upwards.
    EXPECT_EQ(back->delta, Vector3(-4, 0, 0));
    EXPECT_EQ(back->height, Vector3(0, 2, 0));
    EXPECT_THAT(console.Lines(), ElementsAre("action.delta:(-4.00, 0.00, 0.00)"));
}

TEST_F(PathTest, BezierCurvesRunFromTheStartAndTheByFormReversesAlongTheSameCurve) {
    const Points offsets{{0, 4, 0}, {4, 4, 0}, {4, 0, 0}};
    // The start position is the first of the four control points. At a quarter of the time y is 3
    // * 0.5625 * 0.25 * 4 + 3 * 0.75 * 0.0625 * 4 = 2.25.
    const std::vector<Vector3> expected{{0.625f, 2.25f, 0}, {2, 3, 0}, {3.375f, 2.25f, 0}, {4, 0, 0}};
    Run(PBezierBy::Create(1, List(offsets)));
    EXPECT_THAT(Path(*this, 4), ElementsAreArray(expected));
    Frame();
    EXPECT_THAT(ends, ElementsAre(1));

    node->SetLocalPosition(Vector3::zero);
    // The node is at zero, so the same numbers serve as positions here and give the same path as
    // the offsets did.
    Run(PBezierTo::Create(1, List(offsets)));
    EXPECT_THAT(Path(*this, 4), ElementsAreArray(expected));
    node->SetLocalPosition({1, 0, 0});
    Run(PBezierTo::Create(0.5f, List(offsets)));
    Frame(2);
    EXPECT_EQ(node->GetLocalPosition(), Vector3(4, 0, 0));

    auto back = std::static_pointer_cast<PBezierBy>(PBezierBy::Create(1, List(offsets))->Reverse());
    // Seen from the old end (4, 0, 0), the inner points swap places and the old start comes last:
    // (4, 4, 0) becomes (0, 4, 0), (0, 4, 0) becomes (-4, 4, 0) and the origin becomes (-4, 0, 0).
    EXPECT_THAT(*back->deltaList, ElementsAre(Vector3(0, 4, 0), Vector3(-4, 4, 0), Vector3(-4, 0, 0)));
    node->SetLocalPosition({4, 0, 0});
    Run(back);
    EXPECT_EQ(node->GetLocalPosition(), Vector3(3.375f, 2.25f, 0));
    Frame(4);
    EXPECT_EQ(node->GetLocalPosition(), Vector3(0, 0, 0));
}

TEST_F(PathTest, SplinesPassThroughTheirPointsAndRunOnPastTheLast) {
    FrameTime(0.05f);
    auto points = List({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    Run(PCardinalSplineTo::Create(1, points));
    float furthest = 0;
    for (int frame = 1; frame <= 20; ++frame) {
        // The action splits its time into as many parts as there are points, four here, so a point
        // is reached each five frames: x is 1, 2 and 3 at frames 5, 10 and 15. Frame 20 is left
        // out because the last part starts and ends at 3.
        if (frame % 5 == 0 && frame < 20) {
            EXPECT_NEAR(X(), frame / 5, 1e-5f) << frame;
        }
        furthest = std::max(furthest, X());
        Frame();
    }
    EXPECT_GT(furthest, 3.0f);
    // In the last part the node leaves 3 with a slope of 0.5 * (3 - 2) and comes back. The curve's
    // slope term s * (1 - s)^2 peaks at 4/27 for s = 1/3, so x stays below about 3.074.
    EXPECT_LE(furthest, 3.0f + 0.5f * 4 / 27 + 1e-5f);
    EXPECT_NEAR(X(), 3, 1e-6f);

    // Tension 1 stops at every point; reversed, the same points run back.
    node->SetLocalPosition({3, 0, 0});
    auto back =
        std::static_pointer_cast<PCardinalSplineTo>(PCardinalSplineTo::Create(1, points, 1)->Reverse());
    // Compares the pointers, not the points: the reversed action must own another list, as the
    // original action shares this one.
    EXPECT_NE(back->posList, points);
    Run(back);
    for (int i = 1; i < 5; ++i) Frame();
    // The reversed list runs 3, 2, 1, 0, and after five steps, a quarter of the time, the node is
    // at its second point.
    EXPECT_NEAR(X(), 2, 1e-5f);

    // By runs from where the node is; with no offsets it stays put for its duration.
    PActionCtr::StopPActionsAll(node.get());
    node->SetLocalPosition({10, 0, 0});
    // Stopping may have added flags for earlier runs, so the list is emptied before the next
    // callback is counted.
    ends.clear();
    Run(PCardinalSplineBy::Create(0.5f, List({})));
    Frame(11);
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_THAT(ends, ElementsAre(1));
}

TEST_F(PathTest, ListsTooShortOrEmptiedEndTheActionSilently) {
    // Two points are too few for a Bezier action, which needs three besides the start.
    Run(PBezierTo::Create(1, List({{1, 1, 1}, {2, 2, 2}})));
    Run(PCardinalSplineTo::Create(1, List({})));
    auto shrinking = List({{5, 0, 0}, {6, 0, 0}});
    Run(PCardinalSplineTo::Create(1, shrinking));
    Frame();
    // The action holds the same list, so it meets the empty one on its next step and ends without
    // a callback.
    shrinking->clear();
    Frame(6);
    EXPECT_TRUE(ends.empty());
    // Actions that ended silently stay counted on the host. An empty list given to
    // PCardinalSplineBy, by contrast, runs its full time and calls back.
    EXPECT_EQ(Host()->ActionCount(), 3u);
}

TEST_F(PathTest, SamplersSampleAtTheirSegmentsAndKeepShortListsSafe) {
    const Points four{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // A count of n segments gives n + 1 samples. Three segments over four points put sample i
    // right on point i, so the sampler divides its range by the gaps between points, unlike the
    // action, which divides by the points.
    auto three = PActionUtil::CardinalSpline(four, 3, 0.5f);
    ASSERT_EQ(three.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(three[i], four[i]);
    auto six = PActionUtil::CardinalSpline(four, 6, 0.5f);
    ASSERT_EQ(six.size(), 7u);
    EXPECT_EQ(six.front(), four.front());
    EXPECT_EQ(six.back(), four.back());

    // The middle sample is half the control point plus a quarter of each end: (0.5 + 0.5, 1, 0).
    EXPECT_THAT(PActionUtil::QuadBezier({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 2),
                ElementsAre(Vector3(0, 0, 0), Vector3(1, 1, 0), Vector3(2, 0, 0)));
    // A segment count of 0 leaves just the end point.
    EXPECT_THAT(PActionUtil::CubicBezier({0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}, 0),
                ElementsAre(Vector3(4, 0, 0)));
    Points line{{0, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(PActionUtil::BezerAt(line, 0.25f), Vector3(0.5f, 0, 0));
    // BezerAt works in the list it is given and leaves the result in the first element, so a
    // caller that still needs its points must pass a copy.
    EXPECT_THAT(line, ElementsAre(Vector3(0.5f, 0, 0), Vector3(2, 0, 0)));
    // Each result is measured from the last point: (1, 0, 0) - (3, 1, 0) = (-2, -1, 0), then the
    // origin minus (3, 1, 0).
    EXPECT_THAT(PActionUtil::ReverseVecList({{1, 0, 0}, {3, 1, 0}}),
                ElementsAre(Vector3(-2, -1, 0), Vector3(-3, -1, 0)));
    // An index outside the list is clamped to the nearest end.
    EXPECT_EQ(PActionUtil::GetControlPointAtIndex(four, -1), four.front());
    EXPECT_EQ(PActionUtil::GetControlPointAtIndex(four, 9), four.back());

    // Too short: the zero point, an empty list, the points themselves; too many: refused.
    Points none;
    EXPECT_EQ(PActionUtil::GetControlPointAtIndex(none, 0), Vector3::zero);
    EXPECT_EQ(PActionUtil::BezerAt(none, 0.5f), Vector3::zero);
    EXPECT_TRUE(PActionUtil::ReverseVecList(none).empty());
    EXPECT_THAT(PActionUtil::CardinalSpline({{1, 2, 3}}, 0), ElementsAre(Vector3(1, 2, 3)));
    // Here a count of 0 still gives two samples, as many as one segment would.
    EXPECT_EQ(PActionUtil::CardinalSpline(four, 0).size(), 2u);
    // A count this large ends in an exception of the utility's own type.
    EXPECT_THROW(PActionUtil::QuadBezier({}, {}, {}, 2000000000), PModule::PActionUtilError);
}

}  // namespace
