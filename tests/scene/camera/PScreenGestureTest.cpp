/*
 * Checks the recogniser of edge and middle sweeps, first by handing it phases and points directly,
 * then through scripted touches on the world. The switches given to StartGesture decide which
 * gestures can be reported, and the zone in which a stroke begins decides which of them are tried.
 * Results arrive as bus posts, which the fixture stores as text with the type, the start point,
 * the current point and the phase. The last test changes the screen size and zone widths and then
 * destroys the recogniser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PCoroutineCtr.h"
#include "core/PNotifyCtr.h"
#include "scene/SceneFixture.h"
#include "scene/camera/CameraTestSupport.h"
#include "scene/camera/PScreenGesture.h"

namespace {

using PModule::PScreenGesture;
using PModule::PSltCtr;
using test::Down;
using test::Hold;
using test::Move;
using test::Up;
using V = std::vector<std::string>;

struct PScreenGestureTest : scenetest::SceneFixture {
    std::shared_ptr<PModule::PNotifyCtr> bus = PSltCtr::Slt<PModule::PNotifyCtr>();
    std::shared_ptr<PScreenGesture> g;
    V posts;

    PScreenGestureTest() {
        bus->AddNotify(
            "ui_screengesture_ongesture",
            PModule::NotifyCallback([this](const std::string&, std::uint32_t, const base::Args& a) {
                posts.push_back(cameratest::Text(base::Value(a)));
            }));
        g = PSltCtr::Slt<PScreenGesture>();
    }
    // Only the types of the posts.
    V Types() const {
        // Cuts the text between the bracket and the first space: "[16 (500,900) ..." has its space
        // at index 3, so two characters, "16", are kept.
        V out;
        for (const auto& p : posts) out.push_back(p.substr(1, p.find(' ') - 1));
        return out;
    }
};

struct Stroke {
    const char* name;
    int open;
    std::vector<std::pair<int, engine::Vector2>> steps;
    V types;
};

TEST_F(PScreenGestureTest, ZonesAreTriedInOrderAndSweepsNeedTheirDistance) {
    EXPECT_EQ((std::vector<int>{g->pos1, g->pos2, g->pos3, g->pos4}), (std::vector<int>{10, 1910, 1070, 10}));
    // Phases are 1 down, 2 move, 3 up, 4 hold and 0 for no touch; y grows upward. An edge sweep
    // counts from 25 on, so 5 to 30 is enough, while a middle sweep needs more than 25, so 500 to
    // 525 is not. A middle move posts the sum of the enabled middle gestures, 16 + 64 = 80, and
    // the release narrows it to the one that matched, here 64 for 500 to 470.
    const std::vector<Stroke> strokes = {
        {"left edge, 30 to the right", 1, {{1, {5, 500}}, {2, {20, 500}}, {3, {35, 500}}}, {"0", "0", "1"}},
        {"left edge switched off", 16, {{1, {5, 500}}, {2, {20, 500}}, {3, {35, 500}}}, {"0", "0", "0"}},
        {"left edge exactly the distance", 1, {{1, {5, 500}}, {3, {30, 500}}}, {"0", "1"}},
        {"left edge too short", 1, {{1, {5, 500}}, {3, {29, 500}}}, {"0", "0"}},
        {"top-left corner is the left zone", 3, {{1, {5, 1915}}, {3, {5, 1800}}}, {"0", "0"}},
        {"top edge downward", 2, {{1, {500, 1915}}, {3, {500, 1800}}}, {"0", "2"}},
        {"right edge leftward", 4, {{1, {1075, 500}}, {3, {1000, 500}}}, {"0", "4"}},
        {"bottom edge upward", 8, {{1, {500, 5}}, {3, {500, 100}}}, {"0", "8"}},
        {"middle left to right",
         16,
         {{1, {500, 900}}, {2, {510, 900}}, {4, {510, 900}}, {3, {530, 900}}},
         {"0", "16", "0", "16"}},
        {"middle too short keeps the mask", 16, {{1, {500, 900}}, {3, {510, 900}}}, {"0", "16"}},
        {"two middle gestures", 80, {{1, {500, 900}}, {2, {480, 900}}, {3, {470, 900}}}, {"0", "80", "64"}},
        {"middle exactly the distance is not enough", 80, {{1, {500, 900}}, {3, {525, 900}}}, {"0", "80"}},
        {"middle downward and upward", 160, {{1, {500, 900}}, {3, {500, 800}}}, {"0", "32"}},
        {"nothing on in the middle", 1, {{1, {500, 900}}, {2, {600, 900}}, {3, {600, 900}}}, {"0", "0", "0"}},
        {"no touch", 255, {{0, {0, 0}}}, {}},
    };
    for (const auto& s : strokes) {
        SCOPED_TRACE(s.name);
        // Stopping without an argument switches everything off, so no stroke inherits the switches
        // of the one before it.
        g->StopGesture();
        g->StartGesture(s.open);
        posts.clear();
        for (const auto& [phase, pos] : s.steps) g->OnScreenPoint(phase, pos);
        EXPECT_EQ(Types(), s.types);
    }
    g->StopGesture();
    g->StartGesture(16);
    posts.clear();
    g->OnScreenPoint(1, {500, 900});
    g->OnScreenPoint(3, {530, 901});
    EXPECT_EQ(posts, (V{"[0 (500,900) (500,900) 1]", "[16 (500,900) (530,901) 3]"}));
}

TEST_F(PScreenGestureTest, TheReaderFollowsTheFirstTouchWhileAGestureIsOn) {
    g->StartGesture(PScreenGesture::LeftSweep | PScreenGesture::MidL2RSweep);
    const auto first = g->Reading();
    g->StopGesture(PScreenGesture::LeftSweep);
    EXPECT_TRUE(first && g->Reading()) << "a middle gesture is still on";
    g->StartGesture(PScreenGesture::LeftSweep);
    posts.clear();
    test::TouchScript{{Down(0, 4, 700)}, {Move(0, 20, 700)}, {Hold(0)}, {Move(0, 60, 700)}, {Up(0)}}.Run(
        world);
    // The hold repeats the last point with phase 4. The release is 56 to the right of the start,
    // over the needed distance, so the type turns from 0 to 1.
    EXPECT_EQ(posts, (V{"[0 (4,700) (4,700) 1]", "[0 (4,700) (20,700) 2]", "[0 (4,700) (20,700) 4]",
                        "[0 (4,700) (60,700) 2]", "[1 (4,700) (60,700) 3]"}));

    g->StopGesture();
    EXPECT_FALSE(g->Reading());
    posts.clear();
    test::TouchScript{{Down(0, 4, 700)}, {Up(0)}}.Run(world);
    EXPECT_TRUE(posts.empty());
}

TEST_F(PScreenGestureTest, ZonesFollowTheScreenSizeAndTheWidths) {
    world.Engine().Screen().width = 1920;
    world.Engine().Screen().height = 1080;
    bus->SendNotify("ui_screennode_sizechanged");
    EXPECT_EQ((std::vector<int>{g->pos1, g->pos2, g->pos3, g->pos4}), (std::vector<int>{10, 1070, 1910, 10}));
    g->SetRt(3, 40);
    g->SetRt(9, 99);
    g->SetRt(2, 0);
    // The widths are taken off the new size: zone 3 is now 1920 - 40 = 1880 and zone 2 is 1080 - 0
    // = 1080. There is no zone 9, so that call changes none of the four.
    EXPECT_EQ((std::vector<int>{g->pos1, g->pos2, g->pos3, g->pos4}), (std::vector<int>{10, 1080, 1880, 10}));

    // Scripts drive it by name.
    Run(R"(
local g = PSltCtr.Slt("PScreenGesture")
g.minDis = 40
g:StartGesture(16)
__open = tostring(g.open5) .. "," .. tostring(g.open1)
)");
    EXPECT_EQ(Eval("__open").AsString(), "true,false");
    EXPECT_EQ(g->minDis, 40);
    // From here on neither the size notification nor a touch in the left zone may lead to a post.
    g->OnDestroySlt();
    posts.clear();
    bus->SendNotify("ui_screennode_sizechanged");
    test::TouchScript{{Down(0, 4, 700)}, {Up(0)}}.Run(world);
    EXPECT_TRUE(posts.empty()) << "the destroyed recogniser neither reads nor listens";
}

}  // namespace
