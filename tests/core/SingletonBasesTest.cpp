#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/Bind.h"
#include "core/ConfigTypes.h"
#include "core/PBaseCtr.h"
#include "core/PDebug.h"
#include "core/PReflectCtr.h"
#include "core/PSingleton.h"
#include "engine/object/TypeBinding.h"
#include "support/World.h"

namespace {

using PModule::PSingleton;
using PModule::PSingletonMB;

struct Plain : PSingleton<Plain> {
    static inline std::atomic<int> made{0};
    int inits = 0;
    int destroys = 0;
    Plain() { ++made; }
    void InitSingleton() override { ++inits; }
    void OnDestroySingleton() override { ++destroys; }
};

struct Mb : PSingletonMB<Mb> {
    static inline int destroys = 0;
    int inits = 0;
    void InitSingleton() override { ++inits; }
    void OnDestroySingleton() override { ++destroys; }
};

struct Disposable : PModule::PBaseCtr {
    using PBaseCtr::Dispose;
    std::vector<std::pair<bool, bool>> steps;  // (disposing, already disposed)
    bool Disposed() const { return disposed; }

protected:
    void Dispose(bool disposing) override {
        steps.emplace_back(disposing, disposed);
        PBaseCtr::Dispose(disposing);
    }
};

std::vector<std::string> Bodies(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        auto at = l.find("OnDestroy");
        if (at != std::string::npos) out.push_back(l.substr(at));
    }
    return out;
}

struct SingletonBasesTest : ::testing::Test {
    test::World w;
    test::ConsoleCapture console;
    SingletonBasesTest() {
        PModule::RegisterConfigTypes();
        static bool once = false;
        if (!once) {
            once = true;
            engine::ComponentClass<Mb>("PModule.TestSingletonMB");
        }
        PModule::PDebug::Reset();
        PSingleton<>::MainThread();  // the test thread is the main thread
        Plain::Instance()->DestroySingleton(false);
        Mb::destroys = 0;
        console.Clear();
    }
    ~SingletonBasesTest() override { PSingleton<>::isAppRunning = true; }
};

TEST_F(SingletonBasesTest, PlainInstanceIsMadeOnceAndInitialisedOnEveryGet) {
    auto a = Plain::Instance();
    EXPECT_EQ(a->inits, 0);
    EXPECT_EQ(Plain::GetInstance(), a);
    EXPECT_EQ(Plain::GetInstance(), a);
    EXPECT_EQ(a->inits, 2);
    a->DestroySingleton(false);
    EXPECT_EQ(a->destroys, 1);
    auto b = Plain::Instance();
    EXPECT_NE(b, a);
}

TEST_F(SingletonBasesTest, PlainDestroyWithoutAnInstanceMakesOneToTearDown) {
    Plain probe;  // not the singleton; its DestroySingleton acts on the class's instance
    int before = Plain::made;
    probe.DestroySingleton(true);
    EXPECT_EQ(Plain::made, before + 1);
    EXPECT_EQ(probe.destroys, 0);
}

TEST_F(SingletonBasesTest, ConcurrentFirstUseMakesOneInstance) {
    int before = Plain::made;
    std::vector<std::shared_ptr<Plain>> got(8);
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            got[i] = Plain::Instance();
        });
    go = true;
    for (auto& t : threads) t.join();
    for (auto& g : got) EXPECT_EQ(g, got[0]);
    EXPECT_EQ(Plain::made, before + 1);
}

TEST_F(SingletonBasesTest, TheGateHoldsOnlyTheMainThreadOfARunningApplication) {
    struct Case {
        bool appRunning;
        bool playing;
        bool mainThread;
        bool gotInstance;
    };
    const Case cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {false, false, true, true},
        {false, true, false, true},
    };
    for (const Case& c : cases) {
        PSingleton<>::isAppRunning = c.appRunning;
        w.Engine().Application().isPlaying = c.playing;
        std::shared_ptr<Plain> plain;
        std::shared_ptr<Mb> mb;
        auto get = [&] {
            plain = Plain::GetInstance();
            if (c.mainThread) mb = Mb::Instance();  // nodes are made on the main thread only
        };
        if (c.mainThread)
            get();
        else
            std::thread(get).join();
        EXPECT_EQ(plain != nullptr, c.gotInstance) << c.appRunning << c.playing << c.mainThread;
        if (c.mainThread) {
            EXPECT_EQ(mb != nullptr, c.gotInstance) << c.appRunning << c.playing;
        }
    }
    w.Engine().Application().isPlaying = true;
}

TEST_F(SingletonBasesTest, ComponentSingletonLivesOnANamedSurvivingNode) {
    auto a = Mb::GetInstance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetNode()->GetName(), "(singleton) PModule.TestSingletonMB");
    EXPECT_TRUE(a->GetNode()->SurvivesSceneLoad());
    EXPECT_EQ(Mb::GetInstance(), a);
    EXPECT_EQ(a->inits, 2);
    a->DestroySingleton(true);
}

TEST_F(SingletonBasesTest, ComponentSingletonPrefersOneAlreadyInTheScene) {
    auto node = engine::Node::Create("placed");
    auto placed = node->AddComponent<Mb>();
    EXPECT_EQ(Mb::Instance(), placed);
    EXPECT_FALSE(node->SurvivesSceneLoad());
    engine::DestroyImmediate(node.get());
    // Its node is gone: the next use makes a new one.
    auto made = Mb::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, placed);
    made->DestroySingleton(true);
}

TEST_F(SingletonBasesTest, ComponentSingletonOnlySurvivesSceneLoadsWhileTheApplicationRuns) {
    w.Engine().Application().isPlaying = false;
    auto a = Mb::Instance();
    w.Engine().Application().isPlaying = true;
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->GetNode()->SurvivesSceneLoad());
    a->DestroySingleton(true);
}

TEST_F(SingletonBasesTest, DestroyWithTheNodeLogsEachStepOnce) {
    auto a = Mb::Instance();
    engine::Node* node = a->GetNode();
    console.Clear();
    a->DestroySingleton(true);
    EXPECT_EQ(Mb::destroys, 1);
    EXPECT_TRUE(node->IsLive());  // destroyed at the end of the frame
    w.Step();
    EXPECT_FALSE(node->IsLive());
    // The node's own destruction finds the instance already dropped.
    EXPECT_EQ(Bodies(console.Lines()),
              (std::vector<std::string>{
                  "OnDestroy1 PModule.TestSingletonMB", "OnDestroy2 PModule.TestSingletonMB",
                  "OnDestroy3 PModule.TestSingletonMB", "OnDestroy1 PModule.TestSingletonMB"}));
    EXPECT_EQ(Mb::destroys, 1);
}

TEST_F(SingletonBasesTest, ANodeDestroyedElsewhereDropsTheInstance) {
    auto a = Mb::Instance();
    console.Clear();
    engine::DestroyImmediate(a->GetNode());
    EXPECT_EQ(Bodies(console.Lines()), (std::vector<std::string>{"OnDestroy1 PModule.TestSingletonMB",
                                                                 "OnDestroy2 PModule.TestSingletonMB"}));
    EXPECT_EQ(Mb::destroys, 1);
    console.Clear();
    a->DestroySingleton(true);  // nothing left to tear down
    EXPECT_EQ(Bodies(console.Lines()), (std::vector<std::string>{"OnDestroy1 PModule.TestSingletonMB"}));
    auto b = Mb::Instance();
    EXPECT_NE(b, a);
    b->DestroySingleton(true);
}

TEST_F(SingletonBasesTest, DisposeRunsTheStepOnceAsDisposing) {
    Disposable d;
    d.Dispose();
    d.Close();
    EXPECT_TRUE(d.Disposed());
    EXPECT_EQ(d.steps, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}}));
}

TEST_F(SingletonBasesTest, BasesAreReachableByName) {
    auto& reg = base::TypeRegistry::Instance();
    const base::TypeInfo* ctr = PModule::PReflectCtr::FindType("PModule.PBaseCtr");
    ASSERT_NE(ctr, nullptr);
    base::Value obj(ctr->Create());
    ASSERT_FALSE(obj.IsNull());
    EXPECT_EQ(ctr->FindMethods("Close", base::Bind::Instance | base::Bind::Public).size(), 1u);
    EXPECT_NE(PModule::PReflectCtr::FindType("PModule.PSingleton<T>"), nullptr);
    const base::TypeInfo* statics = PModule::PReflectCtr::FindType("PModule.PSingleton");
    ASSERT_NE(statics, nullptr);
    EXPECT_EQ(statics->FindField("isAppRunning", PModule::PReflectCtr::kMemberFlags)->Get({}),
              base::Value(true));
    // The contract's operations run on any object that implements it.
    auto a = Mb::Instance();
    const base::TypeInfo* contract = reg.FindByFullName("PModule.IPSingleton");
    ASSERT_NE(contract, nullptr);
    auto init = contract->FindMethods("InitSingleton", base::Bind::Instance | base::Bind::Public);
    ASSERT_EQ(init.size(), 1u);
    init[0]->Invoke(base::Value(a), std::vector<base::Value>{});
    EXPECT_EQ(a->inits, 1);
    a->DestroySingleton(true);
}

}  // namespace
