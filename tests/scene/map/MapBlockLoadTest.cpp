/*
 * Covers the way of a map block from its id to a post on the notification bus. An id is parsed
 * into two integers, these name a JSON asset, the text that arrives is parsed in a worker task,
 * and the record is posted during a later frame, so the tests must step the world to see anything.
 * The first two tests check the parsing of records and ids alone; the others run the loader over a
 * small catalog and also start it from Lua and from the map camera. The loader's task list is
 * shared state, and one test pins down exactly when it blocks and what it drops.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <latch>
#include <thread>

#include "core/PDebug.h"
#include "core/PMTDispatcher.h"
#include "core/PNotifyCtr.h"
#include "engine/assets/AssetSystem.h"
#include "lua/LuaTestSupport.h"
#include "res/ResTypes.h"
#include "res/manager/PResCtr.h"
#include "scene/SceneTypes.h"
#include "scene/map/MapCamera.h"
#include "scene/map/MultithreadingJson.h"
#include "support/AssetFixtures.h"

namespace {

using PModule::MapDataJson;
using PModule::MultithreadingJson;
using testing::HasSubstr;

// Serves as the content of every good asset below. It includes a grid with only an id, a whole
// number written as 10.0 and an unknown member, all of which must parse.
const char* kBlock = R"({"terr": 3, "data": {
  "grids": {"1": {"id": 1, "canPass": 1, "pos": {"x": 2, "y": 3}, "geoType": 4, "region": 5},
            "2": {"id": 2}},
  "mats": {"m": {"id": 7, "type": 2, "pos": {"x": 1, "y": 1}, "geoType": 1, "level": 9}},
  "buildings": {"b": {"id": 8, "pos": {"x": 0, "y": -1}, "buildingID": 100, "level": 2}},
  "mountains": {"k": {"id": 9, "pos": {"x": 5, "y": 6}, "type": 1, "index": 3}},
  "waters": {}, "texs": {"t": {"id": 10.0}}, "unknown": [1, 2]}})";

TEST(MapBlockRecords, ParseFillsTheRecordsAndRejectsWhatIsNotOne) {
    auto r = MapDataJson::Parse(kBlock);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->terr, 3);
    ASSERT_EQ(r->data.grids.size(), 2u);
    const auto& g = r->data.grids.at("1");
    // 1 + 1 + 2 + 3 + 4 + 5 = 16, one term for each field of grid 1.
    EXPECT_EQ(g.id + g.canPass + g.pos.x + g.pos.y + g.geoType + g.region, 16);
    EXPECT_EQ(r->data.grids.at("2").region, 0);  // absent members are zero
    EXPECT_EQ(r->data.mats.at("m").level, 9);
    EXPECT_EQ(r->data.buildings.at("b").pos.y, -1);
    EXPECT_EQ(r->data.mountains.at("k").index, 3);
    EXPECT_TRUE(r->data.waters.empty());
    EXPECT_EQ(r->data.texs.at("t").id, 10);
    EXPECT_TRUE(MapDataJson::Parse("{}"));
    // The smallest 32-bit integer still fits, and a null data counts as absent, not as a member of
    // the wrong kind.
    EXPECT_EQ(MapDataJson::Parse(R"({"terr": -2147483648, "data": null})")->terr, INT32_MIN);

    // The nesting sits in a member the record does not know. Unknown members are otherwise
    // skipped, so it is the depth alone that gets this text rejected.
    std::string deep = R"({"terr": 1, "x": )";
    for (int i = 0; i < 600; ++i) deep += "[";  // past the JSON depth limit
    for (int i = 0; i < 600; ++i) deep += "]";
    deep += "}";
    // A wrong kind is not converted: neither "3" nor true nor 1.5 passes for an integer, and
    // 2147483648 is one above the largest that fits. One bad member rejects the whole text.
    for (const std::string& bad :
         {std::string("not json"), std::string("[1]"), std::string(""), std::string(R"({"terr": "3"})"),
          std::string(R"({"terr": 2147483648})"), std::string(R"({"terr": 1.5})"),
          std::string(R"({"terr": true})"), std::string(R"({"data": []})"),
          std::string(R"({"data": {"grids": [1]}})"), std::string(R"({"data": {"grids": {"1": 5}}})"),
          std::string(R"({"data": {"mats": {"m": {"pos": 3}}}})"), std::string(R"({"terr": 1} trailing)"),
          deep}) {
        // The cut keeps the message short for the text with 1200 brackets.
        EXPECT_FALSE(MapDataJson::Parse(bad)) << bad.substr(0, 40);
    }
}

TEST(MapBlockRecords, BlockIdsGiveTwoIntegersAndTheAssetNameIsMadeFromThem) {
    struct Case {
        const char* id;
        bool ok;
        int x, y;
    };
    // Blanks around a number, a sign and leading zeros are accepted, and a third part after
    // another underscore is ignored. Anything else next to the digits rejects the id, as does a
    // number outside 32 bits.
    const Case cases[] = {
        {"12_7", true, 12, 7},
        {"012_7", true, 12, 7},
        {"12_7_3", true, 12, 7},
        {" 12 _\t7 ", true, 12, 7},
        {"-3_+4", true, -3, 4},
        {"-2147483648_2147483647", true, INT32_MIN, INT32_MAX},
        {"12", false, 0, 0},
        {"a_b", false, 0, 0},
        {"", false, 0, 0},
        {"_7", false, 0, 0},
        {"12_", false, 0, 0},
        {"99999999999_1", false, 0, 0},
        {"2147483648_0", false, 0, 0},
        {"../1_2", false, 0, 0},
        {"1_2/..", false, 0, 0},
        {"1 2_3", false, 0, 0},
        {"0x1_2", false, 0, 0},
        {"1__2", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::int32_t x = 0, y = 0;
        EXPECT_EQ(MultithreadingJson::ParseBlockId(c.id, x, y), c.ok) << c.id;
        // The integers are compared only for accepted ids; after a refusal a caller should not
        // read them.
        if (c.ok) {
            EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y)) << c.id;
        }
    }
    // The name is built from the integers and not from the id's text, so "012_7" and "12_7" lead
    // to the same asset.
    EXPECT_EQ(MultithreadingJson::AssetName(-3, 4), "GD_MapData_-3_4.json");
}

// A catalog of block files, the resource manager over it, the dispatcher and a listener on the bus.
struct BlockLoad : luatest::LuaFixture {
    // What the listener heard, in order: the block id and the record as a generic value.
    std::vector<std::pair<std::string, base::Value>> posts;
    std::shared_ptr<MultithreadingJson> loader = std::make_shared<MultithreadingJson>();

    BlockLoad() {
        PModule::RegisterResTypes();
        PModule::RegisterSceneTypes();
        // Several tests look for lines in the log, which the level has to let through.
        PModule::PDebuger::PDebug::SetDebugLevel(PModule::PDebuger::DebugLevel::Log);
        engine::PackSpec spec;
        std::vector<engine::PackEntry> entries;
        for (const char* id : {"12_7", "1_1", "2_2", "3_3", "4_4", "5_5", "-3_4"})
            entries.push_back(test::Entry(std::string("GD_MapData_") + id + ".json", kBlock));
        // Valid JSON whose terr is a string, followed by an asset whose text breaks off. Both load
        // as assets and fail only when they are parsed.
        entries.push_back(test::Entry("GD_MapData_9_9.json", "{\"terr\": \"nine\"}"));
        entries.push_back(test::Entry("GD_MapData_8_8.json", "{\"terr\": 8,"));
        spec.bundles.push_back({"map", "map.bundle", false, entries});
        std::string error;
        EXPECT_TRUE(world.Engine().Assets().LoadCatalog(test::PackInto(dir / "cat", spec), error)) << error;
        // The result is dropped; the call is made to have the dispatcher in place before a worker
        // hands it a post.
        PModule::PSltCtr::Slt<PModule::PMTDispatcher>();
        PModule::PSltCtr::Slt<PModule::PNotifyCtr>()->AddNotify(
            MultithreadingJson::kEvent, [this](const std::string&, std::uint32_t, const base::Args& args) {
                posts.emplace_back(args->at(0).AsString(), args->at(1));
            });
    }
    // The level is static and outlives the fixture, so it is set again for whatever runs next.
    ~BlockLoad() override { PModule::PDebuger::PDebug::SetDebugLevel(PModule::PDebuger::DebugLevel::Log); }

    // Posts are delivered while frames run, so this steps the world instead of sleeping. It
    // accepts more than n posts; a test that needs an exact number has to step on and compare the
    // size.
    bool PostsReach(std::size_t n) {
        return world.StepUntil([&] { return posts.size() >= n; });
    }
    // Frames enough for every started parse to finish and its post to be drained.
    void Settle() {
        // WaitAny gets a list of one, so this waits for that very task before going on to the
        // next.
        for (auto& t : loader->tasks) engine::WorkerTask::WaitAny({t});
        world.Steps(3);
    }
};

TEST_F(BlockLoad, ABlockReachesTheBusWithTheIdOfItsTwoIntegers) {
    loader->JsonToMapDataAsync("012_7");
    // The log shows the id as it was given, while the post carries the one rebuilt from the
    // integers, "12_7".
    EXPECT_TRUE(Logged("log json012_7"));
    ASSERT_TRUE(PostsReach(1));
    EXPECT_EQ(posts[0].first, "12_7");
    const base::DictPtr& record = posts[0].second.AsDict();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Find("terr")->AsInt(), 3);
    // Turning the posted value back into the record type shows that nothing was lost on the way
    // through the bus.
    auto back = base::Conv<MapDataJson>::From(posts[0].second);
    EXPECT_EQ(back.data.grids.at("1").pos.y, 3);
    EXPECT_EQ(back.data.buildings.at("b").buildingID, 100);
    EXPECT_TRUE(Logged("Static thread1"));
    EXPECT_TRUE(Logged("Static thread"));
    // Nothing is cached: two more requests, two more posts.
    loader->JsonToMapDataAsync("12_7");
    loader->JsonToMapDataAsync("-3_4");
    ASSERT_TRUE(PostsReach(3));
    std::vector<std::string> ids{posts[1].first, posts[2].first};
    // The two parses may finish in either order, so only the set of ids is certain.
    EXPECT_THAT(ids, testing::UnorderedElementsAre("12_7", "-3_4"));
}

TEST_F(BlockLoad, BadIdsMissingAssetsAndBadTextEndSilently) {
    for (const char* id : {"12", "a_b", "../1_2", "99999999999_1"}) loader->JsonToMapDataAsync(id);
    EXPECT_THAT(console.Text(), HasSubstr("bad block id \"a_b\""));
    EXPECT_THAT(console.Text(), HasSubstr("bad block id \"99999999999_1\""));
    // The id is checked before anything is logged or requested.
    EXPECT_FALSE(Logged("log json"));
    loader->JsonToMapDataAsync("6_6");  // no such asset
    loader->JsonToMapDataAsync("9_9");  // a member of the wrong kind
    loader->JsonToMapDataAsync("8_8");  // not JSON
    world.Steps(3);
    // The missing asset started no task, and the bad ids did not get that far.
    EXPECT_EQ(loader->tasks.size(), 2u);  // the two texts that arrived were parsed
    Settle();
    EXPECT_TRUE(posts.empty());
    // This line comes only after a successful parse, so the two failed ones leave no trace of it.
    EXPECT_FALSE(Logged("Static thread"));
}

// The loader's parses run on a one-thread pool held by gates, so which tasks are scheduled,
// running or finished is known at every step.
TEST_F(BlockLoad, TheFifthTrackedTaskWaitsForOneToFinishThenOnlyRunningOnesStay) {
    // A pool with one thread runs its jobs strictly in the order they were queued, which the whole
    // sequence below relies on. The second pool lets the foreign task run alongside.
    engine::TaskPool parsePool(1), otherPool(1);
    // The two held latches report that a blocking job has really started; the three gates keep
    // such jobs waiting until the test opens them.
    std::latch parseHeld{1}, otherHeld{1}, gateParse{1}, gateLater{1}, gateOther{1};
    // Opens the remaining gates when an assertion leaves the test early, so that no pool thread
    // stays stuck. It is declared after pools and latches and is therefore destroyed before them.
    struct Open {
        std::latch* gates[3];
        ~Open() {
            // A latch must not be counted below zero, so gates already open are passed over.
            for (auto* g : gates)
                if (g->try_wait() == false) g->count_down();
        }
    } open{{&gateParse, &gateLater, &gateOther}};
    // The loader starts its parses through this factory, so replacing it puts them on the held
    // pool.
    loader->taskFactory = engine::TaskStarter(parsePool);
    // A task of someone else's that keeps running, tracked first.
    auto running = engine::TaskStarter(otherPool).StartNew([&] {
        otherHeld.count_down();
        gateOther.wait();
    });
    parsePool.Post([&] {
        parseHeld.count_down();
        gateParse.wait();
    });
    // Without these two waits the foreign task might still be merely scheduled when the loader
    // sorts its list, and it would then be dropped.
    otherHeld.wait();
    parseHeld.wait();
    loader->tasks = {running};
    const auto before = engine::WorkerTask::BlockingWaits();

    loader->JsonToMapDataAsync("1_1");
    world.Step();
    ASSERT_EQ(loader->tasks.size(), 2u);
    // Stands in the queue between the first parse and the later ones, so opening gateParse
    // finishes 1_1 while 2_2, 3_3 and 4_4 remain unstarted.
    parsePool.Post([&] { gateLater.wait(); });  // queued right after the first parse
    loader->JsonToMapDataAsync("2_2");
    loader->JsonToMapDataAsync("3_3");
    world.Step();
    // The foreign task and three parses make four, one below the limit of five.
    EXPECT_EQ(loader->tasks.size(), 4u);  // a fourth arrival does not wait
    EXPECT_EQ(engine::WorkerTask::BlockingWaits(), before);

    // The fifth blocks the frame until the first parse has run.
    std::thread opener([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The gate opens only once the main thread is seen to block. The deadline turns a loader
        // that does not block into a failed check instead of an endless loop.
        while (engine::WorkerTask::BlockingWaits() == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        gateParse.count_down();
    });
    loader->JsonToMapDataAsync("4_4");
    // The text arrives in this frame, its task is the fifth, and the frame stops here until the
    // opener lets 1_1 run.
    world.Step();
    opener.join();
    EXPECT_EQ(engine::WorkerTask::BlockingWaits(), before + 1);
    // The finished parse and the three not yet started are dropped; the running task stays.
    ASSERT_EQ(loader->tasks.size(), 1u);
    EXPECT_EQ(loader->tasks[0], running);

    // Dropped tasks still run and post, in the order they finish.
    gateLater.count_down();
    // Dropping a task from the list does not cancel it; the list only serves to limit the work in
    // flight.
    ASSERT_TRUE(PostsReach(4));
    std::vector<std::string> ids;
    for (auto& p : posts) ids.push_back(p.first);
    EXPECT_THAT(ids, testing::ElementsAre("1_1", "2_2", "3_3", "4_4"));

    // A wait that finds a finished task does not block.
    gateOther.count_down();
    engine::WorkerTask::WaitAny({running});
    // Read after the wait above, which may itself have blocked and been counted.
    const auto settled = engine::WorkerTask::BlockingWaits();
    // With the finished foreign task still listed, the next parse is the second and reaches this
    // limit. The wait then finds a finished task at once.
    loader->taskLimit = 2;
    loader->JsonToMapDataAsync("5_5");
    world.Step();
    EXPECT_EQ(engine::WorkerTask::BlockingWaits(), settled);
    ASSERT_TRUE(PostsReach(5));
}

TEST_F(BlockLoad, AScriptListensAndReadsTheRecordAsATable) {
    // In the script the arguments count from 1, so args[1] is the id and args[2] the record. Grid
    // keys stay strings, hence grids["1"].
    Run(R"(
        lines = {}
        PSltCtr.Slt("PNotifyCtr"):AddNotify("map_static_data", function(name, id, args)
            local block = args[2]
            local grids = 0
            for _ in pairs(block.data.grids) do grids = grids + 1 end
            lines[#lines + 1] = args[1] .. " terr " .. block.terr .. " grids " .. grids ..
                " level " .. block.data.mats.m.level .. " x " .. block.data.grids["1"].pos.x
        end)
        loader = MultithreadingJson()
        loader:JsonToMapDataAsync("12_7")
    )");
    ASSERT_TRUE(world.StepUntil([&] { return Eval("#lines").AsInt() == 1; }));
    // Two grids, the level of mats.m and the x of grid 1, all as in kBlock.
    EXPECT_EQ(Eval("lines[1]").AsString(), "12_7 terr 3 grids 2 level 9 x 2");
    EXPECT_EQ(Eval("loader.taskLimit").AsInt(), 5);
}

// The map camera hands block loads to the class's one loader.
TEST_F(BlockLoad, TheMapCameraLoadsBlocksThroughItsLoader) {
    auto node = engine::Node::Create("Map");
    auto map = node->AddComponent<PModule::MapCamera>();
    map->LoadJson("x_");
    EXPECT_TRUE(Logged("bad block id"));
    map->LoadJson("2_2");
    ASSERT_TRUE(PostsReach(1));
    EXPECT_EQ(posts[0].first, "2_2");
    // Further frames give a stray second post the chance to show before the count is compared.
    world.Steps(3);
    EXPECT_EQ(posts.size(), 1u);
}

}  // namespace
