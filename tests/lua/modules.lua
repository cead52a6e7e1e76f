-- The native modules (run by `pmodule --lua`).
local lpeg = require("lpeg")
local field = lpeg.C((1 - lpeg.S(",\n")) ^ 0)
local record = lpeg.Ct(field * ("," * field) ^ 0)
local fields = lpeg.match(record, "a,bb,,ccc")
assert(#fields == 4 and fields[2] == "bb" and fields[3] == "")

local mime = require("mime.core")
assert(mime.b64("\0\1\2") == "AAEC")
assert((mime.qp("caf\xC3\xA9")) == "caf=C3=A9")

local json = require("rapidjson")
local doc = {name = "ann", scores = {10, 20}, nested = {deep = json.null}, id = 9007199254740993}
assert(json.dump(doc, "modules-test.json", {sort_keys = true}))
local again = json.load("modules-test.json")
assert(again.name == "ann" and again.scores[2] == 20 and again.nested.deep == json.null)
assert(again.id == 9007199254740993)
assert(json.encode(again, {sort_keys = true}) == json.encode(doc, {sort_keys = true}))
assert(not pcall(json.dump, doc, "../outside.json"))

for _, name in ipairs({"pb", "ffi"}) do
    local ok, err = pcall(function() return require(name).anything() end)
    assert(not ok and err:find("not available"), err)
end
return true
