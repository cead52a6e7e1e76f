// The Lua binding under generated scripts. Each input is read as a short program over the
// registered surface: calls of the classes' operations, member reads and writes on earlier
// results, singletons by name and a few plain Lua operations, with arguments drawn from a fixed
// set of awkward values and from earlier results. Lua errors are the scripts' own; a crash, a
// leak or undefined behaviour is the binding's or the callee's.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "base/TypeRegistry.h"
#include "boot/Boot.h"
#include "core/PSltCtr.h"
#include "core/PSys.h"
#include "engine/object/Scene.h"
#include "lua/LuaEnv.h"

namespace {

struct Member {
    std::string owner;  // the class's full name
    std::string name;
    std::size_t params = 0;
};

struct Surface {
    std::vector<std::string> classes;
    std::vector<Member> members;  // methods, fields and events, static or not
};

const Surface& TheSurface() {
    static const Surface s = [] {
        Surface out;
        auto& reg = base::TypeRegistry::Instance();
        for (const std::string& module : reg.Modules()) {
            if (module == "base") continue;
            for (const base::TypeInfo* t : reg.TypesOf(module)) {
                if (!t->registered || t->kind == base::TypeKind::Builtin || t->genericDefinition ||
                    t->elementType || t->genericArity > 0 ||
                    t->fullName.find_first_of("+`[< '") != std::string::npos)
                    continue;
                out.classes.push_back(t->fullName);
                for (const base::MethodPtr& m : t->methods)
                    if (m->owner == t && m->name.find('\'') == std::string::npos)
                        out.members.push_back({t->fullName, m->name, m->params.size()});
                for (const base::FieldInfo& f : t->fields) out.members.push_back({t->fullName, f.name, 0});
            }
        }
        std::sort(out.classes.begin(), out.classes.end());
        std::sort(out.members.begin(), out.members.end(),
                  [](const Member& a, const Member& b) { return a.owner + a.name < b.owner + b.name; });
        return out;
    }();
    return s;
}

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool More() const { return p_ < end_; }
    unsigned Byte() { return p_ < end_ ? *p_++ : 0u; }
    unsigned Pick(std::size_t n) {
        if (n == 0) return 0;
        const unsigned v = Byte() | (Byte() << 8);
        return static_cast<unsigned>(v % n);
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// Earlier results are v[1] to v[4].
const char* const kValues[] = {
    "nil",
    "true",
    "false",
    "0",
    "1",
    "-1",
    "2147483648",
    "-9223372036854775808",
    "1.5",
    "0/0",
    "1/0",
    "''",
    "'0'",
    "'x.y'",
    "('a'):rep(300)",
    "'\\0\\255'",
    "{}",
    "{1, 2, 3}",
    "{a = 1, {}}",
    "function(...) return ... end",
    "base.Bytes('\\0\\1')",
    "print",
    "coroutine.create(function() end)",
    "json.null",
    "v[1]",
    "v[2]",
    "v[3]",
    "v[4]",
    "v[1]",
};

const char* const kFragments[] = {
    "collectgarbage()",
    "for k, x in pairs(V) do end",
    "for i, x in ipairs(V) do end",
    "local _ = tostring(V)",
    "local _ = #V",
    "local _ = V == W",
    "local _ = getmetatable(V)",
    "local _ = json.encode(V)",
    "local _ = json.decode(tostring(V))",
    "local _ = IsLive(V)",
    "local _ = V(W)",
    "local _ = coroutine.wrap(function() coroutine.yield(V) end)()",
    "local _ = base.Bytes(V)",
    "V[1] = W",
    "local _ = V[W]",
};

std::string Value(Reader& r) {
    return kValues[r.Pick(std::size(kValues))];
}

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

std::string Program(Reader& r) {
    const Surface& s = TheSurface();
    std::string out = "local json = require('rapidjson')\nlocal v = {}\n";
    for (int n = 0; n < 24 && r.More(); ++n) {
        const std::string slot = "v[" + std::to_string(1 + r.Byte() % 4) + "]";
        switch (r.Byte() % 6) {
            case 0: {  // an operation of a class, the way the class table offers it
                const Member& m = s.members[r.Pick(s.members.size())];
                std::string args;
                for (std::size_t i = 0; i < m.params + 1 && i < 6; ++i) args += ", " + Value(r);
                out += slot + " = F(" + m.owner + "[" + Quote(m.name) + "]" + args + ")\n";
                break;
            }
            case 1: {  // a method on an earlier result
                const Member& m = s.members[r.Pick(s.members.size())];
                const std::string self = Value(r);
                std::string args;
                for (std::size_t i = 0; i < m.params && i < 6; ++i) args += ", " + Value(r);
                out += slot + " = F(function(o, ...) return o[" + Quote(m.name) + "](o, ...) end, " + self +
                       args + ")\n";
                break;
            }
            case 2: {  // a member read
                const Member& m = s.members[r.Pick(s.members.size())];
                out += slot + " = F(function(o) return o[" + Quote(m.name) + "] end, " + Value(r) + ")\n";
                break;
            }
            case 3: {  // a member write
                const Member& m = s.members[r.Pick(s.members.size())];
                out += "F(function(o, x) o[" + Quote(m.name) + "] = x end, " + Value(r) + ", " + Value(r) +
                       ")\n";
                break;
            }
            case 4: {  // a singleton or a new object by name
                const std::string& c = s.classes[r.Pick(s.classes.size())];
                if (r.Byte() % 2)
                    out += slot + " = F(PSltCtr.Slt, " + Quote(c) + ", true)\n";
                else
                    out += slot + " = F(" + c + ", " + Value(r) + ")\n";
                break;
            }
            default: {  // plain Lua over earlier results
                std::string f = kFragments[r.Pick(std::size(kFragments))];
                const std::string a = Value(r), b = Value(r);
                for (auto at = f.find('V'); at != std::string::npos; at = f.find('V')) f.replace(at, 1, a);
                for (auto at = f.find('W'); at != std::string::npos; at = f.find('W')) f.replace(at, 1, b);
                out += "F(function() " + f + " end)\n";
                break;
            }
        }
    }
    return out;
}

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Engine& e = fuzz::Engine();
    PModule::RegisterAllTypes();
    auto& app = e.Application();
    app.persistentDir = fuzz::WorkDir() + "/persistent";
    app.cacheDir = fuzz::WorkDir() + "/cache";
    app.contentDir = fuzz::WorkDir() + "/content";
    std::filesystem::create_directories(fuzz::WorkDir() + "/work");
    // The one crash scripts may ask for on purpose.
    PModule::PSys::SetAbortHook([] {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup();
    engine::Engine& e = fuzz::Engine();
    Reader reader(data, size);
    const std::string program = Program(reader);
    // Operations that take any path resolve relative ones in the target's own folder while the
    // input runs; the fuzzer's own relative paths hold again afterwards.
    static const std::string home = std::filesystem::current_path();
    if (::chdir((fuzz::WorkDir() + "/work").c_str()) != 0) std::abort();
    PModule::PSltCtr::RunOnStart();
    {
        auto env = PModule::LuaEnv::Create();
        if (!env) return 0;
        const std::string prelude = "function F(f, ...) local ok, r = pcall(f, ...) return r end\n";
        env->Run(prelude + program, "=fuzz");
        for (int i = 0; i < 2; ++i) e.RunFrame(1.0 / 60);
    }
    // Each input starts from nothing: no singletons, no nodes.
    PModule::PSltCtr::DestroySltAll();
    for (engine::Scene* scene : e.LoadedScenes())
        for (engine::Node* n : scene->GetRootNodes()) e.DestroyImmediate(n);
    if (engine::Scene* kept = e.SurvivorScene())
        for (engine::Node* n : kept->GetRootNodes()) e.DestroyImmediate(n);
    e.RunFrame(1.0 / 60);
    PModule::PSltCtr::RunOnStart();
    if (::chdir(home.c_str()) != 0) std::abort();
    return 0;
}
