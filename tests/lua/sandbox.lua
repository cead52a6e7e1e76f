-- The loader and the sandbox as a script sees them (run by `pmodule --lua`).

-- Modules come from the packaged store through its MResInner.txt, names as written, dots kept.
local helper = require("helper")
assert(helper.greet("ann") == "hello ann")
assert(require("helper") == helper, "a module loads once")
assert(require("ui.dotted.name").name == "ui.dotted.name")
-- A scrambled module reads as its text.
assert(require("hidden").secret == "kept from prying eyes")

local ok, err = pcall(require, "not.there")
assert(not ok and err:find("module 'not.there' not found", 1, true), err)
assert(err:find("no asset 'not.there.lua.txt'", 1, true), err)

-- No files or native libraries through require, no processes, text-only chunks.
assert(package.path == "" and package.cpath == "" and package.loadlib == nil)
assert(io == nil and os.execute == nil and os.getenv == nil and loadfile == nil and dofile == nil)
local chunk, why = load(string.dump(function() end), "dumped", "b")
assert(chunk == nil and why:find("binary chunk"), why)
assert(load("return 1 + 1")() == 2)

-- No C++ exception and no crash for calls gone wrong: a Lua error naming the argument.
local bad, msg = pcall(PUtil.Hex_to_Dec, {})
assert(not bad and msg:find("bad argument #1 to 'PUtil.Hex_to_Dec' (", 1, true), msg)
assert(msg:find("string expected, got table", 1, true), msg)

-- More results than a stack holds at once end the script like one.
local many = {}
for i = 1, 100 do many[i] = i end
return true, table.unpack(many)
