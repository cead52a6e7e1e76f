/*
 * Builds small Lua chunks that call the public methods of the script classes, and checks that the
 * Lua environment outlasts them. The fixture supplies a live environment, sample objects and
 * folders of its own; Arg turns each parameter into Lua source text, which may refer to the global
 * table "samples". The test fills that table first, then makes its calls in four passes, with the
 * methods that shut things down in the last two. Errors raised by a method are swallowed by pcall,
 * as this is a test of survival, not of results.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <lua.hpp>
#include <string>
#include <vector>

#include "base/TypeRegistry.h"
#include "boot/Boot.h"
#include "core/PDebug.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "engine/object/Node.h"
#include "lua/LuaBind.h"
#include "lua/LuaBindDetail.h"
#include "lua/LuaEnv.h"
#include "support/World.h"

namespace {

using PModule::luabind::Kind;

// The classes scripts see: registered, not built in, not generic.
std::vector<const base::TypeInfo*> ScriptClasses() {
    auto& reg = base::TypeRegistry::Instance();
    std::vector<const base::TypeInfo*> out;
    for (const std::string& module : reg.Modules()) {
        if (module == "base") continue;
        for (const base::TypeInfo* t : reg.TypesOf(module)) {
            if (!t->registered || t->kind == base::TypeKind::Builtin || t->genericDefinition ||
                t->elementType || t->genericArity > 0 ||
                t->fullName.find_first_of("+`[< ") != std::string::npos)
                continue;
            out.push_back(t);
        }
    }
    // Sorting by name fixes the order of the calls whatever the order of registration. That
    // matters because one call can change the state the next one meets.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->fullName < b->fullName; });
    return out;
}

// Every registered overload, called from Lua the way a script would, with a value of each
// parameter's kind: whatever it answers or raises, the player goes on.
struct ScriptWalk : ::testing::Test {
    test::World world;
    test::ConsoleCapture console;
    test::TempDir dir;
    // Member initialisers run before the constructor body, so this is the directory from before
    // the body changes it.
    std::string cwd = std::filesystem::current_path();
    std::shared_ptr<PModule::LuaEnv> env;
    // Holds the nodes made for samples, so that they stay alive during the walk and can be
    // destroyed one by one afterwards.
    std::vector<std::shared_ptr<engine::Node>> nodes;

    ScriptWalk() {
        PModule::RegisterAllTypes();
        PModule::PSltCtr::RunOnStart();
        auto& app = world.Engine().Application();
        // Methods that write to the application's folders then work inside the temporary
        // directory.
        app.persistentDir = dir / "persistent";
        app.cacheDir = dir / "cache";
        app.contentDir = dir / "content";
        // Relative paths of the layers that take any path land in the test's folder.
        std::filesystem::create_directories(dir / "cwd");
        std::filesystem::current_path(dir / "cwd");
        // The one crash scripts may ask for on purpose.
        PModule::PSys::SetAbortHook([] { ++forcedCrashes; });
        env = PModule::LuaEnv::Create();
    }
    // The abort hook is a lambda without captures, so it can reach only a static counter.
    static inline int forcedCrashes = 0;
    ~ScriptWalk() override {
        // The Lua state goes first, since its "samples" table refers to the singletons and nodes
        // that are destroyed next.
        env.reset();
        PModule::PSltCtr::DestroySltAll();
        for (auto& n : nodes) engine::Engine::Current().DestroyImmediate(n.get());
        nodes.clear();
        PModule::PSltCtr::RunOnStart();
        PModule::PDebug::Reset();
        PModule::PSys::SetAbortHook({});
        // The process has to leave the temporary folder here: dir is a member and is destroyed
        // only after this body ends.
        std::filesystem::current_path(cwd);
    }

    // A value of the class for `samples[fullName]`, as a script could come by one.
    base::Value Sample(const base::TypeInfo* t) {
        // Some classes cannot be made on their own. An exception gives a null value, which the
        // caller takes as "no sample of this class".
        try {
            switch (t->kind) {
                case base::TypeKind::Singleton:
                // Singletons come from their registry and not from Create, so the walk works on
                // the same instance that the rest of the program sees.
                case base::TypeKind::NodeSingleton:
                    return base::Value(
                        std::dynamic_pointer_cast<base::Object>(PModule::PSltCtr::Slt(t, true)));
                // A component needs a node to sit on, so each one gets a fresh node named after
                // its class.
                case base::TypeKind::Component: {
                    auto node = engine::Node::Create("walk " + t->fullName);
                    nodes.push_back(node);
                    return base::Value(base::ObjectPtr(node->AddComponentByName(t->fullName)));
                }
                default:
                    if (t->fullName == "engine.Node") {
                        nodes.push_back(engine::Node::Create("walk"));
                        return base::Value(base::ObjectPtr(nodes.back()));
                    }
                    return base::Value(t->Create());
            }
        } catch (const std::exception&) {
            return {};
        }
    }

    // Returns Lua source, not a value. The text is pasted into the chunk, so it must be a complete
    // Lua expression.
    static std::string Arg(const base::ParamInfo& p) {
        const PModule::luabind::Slot s = PModule::luabind::SlotOf(p.type);
        if (s.byRef) return "nil";
        switch (s.kind) {
            case Kind::Bool:
                return "true";
            case Kind::Int32:
            case Kind::Integer:
            case Kind::Int64:
                return "1";
            case Kind::Number:
                return "0.5";
            case Kind::String:
                // A method that takes a path gets the relative name 0, which is why the fixture
                // moves the current directory.
                return "'0'";
            case Kind::Bytes:
                return "base.Bytes('0')";
            case Kind::List:
            case Kind::TypedArray:
            case Kind::Dict:
            case Kind::Table:
                return "{}";
            case Kind::Function:
            case Kind::Routine:
                return "function() end";
            case Kind::Object:
                // Some object parameters are expected as plain tables, so the binding is asked
                // before a sample is used.
                if (PModule::luabind::Expected(s) == "table") return "{}";
                // If no sample exists for that class, indexing the table simply gives nil, which
                // is also a valid argument for this test.
                return p.type.type ? "samples['" + p.type.type->fullName + "']" : "nil";
            default:
                return "1";
        }
    }
};

TEST_F(ScriptWalk, EveryOverloadTakesAValueOfEachParametersKindOrNothing) {
    ASSERT_TRUE(env);
    const auto classes = ScriptClasses();
    // One object per class that a script could hold: made, or one of a class derived from it.
    std::vector<std::pair<const base::TypeInfo*, base::Value>> made;
    // Enums and static classes have no instances to hold.
    for (const base::TypeInfo* t : classes)
        if (t->kind != base::TypeKind::Enum && t->kind != base::TypeKind::Static)
            if (base::Value v = Sample(t); !v.IsNull()) made.emplace_back(t, std::move(v));
    PModule::LuaProtected(
        *env->Core(),
        [&](lua_State* L) {
            // The table must become a global: each call is run as a chunk of its own, and a chunk
            // cannot see another one's locals.
            lua_newtable(L);
            for (const base::TypeInfo* t : classes) {
                // An object of exactly this class is preferred. Failing that, one of a derived
                // class will do, which gives a class that cannot be created itself, such as an
                // abstract base, something to be called on.
                auto it = std::find_if(made.begin(), made.end(), [&](auto& e) { return e.first == t; });
                if (it == made.end())
                    it = std::find_if(made.begin(), made.end(), [&](auto& e) { return e.first->IsA(t); });
                if (it == made.end()) continue;
                env->Core()->binding->Push(L, it->second);
                // The pushed value lies on top of the stack with the table beneath it at -2;
                // setfield pops the value and leaves the table for the next round.
                lua_setfield(L, -2, t->fullName.c_str());
            }
            lua_setglobal(L, "samples");
        },
        nullptr);
    // Operations that end singletons or the application go last, as in a script that ends the
    // game: after them the registry creates nothing more.
    auto ending = [](const std::string& name) {
        // Matched by method name alone, whatever the class. A new method that ends singletons or
        // the application has to be added here, or it would run early and later calls would find
        // the registry closed.
        static const char* names[] = {"OnDestroySlt",   "DestroySlt",        "DestroySingleton",
                                      "DestroySltAll",  "OnRestartSlt",      "RestartSltAll",
                                      "DestroyAllOnce", "OnApplicationQuit", "Quit"};
        return std::find_if(std::begin(names), std::end(names), [&](const char* n) { return name == n; }) !=
               std::end(names);
    };
    const bool trace = std::getenv("PM_WALK_TRACE") != nullptr;  // names each call on stderr
    int calls = 0;
    // The nesting gives the order: ordinary methods with values, ordinary methods with nil, then
    // the ending methods with values and with nil.
    for (bool last : {false, true}) {
        for (bool withValues : {true, false}) {
            for (const base::TypeInfo* t : classes) {
                for (const base::MethodPtr& m : t->methods) {
                    // An inherited method is called through the class that declares it, not again
                    // for each derived class. The last test keeps just the methods that belong to
                    // this pass.
                    if (m->owner != t || m->IsGenericDefinition() || !m->isPublic || ending(m->name) != last)
                        continue;
                    // An instance method takes its object as the first Lua argument. With two
                    // integer parameters, Reset of PModule.PAutoId becomes
                    // pcall(PModule.PAutoId['Reset'], samples['PModule.PAutoId'], 1, 1).
                    std::string args = m->isStatic ? "" : "samples['" + t->fullName + "']";
                    for (const base::ParamInfo& p : m->params)
                        args += (args.empty() ? "" : ", ") + (withValues ? Arg(p) : std::string("nil"));
                    // The bracket form also works for a method whose name is a Lua keyword, where
                    // a dot would be a syntax error.
                    const std::string call = t->fullName + "['" + m->name + "']";
                    if (trace) std::fprintf(stderr, "%s(%s)\n", call.c_str(), args.c_str());
                    std::string error;
                    // Run can still fail when the chunk does not compile or the class table is
                    // missing, because the arguments of pcall are evaluated before pcall takes
                    // over. The leading "=" makes Lua use the call's text as the chunk name in
                    // messages.
                    EXPECT_TRUE(env->Run("pcall(" + call + (args.empty() ? "" : ", " + args) + ")",
                                         "=" + call, &error))
                        << call << ": " << error;
                    ++calls;
                    // Only when tracing: asks for a singleton after each call, so the first "GATE
                    // closed" line points at the call after which the registry stopped creating.
                    if (trace &&
                        !PModule::PSltCtr::Slt(
                            base::TypeRegistry::Instance().FindByFullName("PModule.PCoroutineCtr"), true))
                        std::fprintf(stderr, "GATE closed\n");
                }
            }
        }
    }
    // What the calls started runs on in the next frames.
    world.Steps(3);
    // A floor against a walk that finds next to nothing and passes without testing much.
    EXPECT_GT(calls, 1000);
    EXPECT_GT(forcedCrashes, 0);  // reached, and caught by the hook
    EXPECT_TRUE(env->IsLive());
}

}  // namespace
