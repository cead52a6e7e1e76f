// The "rapidjson" module: JSON text to Lua tables and back.
//   decode(text)            -> value of strict JSON text (objects and arrays are tables marked as
//                              such, null is rapidjson.null, integers stay integers); raises on
//                              anything else
//   encode(value, options)  -> text; options: pretty, sort_keys, empty_table_as_array
//   null, object([t]), array([t]), isobject(v), isarray(v)
//   load(path), dump(value, path, options): files of the persistent or cache folder only

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <lua.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/Limits.h"
#include "base/Text.h"
#include "core/PSltCtr.h"
#include "engine/io/FileStage.h"
#include "lua/LuaBind.h"
#include "lua/LuaBindDetail.h"
#include "lua/LuaModules.h"
#include "res/files/PFileCtr.h"
#include "res/files/SafePath.h"

namespace PModule {

using namespace luabind;

namespace {

// Lua drops a table field that is set to nil, so a JSON null travels as this light userdata
// instead: in [1,null,3] the second slot stays filled and the array keeps its length.
void PushNull(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<void*>(LuaBinding::NullKey()));
}

bool IsNull(lua_State* L, int idx) {
    return lua_type(L, idx) == LUA_TLIGHTUSERDATA && lua_touserdata(L, idx) == LuaBinding::NullKey();
}

// The metatable that marks a table as a JSON array or object, made once per state.
void PushMark(lua_State* L, const void* key, const char* name) {
    // The raw get pushes something either way: a hit leaves the metatable as the result, a miss
    // leaves a nil that must go before the table is built.
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, key) == LUA_TTABLE) return;
    lua_pop(L, 1);
    lua_createtable(L, 0, 1);
    lua_pushstring(L, name);
    lua_setfield(L, -2, "__name");
    // lua_rawsetp pops what it stores, so a copy goes to the registry and the original stays on
    // top, just as on the early return.
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

// Pushes both marks; the index of the first.
int PushMarks(lua_State* L) {
    // This order is relied on elsewhere: Encoder and DecodeSax keep only the first index and reach
    // the object mark as `marks + 1`.
    PushMark(L, LuaBinding::JsonArrayKey(), "json array");
    PushMark(L, LuaBinding::JsonObjectKey(), "json object");
    return lua_gettop(L) - 1;
}

// Writes one Lua value into `out` by recursion: Value picks by type, Table settles between array
// and object, and Member comes back to Value for each field. The constructor leaves both marks on
// the Lua stack, and they must stay there as long as the encoder is used, because Table compares
// metatables with them by index.
struct Encoder {
    explicit Encoder(lua_State* s) : L(s), marks(PushMarks(s)) {}
    lua_State* L;
    int marks;  // the array mark, then the object mark
    bool pretty = false;
    bool sortKeys = false;
    bool emptyAsArray = false;
    int limit = DataDepthLimit();
    std::string out;
    // The tables being written right now, from the outermost to the current one. A table leaves
    // the list when it is finished, so one that appears twice side by side is written twice and is
    // not taken for a cycle.
    std::vector<const void*> path;

    void Newline(int level) {
        if (!pretty) return;
        out += '\n';
        out.append(static_cast<std::size_t>(level) * 2, ' ');
    }

    void String(std::string_view raw) { base::AppendJsonString(out, raw); }

    void Number(int idx) {
        char buf[64];
        // Lua's two number kinds are kept apart: the integer 3 gives 3, the float 3.0 gives 3.0.
        if (lua_isinteger(L, idx)) {
            auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(lua_tointeger(L, idx)));
            out.append(buf, r.ptr);
            return;
        }
        const double d = lua_tonumber(L, idx);
        // JSON has no spelling for infinity or NaN, and std::to_chars would write "inf" or "nan".
        if (!std::isfinite(d)) luaL_error(L, "rapidjson.encode: %f cannot be written as JSON", d);
        auto r = std::to_chars(buf, buf + sizeof buf, d);
        std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
        // std::to_chars gives the shortest text that reads back as the same double. 3.0 comes out
        // as "3" and needs the ".0" added below, while 0.5 and "1e+22" already show that they are
        // floats.
        out += s;
        // A float stays a float when read back.
        if (s.find_first_of(".eE") == std::string_view::npos) out += ".0";
    }

    void Key(int idx) {
        // The type is tested before lua_tolstring because that call turns a number into a string
        // in place, and a key changed that way would break the lua_next loop in Object.
        if (lua_type(L, idx) == LUA_TSTRING) {
            std::size_t len = 0;
            const char* s = lua_tolstring(L, idx, &len);
            String(std::string_view(s, len));
        } else if (lua_type(L, idx) == LUA_TNUMBER) {
            std::string saved;
            // JSON keys are strings, so the key 1 is written as "1" in quotes. Number can only
            // append to `out`; the text so far is set aside, the number is caught alone in `text`,
            // and `out` is put back before the quoted form is added.
            saved.swap(out);
            Number(idx);
            std::string text;
            text.swap(out);
            out.swap(saved);
            String(text);
        } else {
            luaL_error(L, "rapidjson.encode: a key must be a string or a number, not %s",
                       luaL_typename(L, idx));
        }
    }

    void Value(int idx, int level) {
        // Callers pass -1, which would point at another slot as soon as something is pushed
        // further down.
        idx = lua_absindex(L, idx);
        switch (lua_type(L, idx)) {
            case LUA_TNIL:
                out += "null";
                return;
            case LUA_TBOOLEAN:
                out += lua_toboolean(L, idx) ? "true" : "false";
                return;
            case LUA_TNUMBER:
                Number(idx);
                return;
            case LUA_TSTRING: {
                std::size_t len = 0;
                const char* s = lua_tolstring(L, idx, &len);
                String(std::string_view(s, len));
                return;
            }
            case LUA_TTABLE:
                Table(idx, level);
                return;
            case LUA_TLIGHTUSERDATA:
                if (IsNull(L, idx)) {
                    out += "null";
                    return;
                }
                break;
            case LUA_TUSERDATA:
                if (ListBox* box = ToList(L, idx); box && box->list) {
                    // Holds a reference of its own, so the list outlives the loop in Array even if
                    // the box lets go of it.
                    base::ListPtr keep = box->list;
                    Array(keep, level);
                    return;
                }
                break;
            default:
                break;
        }
        // Reached by every type that broke out above: functions, threads, light userdata other
        // than null, and userdata that holds no list.
        luaL_error(L, "rapidjson.encode: a %s value cannot be written as JSON", TypeNameAt(L, idx).c_str());
    }

    void Enter(int idx, int level) {
        if (level > limit) luaL_error(L, "rapidjson.encode: nesting deeper than %d levels", limit);
        // Each nested container keeps a few slots in use while its children are written, and C
        // code starts with room for only 20, so more is reserved at every level.
        luaL_checkstack(L, 8, "nesting too deep");
        const void* p = lua_topointer(L, idx);
        if (std::find(path.begin(), path.end(), p) != path.end())
            luaL_error(L, "rapidjson.encode: cyclic table");
        path.push_back(p);
    }

    // Writes a C++ list by pushing one element at a time and encoding it like any Lua value. Lists
    // are not entered in `path`, so one that contains itself is ended by the level limit, not by
    // the cycle test.
    void Array(const base::ListPtr& list, int level) {
        if (level > limit) luaL_error(L, "rapidjson.encode: nesting deeper than %d levels", limit);
        luaL_checkstack(L, 8, "nesting too deep");
        out += '[';
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i) out += ',';
            Newline(level + 1);
            BindingOf(L).Push(L, (*list)[i]);
            Value(-1, level + 1);
            lua_pop(L, 1);
        }
        // An empty container gets no line break, so it is "[]" even in pretty output.
        if (!list->empty()) Newline(level);
        out += ']';
    }

    // Decides the JSON shape in this order: the mark, then whether the table is a sequence, then
    // `emptyAsArray` for an empty table; whatever is left is an object. Elements are read raw, so
    // metamethods play no part.
    void Table(int idx, int level) {
        Enter(idx, level);
        lua_Unsigned n = 0;
        bool array;
        int mark = 0;  // 1 array, 2 object
        if (lua_getmetatable(L, idx)) {
            // Any other metatable counts as no mark, and the table is then judged by its contents.
            mark = lua_rawequal(L, -1, marks) ? 1 : lua_rawequal(L, -1, marks + 1) ? 2 : 0;
            lua_pop(L, 1);
        }
        if (mark == 1) {
            array = true;
            // Only slots 1 to n of a marked array are written: a hole among them comes out as
            // null, and other keys are left out.
            n = lua_rawlen(L, idx);
        } else if (mark == 2) {
            array = false;
        } else if (IsSequence(L, idx, n)) {
            array = true;
        } else {
            lua_pushnil(L);
            const bool empty = lua_next(L, idx) == 0;
            // At the end lua_next has already popped the key and pushes nothing, so there is a
            // pair to remove only when the table has an entry.
            if (!empty) lua_pop(L, 2);
            array = empty && emptyAsArray;
        }
        if (array) {
            out += '[';
            for (lua_Unsigned i = 1; i <= n; ++i) {
                if (i > 1) out += ',';
                Newline(level + 1);
                lua_rawgeti(L, idx, static_cast<lua_Integer>(i));
                Value(-1, level + 1);
                lua_pop(L, 1);
            }
            if (n) Newline(level);
            out += ']';
        } else {
            Object(idx, level);
        }
        path.pop_back();
    }

    // Both indices must be absolute, since Value pushes onto the stack. `first` is shared with
    // Object, which uses it afterwards to tell whether anything was written.
    void Member(int keyIdx, int valueIdx, int level, bool& first) {
        if (!first) out += ',';
        first = false;
        Newline(level + 1);
        Key(keyIdx);
        out += pretty ? ": " : ":";
        Value(valueIdx, level + 1);
    }

    void Object(int idx, int level) {
        out += '{';
        bool first = true;
        if (!sortKeys) {
            lua_pushnil(L);
            while (lua_next(L, idx)) {
                Member(lua_gettop(L) - 1, lua_gettop(L), level, first);
                // Removes the value only; lua_next needs the key to find the next entry.
                lua_pop(L, 1);
            }
        } else {
            // The keys in a table of their own, sorted by their text.
            lua_newtable(L);
            const int keys = lua_gettop(L);
            std::vector<std::pair<std::string, lua_Integer>> order;
            lua_Integer k = 0;
            lua_pushnil(L);
            while (lua_next(L, idx)) {
                lua_pop(L, 1);
                std::string text;
                if (lua_type(L, -1) == LUA_TSTRING) {
                    text = lua_tostring(L, -1);
                } else if (lua_type(L, -1) == LUA_TNUMBER) {
                    std::string saved;
                    saved.swap(out);
                    // Number keys are sorted by the text they are written as, so 10 comes before
                    // 9. The same swap as in Key catches that text.
                    Number(lua_gettop(L));
                    text.swap(out);
                    out.swap(saved);
                } else {
                    luaL_error(L, "rapidjson.encode: a key must be a string or a number, not %s",
                               luaL_typename(L, -1));
                }
                // The original key is kept beside its text because the text cannot look up a
                // number key. A copy is stored, since lua_rawseti pops it and lua_next still needs
                // the key.
                lua_pushvalue(L, -1);
                lua_rawseti(L, keys, ++k);
                order.emplace_back(std::move(text), k);
            }
            // Pairs compare by text first and by slot when the texts are equal.
            std::sort(order.begin(), order.end());
            for (const auto& [text, slot] : order) {
                lua_rawgeti(L, keys, slot);
                // lua_rawget replaces this copy with the value, which leaves the key just below
                // it, as Member expects.
                lua_pushvalue(L, -1);
                lua_rawget(L, idx);
                Member(lua_gettop(L) - 1, lua_gettop(L), level, first);
                lua_pop(L, 2);
            }
            lua_pop(L, 1);
        }
        if (!first) Newline(level);
        out += '}';
    }
};

// Without options the encoder keeps its defaults, and an option that is absent reads as false. Lua
// truth applies, so `pretty = 0` turns it on.
void ReadOptions(lua_State* L, int idx, Encoder& e) {
    if (lua_isnoneornil(L, idx)) return;
    luaL_checktype(L, idx, LUA_TTABLE);
    lua_getfield(L, idx, "pretty");
    e.pretty = lua_toboolean(L, -1);
    lua_getfield(L, idx, "sort_keys");
    e.sortKeys = lua_toboolean(L, -1);
    lua_getfield(L, idx, "empty_table_as_array");
    e.emptyAsArray = lua_toboolean(L, -1);
    lua_pop(L, 3);
}

// Strict JSON (RFC 8259) read straight into Lua values: every container is on the stack while
// it is filled, each with its mark.
class DecodeSax : public nlohmann::json_sax<nlohmann::json> {
public:
    DecodeSax(lua_State* L, int marks) : L_(L), marks_(marks), limit_(DataDepthLimit()) {}

    // Like the other scalar callbacks, pushes one value and lets Put store it. Returning false
    // from a callback stops the parser.
    bool null() override {
        PushNull(L_);
        return Put();
    }
    bool boolean(bool v) override {
        lua_pushboolean(L_, v);
        return Put();
    }
    bool number_integer(number_integer_t v) override {
        lua_pushinteger(L_, static_cast<lua_Integer>(v));
        return Put();
    }
    // 9223372036854775807 still becomes an integer; 9223372036854775808 becomes a float.
    bool number_unsigned(number_unsigned_t v) override {
        // Above the largest Lua integer, the nearest float.
        if (v <= static_cast<number_unsigned_t>(LUA_MAXINTEGER))
            lua_pushinteger(L_, static_cast<lua_Integer>(v));
        else
            lua_pushnumber(L_, static_cast<lua_Number>(v));
        return Put();
    }
    bool number_float(number_float_t v, const string_t&) override {
        lua_pushnumber(L_, static_cast<lua_Number>(v));
        return Put();
    }
    bool string(string_t& v) override {
        lua_pushlstring(L_, v.data(), v.size());
        return Put();
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(false); }
    // The key waits on the stack until its value is complete, and lua_rawset in Put then takes
    // both. If a key is repeated, the last value wins.
    bool key(string_t& k) override {
        lua_pushlstring(L_, k.data(), k.size());
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        // Keeps the first message, should one be set already.
        if (error_.empty()) error_ = "syntax error at byte " + std::to_string(position);
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    struct Open_ {
        bool array;
        // The last array index filled; unused for objects.
        lua_Integer n;
    };

    bool Open(bool array) {
        // Checked before anything is pushed. With a limit of 2, [[1]] is read and a third opening
        // bracket is refused.
        if (static_cast<int>(open_.size()) >= limit_) {
            error_ = "nesting deeper than " + std::to_string(limit_) + " levels";
            return false;
        }
        // Covers what one level needs at once: the table, then either its mark or a key and a
        // value.
        luaL_checkstack(L_, 4, "nesting too deep");
        lua_newtable(L_);
        lua_pushvalue(L_, array ? marks_ : marks_ + 1);
        lua_setmetatable(L_, -2);
        open_.push_back({array, 0});
        return true;
    }
    bool Close() {
        // The container is closed first, so Put sees its parent. In {"a":[1]} the finished array
        // lies above "a" and is stored in the object; when the object closes nothing is open, and
        // it stays on the stack as the result.
        open_.pop_back();
        return Put();
    }
    // The value on top goes into the container that is open, if any (an object's key is below it).
    bool Put() {
        if (open_.empty()) return true;
        Open_& top = open_.back();
        if (top.array)
            lua_rawseti(L_, -2, ++top.n);
        else
            lua_rawset(L_, -3);
        return true;
    }

    lua_State* L_;
    int marks_;
    int limit_;
    std::vector<Open_> open_;
    std::string error_;
};

int Decode(lua_State* L, std::string_view text) {
    const int marks = PushMarks(L);
    const int top = lua_gettop(L);
    DecodeSax sax(L, marks);
    // The two flags make the parser refuse text after the value and refuse comments.
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &sax,
                                              nlohmann::json::input_format_t::json, true, false);
    // Success must leave exactly one new value above the marks; whatever a failed parse left on
    // the stack is given up with the error.
    if (!ok || lua_gettop(L) != top + 1) {
        const std::string why = sax.Error().empty() ? "syntax error" : sax.Error();
        return luaL_error(L, "rapidjson.decode: not a JSON text (%s)", why.c_str());
    }
    return 1;
}

int JsonDecode(lua_State* L) {
    luabind::CompleteClassArg(L, 1);
    std::size_t len = 0;
    const char* s = luaL_checklstring(L, 1, &len);
    return Decode(L, std::string_view(s, len));
}

int JsonEncode(lua_State* L) {
    Encoder e(L);
    ReadOptions(L, 2, e);
    e.Value(1, 0);
    lua_pushlstring(L, e.out.data(), e.out.size());
    return 1;
}

int JsonMark(lua_State* L, const void* key, const char* name) {
    if (lua_isnoneornil(L, 1))
        lua_newtable(L);
    else
        luaL_checktype(L, 1, LUA_TTABLE);
    // Leaves the table alone at index 1. It is marked in place and returned itself, not a copy,
    // and the mark replaces any metatable it had.
    lua_settop(L, 1);
    PushMark(L, key, name);
    lua_setmetatable(L, 1);
    return 1;
}

// Marked tables are what their mark says; others are arrays when they are sequences.
int JsonIs(lua_State* L, bool array) {
    lua_Unsigned n = 0;
    // Stays false for anything but a table, so a bound C++ list is neither, although encode writes
    // it as an array.
    bool yes = false;
    if (lua_type(L, 1) == LUA_TTABLE) {
        const void* same = array ? LuaBinding::JsonArrayKey() : LuaBinding::JsonObjectKey();
        const void* other = array ? LuaBinding::JsonObjectKey() : LuaBinding::JsonArrayKey();
        // The mark outweighs the contents: {1,2} marked as an object is not an array. Without a
        // mark, a table that is not a sequence counts as an object.
        if (HasRegistryMeta(L, 1, same))
            yes = true;
        else if (!HasRegistryMeta(L, 1, other))
            yes = IsSequence(L, 1, n) == array;
    }
    lua_pushboolean(L, yes);
    return 1;
}

int JsonObject(lua_State* L) {
    return JsonMark(L, LuaBinding::JsonObjectKey(), "json object");
}
int JsonArray(lua_State* L) {
    return JsonMark(L, LuaBinding::JsonArrayKey(), "json array");
}
int JsonIsObject(lua_State* L) {
    return JsonIs(L, false);
}
int JsonIsArray(lua_State* L) {
    return JsonIs(L, true);
}

// A file path inside the persistent or the cache folder; empty (with the reason) otherwise.
std::string DataPath(const std::string& path, std::string& why) {
    auto files = PSltCtr::Slt<PFileCtr>();
    if (!files) {
        why = "no file service";
        return {};
    }
    const std::string persistent = files->GetPersistentDataPath();
    const std::string cache = files->GetTemporaryCachePath();
    // An absolute path may lie in either folder, while a relative one is resolved against the
    // persistent folder only.
    if (std::filesystem::path(path).is_absolute()) {
        if (SafePath::Contains(persistent, path) || SafePath::Contains(cache, path)) return path;
        why = "'" + path + "' is outside the data folders";
        return {};
    }
    std::string joined = SafePath::Join(persistent, path);
    if (joined.empty()) why = "'" + path + "' is outside the data folders";
    return joined;
}

int JsonLoad(lua_State* L) {
    std::string why;
    luabind::CompleteClassArg(L, 1);
    std::string path = DataPath(luaL_checkstring(L, 1), why);
    if (path.empty()) return luaL_error(L, "rapidjson.load: %s", why.c_str());
    base::BytesPtr bytes = PFileCtr::ReadBinary(path);
    // A file that cannot be read gives nil and a message, which a script can test for; a refused
    // path or bad JSON raises.
    if (!bytes) {
        lua_pushnil(L);
        lua_pushfstring(L, "rapidjson.load: no file '%s'", path.c_str());
        return 2;
    }
    // The view borrows the bytes, so `bytes` has to live until Decode is done.
    return Decode(L, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

int JsonDump(lua_State* L) {
    std::string why;
    luabind::CompleteClassArg(L, 2);
    std::string path = DataPath(luaL_checkstring(L, 2), why);
    if (path.empty()) return luaL_error(L, "rapidjson.dump: %s", why.c_str());
    Encoder e(L);
    ReadOptions(L, 3, e);
    // The whole text is built before the disk is touched, so a value that cannot be encoded raises
    // with the existing file unchanged.
    e.Value(1, 0);
    std::string failure;
    try {
        std::error_code ec;
        // With `ec` passed, a folder that cannot be made does not throw here.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        engine::FileStage stage(path);
        stage.Write(e.out.data(), e.out.size());
        stage.Commit();
    } catch (const std::exception& ex) {
        // The text is copied because `ex` is gone after the catch block; the script then gets nil
        // and the message instead of an error.
        failure = ex.what();
    }
    if (!failure.empty()) {
        lua_pushnil(L);
        lua_pushfstring(L, "rapidjson.dump: %s", failure.c_str());
        return 2;
    }
    lua_pushboolean(L, 1);
    return 1;
}

}  // namespace

int OpenJson(lua_State* L) {
    const luaL_Reg fns[] = {
        {"decode", Guarded<JsonDecode>},
        {"encode", Guarded<JsonEncode>},
        {"object", Guarded<JsonObject>},
        {"array", Guarded<JsonArray>},
        {"isobject", Guarded<JsonIsObject>},
        {"isarray", Guarded<JsonIsArray>},
        {"load", Guarded<JsonLoad>},
        {"dump", Guarded<JsonDump>},
        {nullptr, nullptr},
    };
    luaL_newlib(L, fns);
    // The same light userdata that decode stores and encode recognises, so scripts can compare
    // with `== rapidjson.null`.
    PushNull(L);
    lua_setfield(L, -2, "null");
    return 1;
}

}  // namespace PModule
