/*
 * Plays sprite sequences on a panel's nodes, partly through Lua calls to PAnimFrameCtr and partly
 * on the player component itself, and checks the sprite shown and the end flags. The fixture
 * packages pictures and sequences, opens the panel and loads the frame asset once, so later calls
 * on the image can name just a sequence. World steps then move the time, Steps lists the sprites
 * they bring up, and Ends returns the recorded flags and empties the list, so each look covers
 * what came since the last. Flag 1 marks a normal end and 0 an interruption.
 */
#include "scene/anim/PAnimFrame.h"

#include "engine/render/Renderers.h"
#include "engine/ui/Graphic.h"
#include "scene/anim/KindFixture.h"
#include "scene/anim/PAnimFrameCtr.h"
#include "support/AssetFixtures.h"

namespace {

using PModule::PAnimFrameImage;

// A panel with a frame player on an image ("Hero"), one on a sprite renderer ("Walker") and one
// on a node without an image ("Bare"); the packaged folder holds the frame asset "hero" (its
// sprites "h0" to "h3" are packaged pictures) and a ".asset" file that holds no sequences.
// Scripts record each end call into `ends` as "<tag>:<flag>".
struct Frames : kindtest::KindFixture {
    std::shared_ptr<PAnimFrameImage> hero;
    std::shared_ptr<engine::Image> image;

    Frames() {
        for (int i = 0; i < 4; ++i) {
            const std::string n = "h" + std::to_string(i);
            names.emplace_back(n, "img/" + n);
            files.emplace_back("img/" + n + ".png", test::PngBytes(4, 4));
        }
        names.emplace_back("hero.asset", "frames/hero");
        // `time` is the length of the whole sequence: `walk` shows four frames in 1 second and
        // `spin` two in 0.5, so both change every 0.25 seconds. Other records are edge cases: a
        // repeated name, no sprites, no time, and a sprite that does not load.
        files.emplace_back("frames/hero.asset", R"({"items": [
            {"anim": "walk", "sprites": ["h0", "h1", "h2", "h3"], "time": 1},
            {"anim": "spin", "sprites": ["h3", "h2"], "time": 0.5, "loop": true},
            {"anim": "still", "sprites": ["h1"], "time": 1},
            {"anim": "walk", "sprites": ["h3"], "time": 9},
            {"anim": "empty", "sprites": [], "time": 1},
            {"anim": "timeless", "sprites": ["h0"]},
            {"anim": "missing", "sprites": ["nope", "h1"], "time": 1}]})");
        names.emplace_back("junk.asset", "frames/junk");
        // This object has no `items` list, so no sequence can be played from it.
        files.emplace_back("frames/junk.asset", R"({"anim": "walk"})");
        // With automatic play off, the players stay idle until a test starts them.
        const std::string player =
            R"({"type": "PModule.PAnimFrameImage", "properties": {"awakeAutoPlaying": false}})";
        Open(Child("Hero", Rect(10, 10) + R"(, {"type": "engine.Image"}, )" + player) + "," +
             Child("Walker", R"({"type": "engine.SpriteRenderer"}, {"type": "PModule.PAnimFrameSpriteRender",
                    "properties": {"awakeAutoPlaying": false}})"));
        hero = Find("Hero")->GetComponent<PAnimFrameImage>();
        image = Find("Hero")->GetComponent<engine::Image>();
        Run(R"(ends = {}
            pnl = PSltCtr.Slt("PPnlCtr"):GetPanelByName("Pnl")
            function ender(tag) return function(flag) table.insert(ends, tag .. ":" .. flag) end end)");
        // This play loads `hero` into the player, where it stays as `config`. The stop and the
        // emptied list then leave each test an idle player and no recorded end calls.
        EXPECT_TRUE(Eval(R"(PAnimFrameCtr.PlayAnimImage(pnl, "Hero", "hero", "walk", ender("a")))").AsBool());
        hero->StopAnim("", 5);
        Ends();
    }
    // The sprite the image shows: its name, or "-" for none.
    std::string Shown() const {
        const auto& s = image->GetSprite();
        return s ? s->GetName() : "-";
    }
    std::string Ends() {
        Run("__e = table.concat(ends, ',') ends = {}");
        return Lua()->luaState->GetPath("__e").AsString();
    }
    // Shown sprites after each of `n` updates of `dt` seconds.
    std::string Steps(int n, double dt) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            // The sprite is read after the update, so the one shown before the first step is not
            // in the list.
            world.Step(dt);
            out += (out.empty() ? "" : ",") + Shown();
        }
        return out;
    }
};

TEST_F(Frames, ASequenceShowsOneFramePerStepAndEndsByItself) {
    EXPECT_TRUE(Eval(R"(PAnimFrameCtr.PlayAnimImage(pnl, "Hero", "walk", ender("a")))").AsBool());
    EXPECT_EQ(Shown(), "h0") << "the first of two records of the name wins";
    EXPECT_EQ(Steps(3, 0.25), "h1,h2,h3");
    EXPECT_TRUE(hero->isPlaying);
    // The fourth step completes 4 * 0.25 = 1 second; it ends the play instead of showing another
    // frame.
    world.Step(0.25);
    EXPECT_EQ(Ends(), "a:1");
    EXPECT_FALSE(hero->isPlaying);
    EXPECT_EQ(Shown(), "h3") << "the last frame stays";

    hero->PlayAnim("walk");
    world.Step(0.6);
    EXPECT_EQ(Shown(), "h1") << "a long frame moves one frame only";
    // 0.6 - 0.25 = 0.35 is left over, already more than one frame's time, so even a step of 0.01
    // brings up h2.
    EXPECT_NEAR(hero->current.dtCur, 0.35f, 1e-5f);
    world.Step(0.01);
    EXPECT_EQ(Shown(), "h2");
}

TEST_F(Frames, AStartTimeSeeksIntoTheSequence) {
    struct Case {
        float start;
        std::int32_t idx;
        float spent;
    } cases[] = {{0.6f, 2, 0.1f}, {1.0f, 3, 0}, {7.0f, 3, 0}, {0.99999994f, 3, 0.24999994f},
                 {-1, 0, 0},      {0, 0, 0}};
    // With frames of 0.25 seconds, 0.6 lies two frames in with 0.1 spent. A start at the full
    // length or beyond gives the last frame with nothing spent, and a negative one gives the
    // first. Just below 1 still counts as inside the last frame, with almost 0.25 spent.
    for (const auto& c : cases) {
        EXPECT_TRUE(hero->PlayAnim("walk", nullptr, -1, c.start)) << c.start;
        EXPECT_EQ(hero->current.idx, c.idx) << c.start;
        EXPECT_NEAR(hero->current.dtCur, c.spent, 1e-5f) << c.start;
        EXPECT_EQ(Shown(), "h" + std::to_string(c.idx)) << c.start;
    }
}

TEST_F(Frames, ALoopTimeLoopsTheSequenceUntilItRunsOut) {
    EXPECT_TRUE(Eval(R"(PAnimFrameCtr.PlayAnimImage(pnl, "Hero", "walk", ender("t"), 2.5))").AsBool());
    // 2.5 seconds are ten steps: nine show frames, wrapping from h3 to h0, and the tenth ends the
    // play.
    EXPECT_EQ(Steps(9, 0.25), "h1,h2,h3,h0,h1,h2,h3,h0,h1");
    EXPECT_EQ(Ends(), "");
    world.Step(0.25);
    EXPECT_EQ(Ends(), "t:1");
    EXPECT_FALSE(hero->isPlaying);

    // A start of 0.6 exceeds the loop time of 0.5, so the play is over before it begins. The call
    // returns false and still reports 1, so false does not mean that the callback stayed silent.
    EXPECT_FALSE(Eval(R"(PAnimFrameCtr.PlayAnimImage(pnl, "Hero", "walk", ender("u"), 0.5, 0.6))").AsBool());
    EXPECT_EQ(Ends(), "u:1") << "the start time used up the loop time";
    EXPECT_FALSE(hero->isPlaying);

    EXPECT_TRUE(Eval(R"(PAnimFrameCtr.PlayAnimImage(pnl, "Hero", "still", ender("s"), 1))").AsBool());
    world.Step(5);
    EXPECT_TRUE(hero->isPlaying) << "a one-frame sequence does not count its loop time down";
    EXPECT_EQ(Ends(), "");
}

TEST_F(Frames, QueuedRequestsFollowANormalEndAndAnInterruptionDropsThem) {
    // `spin` is marked as a loop, and the loop time of 0.5 is what lets it end. While it plays,
    // the two added requests only wait in the queue.
    Run(R"(hero = PAnimFrameCtr.GetAnimImage(pnl, "Hero")
        hero:PlayAnim("spin", ender("s"), 0.5)
        hero:AddAnim("walk", ender("w"))
        PAnimFrameCtr.AddAnimImage(pnl, "Hero", "spin", ender("z")))");
    EXPECT_EQ(Eval("#hero.playQueue").AsInt(), 2);
    world.Step(0.5);
    EXPECT_EQ(Ends(), "s:1");
    EXPECT_TRUE(hero->CheckAnimPlaying("walk"));
    EXPECT_EQ(Shown(), "h0");
    world.Steps(4, 0.25);
    EXPECT_EQ(Ends(), "w:1");
    // This `spin` was queued without a loop time, so it loops on until the stop below.
    EXPECT_TRUE(hero->CheckAnimPlaying("spin"));

    Run(R"(hero:AddAnim("walk", ender("q1")) hero:AddAnim("still", ender("q2")))");
    // Only the playing request hears of the interruption; q1 and q2 are dropped without an end
    // call.
    EXPECT_TRUE(Eval("hero:StopAnim()").AsBool());
    EXPECT_EQ(Ends(), "z:0");
    world.Steps(8, 0.25);
    EXPECT_FALSE(hero->isPlaying) << "the queue went with the interruption";
    EXPECT_EQ(Ends(), "");

    EXPECT_FALSE(hero->PlayAnim("")) << "nothing to restart";
    Run(R"(hero:PlayAnim("walk", ender("r")))");
    world.Steps(2, 0.25);
    // A restart counts as an interruption of the running play, so its callback gets 0.
    EXPECT_TRUE(hero->PlayAnim(""));
    EXPECT_EQ(Ends(), "r:0");
    EXPECT_EQ(Shown(), "h0") << "the empty name restarts the current sequence";
    EXPECT_FALSE(Eval(R"(hero:StopAnim("spin"))").AsBool()) << "not the one playing";
    EXPECT_TRUE(Eval(R"(hero:StopAnim("walk", 7))").AsBool());
}

TEST_F(Frames, AnEndCallbackMayStartTheNextPlay) {
    // The callback starts `walk` on the same player while `spin` is still ending, so finishing the
    // old play must not wipe the new one. The steps below show that `walk` begins at its first
    // frame with no time carried over.
    Run(R"(hero = PAnimFrameCtr.GetAnimImage(pnl, "Hero")
        hero:PlayAnim("spin", function(flag) table.insert(ends, "s:" .. flag) hero:PlayAnim("walk") end, 0.5))");
    world.Step(0.5);
    EXPECT_EQ(Ends(), "s:1");
    EXPECT_TRUE(hero->CheckAnimPlaying("walk"));
    EXPECT_EQ(Steps(2, 0.25), "h1,h2");
}

TEST_F(Frames, TimedPausesAndStopsShowTheFirstFrame) {
    // The 2 becomes the remaining loop time and is not a position in the sequence: h0 is shown,
    // and three paused steps take nothing from it.
    EXPECT_TRUE(hero->PauseAtTime(2, "walk"));
    world.Steps(3, 0.25);
    EXPECT_EQ(Shown(), "h0");
    EXPECT_EQ(hero->loopTimeLeft, 2);
    EXPECT_TRUE(hero->ResumeAtTime(2));
    world.Step(0.25);
    EXPECT_EQ(Shown(), "h1");
    hero->PlayAnim("spin",
                   [this](std::int32_t f) { Run("table.insert(ends, 'x:" + std::to_string(f) + "')"); });
    // This interrupts `spin`, puts up the first frame of `walk` and leaves the player stopped, so
    // the later steps change nothing.
    EXPECT_TRUE(hero->StopAnimAtTime(1, "walk"));
    EXPECT_EQ(Ends(), "x:0");
    EXPECT_FALSE(hero->isPlaying);
    EXPECT_EQ(Shown(), "h0");
    world.Steps(3, 0.25);
    EXPECT_EQ(Shown(), "h0");
}

TEST_F(Frames, ACulledImageHoldsItsFrameUntilItIsVisibleAgain) {
    hero->PlayAnim("walk");
    world.Step(0.25);
    image->SetCulled(true);
    // Three steps would be enough to finish `walk`, but none of them counts while the image is
    // culled. The first visible step goes on to h2, the frame after the held one.
    world.Steps(3, 0.25);
    EXPECT_EQ(Shown(), "h1");
    image->SetCulled(false);
    world.Step(0.25);
    EXPECT_EQ(Shown(), "h2");
}

TEST_F(Frames, BadSequencesAssetsAndNodesPlayNothing) {
    // The empty name fails here because no sequence is playing that it could restart.
    for (const char* anim : {"empty", "timeless", "absent", ""}) EXPECT_FALSE(hero->PlayAnim(anim)) << anim;
    PModule::PAnimFrameItem item;
    EXPECT_FALSE(hero->CheckAnimExist("absent", item));
    EXPECT_TRUE(item.anim.empty() && item.sprites.empty());
    EXPECT_TRUE(hero->CheckAnimExist("missing", item));
    EXPECT_EQ(item.GetFrameCount(), 2) << "a sprite that does not load keeps its place";
    // Index 0 exists but its sprite did not load, and index 5 is past the end; both give null, so
    // null alone does not tell the two apart.
    EXPECT_EQ(item.GetSprite(0), nullptr);
    EXPECT_EQ(item.GetSprite(5), nullptr);

    // The first two fail on the asset and the third on the node. "Walker" has a player for sprite
    // renderers, so the image call finds none, and its own kind of call fails because no asset has
    // been loaded into it yet. The call further down that names `hero` succeeds.
    const char* bad[] = {
        R"(PAnimFrameCtr.PlayAnimImage(pnl, "Hero", "junk", "walk"))",
        R"(PAnimFrameCtr.PlayAnimImage(pnl, "Hero", "nothere", "walk"))",
        R"(PAnimFrameCtr.PlayAnimImage(pnl, "Nobody", "walk"))",
        R"(PAnimFrameCtr.AddAnimImage(pnl, "Walker", "walk"))",
        R"(PAnimFrameCtr.PlayAnimSpriteRender(pnl, "Walker", "walk"))",
    };
    for (const char* code : bad) EXPECT_FALSE(Eval(code).AsBool()) << code;
    EXPECT_EQ(Eval(R"(PAnimFrameCtr.GetAnimImage(pnl, "Walker"))").IsNull(), true);
    EXPECT_EQ(hero->config->GetName(), "hero") << "a failed load keeps the asset";

    auto walker = Find("Walker")->GetComponent<PModule::PAnimFrameSpriteRender>();
    EXPECT_TRUE(Eval(R"(PAnimFrameCtr.PlayAnimSpriteRender(pnl, "Walker", "hero", "spin"))").AsBool());
    // `spin` starts with h3, so one frame of 0.25 seconds brings up h2.
    world.Step(0.25);
    EXPECT_EQ(Find("Walker")->GetComponent<engine::SpriteRenderer>()->sprite->GetName(), "h2");

    auto bareNode = engine::Node::Create("Bare", panel);
    // The node has no image when the player is added; the player logs this and is left with a
    // container that is not live.
    auto bare = bareNode->AddComponent<PAnimFrameImage>();
    EXPECT_TRUE(Logged("PAnimFrame没有找到Image"));
    EXPECT_FALSE(bare->container.IsLive());
    (void)walker;
}

}  // namespace
