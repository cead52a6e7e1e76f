/*
 * Runs a bound method when a script calls it, from the Lua stack to C++ and back. The call first
 * settles self, then tries to read the arguments in place for a lone direct plan, and otherwise
 * picks an overload, converts every argument into a buffer, invokes the method and pushes its
 * results. The general path relies on that order, since a plan must be fixed before its slots can
 * convert or check anything. After the invocation, plain values are copied back into argument
 * tables before results go on the stack. C++ exceptions from the method become Lua errors carrying
 * the group's label.
 */
#include <lua.hpp>

#include <algorithm>
#include <string_view>

#include "lua/LuaBind.h"
#include "lua/LuaBindDetail.h"

namespace PModule {

using namespace luabind;

namespace {

constexpr std::size_t kInlineArgs = 8;

// The converted arguments of one call, built in place: no value is made that is not needed.
class ArgBuffer {
public:
    // The size given is the number of declared parameters: 8 still fit inline, 9 go to the vector.
    // A null `data_` is what marks the vector case in every other method. At most `n` values may
    // be added, because the inline storage has no bounds check.
    explicit ArgBuffer(std::size_t n) {
        if (n > kInlineArgs) {
            heap_.reserve(n);
            data_ = nullptr;
        } else {
            data_ = reinterpret_cast<base::Value*>(inline_);
        }
    }
    ~ArgBuffer() {
        // Inline values were made by placement new, so they are destroyed by hand; the vector
        // destroys its own.
        if (data_)
            for (std::size_t i = 0; i < size_; ++i) data_[i].~Value();
    }
    ArgBuffer(const ArgBuffer&) = delete;
    ArgBuffer& operator=(const ArgBuffer&) = delete;

    // Adds the value `make` gives, built where it stays.
    template <class F>
    void Emplace(F&& make) {
        if (data_)
            new (&data_[size_]) base::Value(make());
        else
            heap_.push_back(make());
        // Counted only once the value exists, so if `make` throws, the destructor doesn't touch a
        // slot that was never built.
        ++size_;
    }
    base::Value& operator[](std::size_t i) { return data_ ? data_[i] : heap_[i]; }
    std::span<base::Value> Span() {
        return data_ ? std::span<base::Value>(data_, size_) : std::span<base::Value>(heap_);
    }

private:
    alignas(base::Value) unsigned char inline_[sizeof(base::Value) * kInlineArgs];
    base::Value* data_;
    std::vector<base::Value> heap_;
    std::size_t size_ = 0;
};

// `i` counts from zero and leaves self out, so the first argument after self is reported as #1.
// `idx` is the stack position of the same argument and may lie past the top when it was not given.
[[noreturn]] void ArgError(lua_State* L, const Group& g, std::size_t i, const Slot& s, int idx) {
    std::string what = Expected(s);
    if (!s.name.empty()) what = s.name + ": " + what;
    luaL_error(L, "bad argument #%d to '%s' (%s expected, got %s)", static_cast<int>(i + 1), g.label.c_str(),
               what.c_str(), TypeNameAt(L, idx).c_str());
    // Never reached, as luaL_error does not return; it is declared to return int, so the throw
    // keeps the noreturn promise visible.
    throw std::logic_error("unreachable");
}

// nil for a parameter with a default, or for a by-reference parameter (an out parameter is
// usually left out), means "not given".
bool Omitted(const Slot& s, lua_State* L, int idx) {
    return (s.hasDefault || s.byRef) && lua_isnoneornil(L, idx);
}

// Whether the Lua value at idx already is the plain value v.
bool Holds(lua_State* L, int idx, const base::Value& v) {
    switch (lua_type(L, idx)) {
        case LUA_TBOOLEAN:
            return v.IsBool() && v.AsBool() == static_cast<bool>(lua_toboolean(L, idx));
        case LUA_TNUMBER:
            // Integer and float are kept apart: a slot holding 3.0 does not hold the integer 3, so
            // it is rewritten and the script sees the subtype C++ wrote.
            if (v.IsInteger()) return lua_isinteger(L, idx) && lua_tointeger(L, idx) == v.AsInt64();
            return v.IsDouble() && !lua_isinteger(L, idx) && lua_tonumber(L, idx) == v.AsDouble();
        case LUA_TSTRING: {
            if (!v.IsString()) return false;
            std::size_t n = 0;
            const char* s = lua_tolstring(L, idx, &n);
            return std::string_view(s, n) == v.AsStringView();
        }
        default:
            return false;
    }
}

// Pushes exactly one value on true and nothing on false, which WriteBack needs to keep its stack
// balanced.
bool PushPlain(lua_State* L, const base::Value& v) {
    if (v.IsBool())
        lua_pushboolean(L, v.AsBool());
    else if (v.IsInteger())
        lua_pushinteger(L, static_cast<lua_Integer>(v.AsInt64()));
    else if (v.IsDouble())
        lua_pushnumber(L, static_cast<lua_Number>(v.AsDouble()));
    else if (v.IsString())
        lua_pushlstring(L, v.AsString().data(), v.AsString().size());
    else
        return false;
    return true;
}

// A table read into an argument list gets back the plain values C++ wrote into the slots it
// had (and into those of its nested tables), so that a script reads the answer a listener put
// in the slot it sized; what was appended stays on the C++ side.
void WriteBack(lua_State* L, int idx, const base::List& list, int depth) {
    // The depth bound also ends the walk on a list that contains itself. Past it, or without stack
    // room, the rest is silently left as it was. `idx` must be absolute, since values are pushed
    // above it.
    if (depth > DataDepthLimit() || !lua_checkstack(L, 3)) return;
    // With a table {1, 2} and a list now {1, 5, 9}, n is 2: slot 1 already matches, slot 2 becomes
    // 5, and 9 is not written.
    const std::size_t n = std::min<std::size_t>(list.size(), lua_rawlen(L, idx));
    for (std::size_t i = 0; i < n; ++i) {
        const base::Value& v = list[i];
        const auto key = static_cast<lua_Integer>(i + 1);
        if (lua_rawgeti(L, idx, key) == LUA_TTABLE) {
            if (v.IsList() && v.AsList()) WriteBack(L, lua_gettop(L), *v.AsList(), depth + 1);
        } else if (!Holds(L, -1, v) && PushPlain(L, v)) {
            // This pops the new value; the pop below then removes the old one read by lua_rawgeti.
            lua_rawseti(L, idx, key);
        }
        lua_pop(L, 1);
    }
}

}  // namespace

int LuaBinding::Call(lua_State* L, const Group& g) {
    int first = 1;
    ObjBox* box = nullptr;  // self's box, which is on the stack and keeps it alive
    if (g.instance) {
        // Fast path for repeated calls on one class: a matching metatable was already checked
        // against the owner. It starts null, which HasMeta rejects, so the first call takes the
        // full check.
        if (HasMeta(L, 1, g.selfMeta)) {
            box = static_cast<ObjBox*>(lua_touserdata(L, 1));
        } else {
            box = ToObj(L, 1);
            if (!box || (box->tb->type && g.owner && !box->tb->type->IsA(g.owner)))
                return luaL_error(L, "calling '%s' on bad self (%s expected, got %s)", g.label.c_str(),
                                  g.owner ? g.owner->fullName.c_str() : "object", TypeNameAt(L, 1).c_str());
            if (lua_getmetatable(L, 1)) {
                g.selfMeta = lua_topointer(L, -1);
                lua_pop(L, 1);
            }
        }
        if (!box->obj || !box->obj->IsLive()) {
            // A destroyed object's methods give their defaults.
            const Slot& ret = g.plans.front().ret;
            PushDefault(L, ret);
            return ret.kind == Kind::Void ? 0 : 1;
        }
        first = 2;
    }
    // For obj:m(a, b) the top is 3 and `first` is 2, giving 2. An explicit trailing nil counts as
    // an argument.
    const std::size_t nargs = static_cast<std::size_t>(std::max(0, lua_gettop(L) - first + 1));

    if (g.plans.size() == 1 && g.plans.front().direct) {
        // Every argument read in place; anything but the plain forms takes the general path.
        const Plan& p = g.plans.front();
        std::string failure;
        try {
            StackArgs args(L, first, nargs);
            StackResult out(L, *this, p.ret.type);
            void* target = box ? p.self.Of(box->obj.get(), p.method->directSelf) : nullptr;
            // A false return, or a self that does not cast, falls through to the general path,
            // which reads the same untouched arguments again.
            if ((target || !box) && p.method->direct(target, args, out))
                return p.ret.kind == Kind::Void ? 0 : out.Count();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        // Raised after the handler has ended, from a copy of the message, because the exception's
        // own text dies with it.
        if (!failure.empty()) return luaL_error(L, "%s: %s", g.label.c_str(), failure.c_str());
    }
    const base::Value self = box ? base::Value(box->obj) : base::Value();

    const Plan* plan = &g.plans.front();
    if (g.plans.size() > 1) {
        // Overloads: by the shapes of the arguments, then by what they convert to for each.
        std::vector<base::Value> generic;
        generic.reserve(nargs);
        for (std::size_t i = 0; i < nargs; ++i)
            generic.push_back(ReadValue(L, first + static_cast<int>(i), 0));
        plan = nullptr;
        if (base::MethodPtr m = base::SelectOverload(g.candidates, generic)) {
            for (const Plan& p : g.plans)
                if (p.method == m) plan = &p;
        }
        // Second chance when the shapes settle nothing: the first plan in order whose count and
        // converted arguments fit wins. These conversions are only a trial and are repeated for
        // the chosen plan below.
        for (std::size_t c = 0; !plan && c < g.plans.size(); ++c) {
            const Plan& p = g.plans[c];
            if (nargs > p.params.size() || nargs < p.required) continue;
            bool fits = true;
            for (std::size_t i = 0; fits && i < nargs; ++i) {
                const int idx = first + static_cast<int>(i);
                if (Omitted(p.params[i], L, idx)) continue;
                fits = Accepts(p.params[i], ReadSlot(L, idx, p.params[i]));
            }
            if (fits) plan = &p;
        }
        if (!plan) {
            std::string shapes;
            for (std::size_t i = 0; i < nargs; ++i) {
                if (i) shapes += ", ";
                shapes += TypeNameAt(L, first + static_cast<int>(i));
            }
            return luaL_error(L, "no overload of '%s' takes (%s)", g.label.c_str(), shapes.c_str());
        }
    }

    const std::size_t np = plan->params.size();
    if (nargs > np)
        return luaL_error(L, "bad argument #%d to '%s' (no more than %d arguments expected)",
                          static_cast<int>(np + 1), g.label.c_str(), static_cast<int>(np));
    ArgBuffer args(np);
    for (std::size_t i = 0; i < np; ++i) {
        const Slot& s = plan->params[i];
        const int idx = first + static_cast<int>(i);
        if (i < nargs && !Omitted(s, L, idx)) {
            args.Emplace([&] { return ReadSlot(L, idx, s); });
        } else if (s.hasDefault || s.byRef) {
            args.Emplace([&] { return s.hasDefault ? s.def : base::Value(); });
            continue;
        } else {
            // A missing required argument becomes an empty value and still goes through Accepts,
            // so it passes only where the slot takes one. Defaults and omitted by-reference slots
            // skip that check.
            args.Emplace([] { return base::Value(); });
        }
        if (!Accepts(s, args[i])) ArgError(L, g, i, s, idx);
    }

    std::string failure;
    try {
        const base::MethodInfo& m = *plan->method;
        std::span<base::Value> span = args.Span();
        const base::Value result =
            (!m.genericArgs.empty() || !m.invoke) ? m.Invoke(self, span) : m.invoke(self, span);
        // Only arguments given as Lua tables need this.
        for (std::size_t i = 0; i < np && i < nargs; ++i) {
            const int idx = first + static_cast<int>(i);
            if (plan->params[i].kind == Kind::List && args[i].IsList() && args[i].AsList() &&
                lua_type(L, idx) == LUA_TTABLE)
                WriteBack(L, idx, *args[i].AsList(), 0);
        }
        // A call can leave np + 1 results, one for the return and one per by-reference parameter.
        // Lua guarantees LUA_MINSTACK free slots on entry, so more are requested only beyond that.
        if (np + 2 > LUA_MINSTACK) luaL_checkstack(L, static_cast<int>(np) + 2, "too many results");
        int nres = 0;
        if (plan->ret.kind != Kind::Void) {
            PushTyped(L, result, plan->ret.type, 0);
            ++nres;
        }
        // A method returning a bool with two by-reference parameters gives three results: the
        // bool, then both values as the invocation left them in the buffer.
        if (plan->byRef) {
            // By-reference parameters come back as further results, in order.
            for (std::size_t i = 0; i < np; ++i) {
                if (!plan->params[i].byRef) continue;
                PushTyped(L, args[i], plan->params[i].type, 0);
                ++nres;
            }
        }
        return nres;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    return luaL_error(L, "%s: %s", g.label.c_str(), failure.c_str());
}

}  // namespace PModule
