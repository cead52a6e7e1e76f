/*
 * Checks the library modules that scripts get through require: that they load, that JSON survives
 * the trip through text and files, and that refused input raises. Many assertions sit in Lua text,
 * where a failing assert ends its block and is reported as the error of Run. Where the message
 * matters, RunFails brings it back to C++ for a substring match. The file test also reads the disk
 * from C++, so dump and load are not only checked against each other.
 */
#include <gmock/gmock.h>

#include "lua/LuaTestSupport.h"

using luatest::LuaFixture;
using testing::HasSubstr;

namespace {

using Modules = LuaFixture;

TEST_F(Modules, AllFiveLoadAndTheRefusingOnesRaise) {
    // The pattern takes one or more digits and stops at the hyphen, hence 2024 from 2024-05.
    Run(R"(
        for _, name in ipairs({"rapidjson", "lpeg", "pb", "ffi", "mime.core"}) do
            assert(type(require(name)) == "table", name)
        end
        local lpeg = require("lpeg")
        local digits = lpeg.C(lpeg.R("09") ^ 1)
        assert(lpeg.match(digits, "2024-05") == "2024")
        local mime = require("mime.core")
        assert(mime.b64("hello") == "aGVsbG8=")
        assert(mime.unb64("aGVsbG8=") == "hello")
    )");
    EXPECT_THAT(RunFails("require('pb').decode('Msg', '')"), HasSubstr("pb.decode not available"));
    EXPECT_THAT(RunFails("require('ffi').cdef('int x;')"), HasSubstr("ffi.cdef not available"));
    EXPECT_THAT(RunFails("require('ffi')()"), HasSubstr("ffi not available"));
}

TEST_F(Modules, JsonRoundTripsIntegersTextAndNull) {
    // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so the round
    // trip shows that integers stay integers; 5.0 likewise stays a float. json.null holds the
    // place of a null: a nil at index 2 would leave a hole and make #t.list unreliable. An empty
    // Lua table has no shape of its own, so decoded ones must remember whether they were {} or [].
    Run(R"(
        local json = require("rapidjson")
        local cases = {
            {'{"a":1}', '{"a":1}'},
            {'[1,2.5,"x",true,null]', '[1,2.5,"x",true,null]'},
            {'[9007199254740993,-9223372036854775808]', '[9007199254740993,-9223372036854775808]'},
            {'"h\\u00e9llo \\u4e16\\u754c"', '"h\xC3\xA9llo \xE4\xB8\x96\xE7\x95\x8C"'},
            {'[]', '[]'},
            {'{}', '{}'},
            {'null', 'null'},
            {'[5.0]', '[5.0]'},
            {'"tab\\tquote\\"nl\\n"', '"tab\\tquote\\"nl\\n"'},
        }
        for _, c in ipairs(cases) do
            local out = json.encode(json.decode(c[1]))
            assert(out == c[2], c[1] .. " gave " .. out)
        end
        local big = json.decode('[9007199254740993]')[1]
        assert(math.type(big) == "integer" and big == 9007199254740993)
        local t = json.decode('{"list":[1,null,3],"nothing":null}')
        assert(#t.list == 3 and t.list[2] == json.null and t.nothing == json.null)
        assert(json.isarray(t.list) and json.isobject(t) and not json.isarray(t))
        assert(json.isobject(json.decode("{}")) and json.isarray(json.decode("[]")))
        assert(json.encode(json.array()) == "[]" and json.encode(json.object({})) == "{}")
        assert(json.encode({}) == "{}" and json.encode({}, {empty_table_as_array = true}) == "[]")
        assert(json.encode({b = 1, a = {2, 3}}, {sort_keys = true}) == '{"a":[2,3],"b":1}')
        assert(json.encode({b = 1, a = {2}}, {sort_keys = true, pretty = true}) == '{\n  "a": [\n    2\n  ],\n  "b": 1\n}')
        assert(json.encode({[1] = "a", [3] = "c"}, {sort_keys = true}) == '{"1":"a","3":"c"}', "a sparse table is an object")
    )");
    // The last two cases nest about 600 levels, to be stopped in the reader and in the writer; the
    // writer's message names its limit of 512.
    struct Case {
        const char* code;
        const char* error;
    } cases[] = {
        {"local t = {} t.t = t require('rapidjson').encode(t)", "cyclic table"},
        {"require('rapidjson').encode({f = print})", "cannot be written as JSON"},
        {"require('rapidjson').encode(0/0)", "cannot be written as JSON"},
        {"require('rapidjson').decode('{\"a\":')", "not a JSON text"},
        {"require('rapidjson').decode(('['):rep(600) .. (']'):rep(600))", "not a JSON text"},
        {"local t = {} for i = 1, 600 do t = {t} end require('rapidjson').encode(t)", "deeper than 512"},
    };
    for (const auto& c : cases) EXPECT_THAT(RunFails(c.code), HasSubstr(c.error)) << c.code;
}

// The accepted texts at the end include 18446744073709551615, which is 2^64 - 1: too large for a
// Lua integer, so it reads as a float.
TEST_F(Modules, JsonDecodeTakesStrictJsonOnly) {
    const char* bad[] = {
        "[1x]",       "[-]",       "[0x10]", "01",    "[01]",  "[1] x",      "{} {}",         "[1,]",
        "{\"a\":1,}", "[.5]",      "[1.]",   "['a']", "[NaN]", "[Infinity]", "{a:1}",         "\"a\tb\"",
        "\"a\nb\"",   "\"\\x41\"", "",       " ",     "[1]]",  "// c\n[1]",  "[\"\\ud800\"]",
    };
    for (const char* text : bad) {
        // The bracket [=[ is needed because the texts contain ] themselves: the one with [1]]
        // would close a plain [[ literal early. Nothing is unescaped inside it, so \x41 reaches
        // the decoder with its backslash.
        Run(std::string("local ok, err = pcall(require('rapidjson').decode, [=[") + text +
            "]=])\n"
            "assert(not ok and err:find('not a JSON text', 1, true), tostring(err))");
        EXPECT_FALSE(HasFailure()) << text;
    }
    // What strict JSON allows still reads.
    Run(R"(
        local json = require("rapidjson")
        assert(json.decode(" [1, -0, 1e2, -2.5E-1, \"\\u00e9\", {}] ")[3] == 100.0)
        assert(json.decode("7") == 7 and json.decode("\"x\"") == "x" and json.decode("false") == false)
        assert(json.decode("[18446744073709551615]")[1] == 18446744073709551615.0)
    )");
}

TEST_F(Modules, JsonFilesStayInsideTheDataFolders) {
    // A relative path lands in the persistent folder, and dump must make the saves folder on the
    // way, since nothing here creates it. An absent file gives nil and a message, while a path
    // outside raises.
    Run(R"(
        local json = require("rapidjson")
        assert(json.dump({score = 7, name = "ann"}, "saves/slot1.json"))
        local back = json.load("saves/slot1.json")
        assert(back.score == 7 and back.name == "ann")
        local missing, err = json.load("saves/none.json")
        assert(missing == nil and err:find("no file"))
    )");
    auto files = PModule::PSltCtr::Slt<PModule::PFileCtr>();
    EXPECT_EQ(test::ReadFile(files->GetPersistentDataPath("saves/slot1.json")).substr(0, 1), "{");
    // One path climbs out with "..", one is absolute, and one lies beside the data folders in the
    // same temporary directory.
    for (const std::string& path :
         std::vector<std::string>{"../escape.json", "/etc/passwd", dir / "outside.json"}) {
        EXPECT_THAT(RunFails("require('rapidjson').dump({}, [[" + path + "]])"),
                    HasSubstr("outside the data folders"))
            << path;
        EXPECT_THAT(RunFails("require('rapidjson').load([[" + path + "]])"),
                    HasSubstr("outside the data folders"))
            << path;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "outside.json"));
    // The cache folder is a data folder too.
    const std::string cached = files->GetTemporaryCachePath("c.json");
    Run("assert(require('rapidjson').dump({1}, [[" + cached + "]]))");
    EXPECT_EQ(test::ReadFile(cached), "[1]");
}

}  // namespace
