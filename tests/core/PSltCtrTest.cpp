#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "base/Bind.h"
#include "core/PAutoId.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "engine/EngineTypes.h"
#include "engine/object/TypeBinding.h"
#include "support/World.h"

namespace {

using PModule::PSlt;
using PModule::PSltCtr;
using PModule::PSltMono;

std::vector<std::string>* g_log = nullptr;

template <int N>
struct Plain : PSlt {
    static inline std::atomic<int> inits{0};
    std::function<void()> onInit, onRestart;
    void OnInitSlt() override {
        ++inits;
        if (onInit) onInit();
        if (hook) hook(this);
    }
    void OnDestroySlt() override {
        if (g_log) g_log->push_back("destroy" + std::to_string(GetSltId()));
    }
    void OnRestartSlt() override {
        if (g_log) g_log->push_back("restart" + std::to_string(GetSltId()));
        if (restartHook) restartHook();
        PSlt::OnRestartSlt();
    }
    static inline std::function<void(Plain*)> hook;
    static inline std::function<void()> restartHook;
};

// Short names that stand in the priority list get ids 1 to 7.
using FakeNotify = Plain<1>;
using FakeDispatcher = Plain<3>;
using Other1 = Plain<100>;
using Other2 = Plain<101>;
using Failing = Plain<102>;

struct Mono : PSltMono {
    static inline int inits = 0;
    void OnInitSlt() override { ++inits; }
};

void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    PSltCtr::RegisterTypes();
    base::ClassBuilder<FakeNotify>("Test.PNotifyCtr", base::TypeKind::Singleton, "Test").Base<PSlt>();
    base::ClassBuilder<FakeDispatcher>("Test.PMTDispatcher", base::TypeKind::Singleton, "Test").Base<PSlt>();
    base::ClassBuilder<Other1>("Test.Other1", base::TypeKind::Singleton, "Test").Base<PSlt>();
    base::ClassBuilder<Other2>("Test.Other2", base::TypeKind::Singleton, "Test").Base<PSlt>();
    base::ClassBuilder<Failing>("Test.Failing", base::TypeKind::Singleton, "Test").Base<PSlt>();
    engine::ComponentClass<Mono>("PModule.TestMono", "PModule", base::TypeKind::NodeSingleton)
        .Base<PSltMono>();
}

struct PSltCtrTest : ::testing::Test {
    std::vector<std::string> log;
    test::World w;
    test::ConsoleCapture console;
    PSltCtrTest() {
        Register();
        PModule::PDebug::Reset();
        PSltCtr::RunOnStart();
        g_log = &log;
    }
    ~PSltCtrTest() override {
        PSltCtr::RunOnStart();
        g_log = nullptr;
        Other1::hook = nullptr;
        Other1::restartHook = nullptr;
        Failing::hook = nullptr;
    }
};

TEST_F(PSltCtrTest, PriorityIdsWhateverTheOrderAndCountedIdsFromEight) {
    auto o1 = PSltCtr::Slt<Other1>();
    auto d = PSltCtr::Slt<FakeDispatcher>();
    auto n = PSltCtr::Slt<FakeNotify>();
    auto o2 = PSltCtr::Slt<Other2>();
    EXPECT_EQ(o1->GetSltId(), 8u);
    EXPECT_EQ(d->GetSltId(), 3u);
    EXPECT_EQ(n->GetSltId(), 1u);
    EXPECT_EQ(o2->GetSltId(), 9u);
    EXPECT_EQ(PSltCtr::Slt<Other1>(), o1);
    EXPECT_EQ(PSltCtr::Slt<Other1>(false), o1);
}

TEST_F(PSltCtrTest, DestroyAllWalksHighestIdFirstAndClosesCreation) {
    PSltCtr::Slt<FakeNotify>();
    PSltCtr::Slt<FakeDispatcher>();
    PSltCtr::Slt<Other1>();
    PSltCtr::Slt<Other2>();
    PSltCtr::DestroySltAll();
    EXPECT_EQ(log, (std::vector<std::string>{"destroy9", "destroy8", "destroy3", "destroy1"}));
    PSltCtr::DestroySltAll();
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(PSltCtr::Slt<Other1>(true), nullptr);
    EXPECT_EQ(PSltCtr::Count(), 0u);
    // A worker thread is not held by the gate.
    std::shared_ptr<Other1> fromWorker;
    std::thread([&] { fromWorker = PSltCtr::Slt<Other1>(true); }).join();
    EXPECT_NE(fromWorker, nullptr);
}

TEST_F(PSltCtrTest, RestartRefusesCreationWhileWalkingThenCreatesAnew) {
    auto first = PSltCtr::Slt<Other1>();
    PSltCtr::Slt<Other2>();
    // Asked for while the walk runs: a controller that is not registered is not created.
    std::shared_ptr<FakeNotify> during = std::make_shared<FakeNotify>();
    Other1::restartHook = [&] { during = PSltCtr::Slt<FakeNotify>(true); };
    int initsBefore = Other1::inits;
    PSltCtr::RestartSltAll();
    EXPECT_EQ(during, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"restart9", "destroy9", "restart8", "destroy8"}));
    auto again = PSltCtr::Slt<Other1>();
    EXPECT_NE(again, first);
    EXPECT_EQ(Other1::inits, initsBefore + 1);
    EXPECT_EQ(again->GetSltId(), 10u);
}

TEST_F(PSltCtrTest, LookUpWithoutCreateAndDestroyOne) {
    EXPECT_EQ(PSltCtr::Slt<Other1>(false), nullptr);
    EXPECT_EQ(PSltCtr::Count(), 0u);
    EXPECT_FALSE(PSltCtr::DestroySlt("Test.NoSuchType"));
    EXPECT_FALSE(PSltCtr::DestroySlt<Other1>());
    PSltCtr::Slt<Other1>();
    EXPECT_TRUE(PSltCtr::DestroySlt("Test.Other1"));
    EXPECT_TRUE(log.empty());  // DestroySlt alone does not call OnDestroySlt
    EXPECT_EQ(PSltCtr::Slt<Other1>(false), nullptr);
}

TEST_F(PSltCtrTest, ByNameAndByType) {
    test::ConsoleCapture console;
    auto byName = PSltCtr::Slt("Test.Other1");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Other1>(byName->AsObject()), PSltCtr::Slt<Other1>(false));
    // A bare class name means the framework's namespace.
    EXPECT_NE(PSltCtr::Slt("TestMono"), nullptr);
    EXPECT_EQ(console.Text(), "");
    // A name of no class, or of a class that is no singleton, gives null with a line that says so.
    EXPECT_EQ(PSltCtr::Slt("Test.Nothing"), nullptr);
    EXPECT_NE(console.Text().find("PSltCtr.Slt: no class is named \"Test.Nothing\""), std::string::npos);
    EXPECT_EQ(PSltCtr::Slt("engine.Node"), nullptr);
    EXPECT_NE(console.Text().find("PSltCtr.Slt: engine.Node is not a singleton class"), std::string::npos);
    // From the scripts' side, through the registry.
    auto m = base::TypeRegistry::Instance()
                 .Find("PModule.PSltCtr")
                 ->FindMethods("Slt", base::Bind::Static | base::Bind::Public);
    ASSERT_EQ(m.size(), 1u);
    auto viaRegistry = m[0]->Invoke({}, {base::Value("Test.Other2")}).As<Other2>();
    ASSERT_NE(viaRegistry, nullptr);
    EXPECT_EQ(viaRegistry, PSltCtr::Slt<Other2>(false));
}

TEST_F(PSltCtrTest, NodeBoundSingletonLivesOnANamedSurvivingNode) {
    auto m = PSltCtr::Slt<Mono>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetNode()->GetName(), "singleton_PModule.TestMono");
    EXPECT_TRUE(m->GetNode()->SurvivesSceneLoad());
    EXPECT_TRUE(m->IsAwake());  // created inside AddComponent
    m->DestroySlt();
    EXPECT_FALSE(m->GetNode()->IsLive());  // destroyed at once
}

TEST_F(PSltCtrTest, ANodeBoundSingletonAskedForOffTheMainThreadIsNullWithAnError) {
    std::shared_ptr<Mono> fromWorker = std::make_shared<Mono>();
    std::thread([&] { fromWorker = PSltCtr::Slt<Mono>(true); }).join();
    EXPECT_EQ(fromWorker, nullptr);
    EXPECT_NE(console.Text().find("PSltCtr.Slt<PModule.TestMono>error:"), std::string::npos);
    // Nothing was registered: the main thread creates it.
    EXPECT_EQ(PSltCtr::Slt<Mono>(false), nullptr);
    EXPECT_NE(PSltCtr::Slt<Mono>(true), nullptr);
}

TEST_F(PSltCtrTest, AFailingInitIsLoggedAndTheInstanceStaysRegistered) {
    Failing::hook = [](Failing*) { throw std::runtime_error("bad init"); };
    EXPECT_EQ(PSltCtr::Slt<Failing>(), nullptr);
    EXPECT_NE(console.Text().find("PSltCtr.Slt<Test.Failing>error:bad init"), std::string::npos)
        << console.Text();
    Failing::hook = nullptr;
    EXPECT_NE(PSltCtr::Slt<Failing>(false), nullptr);
}

TEST_F(PSltCtrTest, ALookUpFromInsideItsOwnInitFindsIt) {
    std::shared_ptr<Other1> inside;
    Other1::hook = [&](Other1* self) { inside = PSltCtr::Slt<Other1>(true); };
    auto made = PSltCtr::Slt<Other1>();
    EXPECT_EQ(inside, made);
}

TEST_F(PSltCtrTest, ConcurrentFirstCreationMakesOneInstance) {
    int before = Other2::inits;
    std::vector<std::shared_ptr<Other2>> got(8);
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            got[i] = PSltCtr::Slt<Other2>(true);
        });
    go = true;
    for (auto& t : threads) t.join();
    for (auto& g : got) EXPECT_EQ(g, got[0]);
    EXPECT_EQ(Other2::inits, before + 1);
}

TEST_F(PSltCtrTest, AnInitThatWaitsForAWorkerLetsItCreateOthersAndFindThisOne) {
    std::shared_ptr<Other2> other;
    std::shared_ptr<Other1> same;
    bool finished = false;
    std::thread worker;
    Other1::hook = [&](Other1*) {
        std::promise<void> done;
        std::future<void> f = done.get_future();
        worker = std::thread([&, done = std::move(done)]() mutable {
            other = PSltCtr::Slt<Other2>(true);
            same = PSltCtr::Slt<Other1>(true);
            done.set_value();
        });
        // A deadline, not a measurement: a worker held behind this creation never finishes.
        finished = f.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    };
    auto made = PSltCtr::Slt<Other1>();
    worker.join();
    EXPECT_TRUE(finished);
    EXPECT_NE(other, nullptr);
    EXPECT_EQ(same, made);
}

TEST(PAutoId, WrapsAfterItsMaximum) {
    PModule::PAutoId a(1, 3);
    std::vector<std::uint32_t> seen;
    for (int i = 0; i < 7; ++i) seen.push_back(a.AutoId());
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 3, 1, 2, 3, 1}));
    a.Reset();
    EXPECT_EQ(a.AutoId(), 1u);
    // The largest maximum still wraps back to the start instead of getting stuck.
    PModule::PAutoId b(5, 0xFFFFFFFFu);
    b.Reset(0xFFFFFFFEu, 0xFFFFFFFFu);
    EXPECT_EQ(b.AutoId(), 0xFFFFFFFEu);
    EXPECT_EQ(b.AutoId(), 0xFFFFFFFFu);
    EXPECT_EQ(b.AutoId(), 0xFFFFFFFEu);
    PModule::PAutoId c(1, 0xFFFFFFFEu);
    c.Reset(0xFFFFFFFEu, 0xFFFFFFFEu);
    EXPECT_EQ(c.AutoId(), 0xFFFFFFFEu);
    EXPECT_EQ(c.AutoId(), 0xFFFFFFFEu);
}

}  // namespace
