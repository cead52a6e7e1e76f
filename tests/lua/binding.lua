-- The framework's classes from Lua (run by `pmodule --lua`).

assert(PModule.PSltCtr == PSltCtr, "full and short names")
assert(PModule.JsonFormatting.Indented == 1, "enumeration values")
assert(not pcall(function() PModule.JsonFormatting.Indented = 5 end), "enumerations are read-only")

-- Singletons by name, events through the bus with a shared, writable argument array.
local bus = PSltCtr.Slt("PNotifyCtr", true)
assert(bus == PSltCtr.Slt("PNotifyCtr"), "one userdata per object")
local heard
local id = bus:AddNotify("lua_test_event", function(name, listener, args)
    heard = name
    args[2] = "answer"
end)
assert(bus:IsExistNotify(id))
local args = {"question"}
bus:SendNotify("lua_test_event", args)
assert(heard == "lua_test_event")
assert(args[2] == nil, "a table given for the argument list is a copy")
assert(bus:RemoveNotify(id) and not bus:IsExistNotify(id))
-- Slots the sender sized come back filled, nested ones too.
local answerId = bus:AddNotify("lua_test_answer", function(name, listener, args)
    args[2][1] = args[1] .. "!"
    args[1] = 7
end)
local slot = {""}
local sent = {"question", slot}
bus:SendNotify("lua_test_answer", sent)
assert(slot[1] == "question!" and sent[1] == 7 and sent[2] == slot, "answers reach the tables sent")
bus:RemoveNotify(answerId)

-- Values: integers stay integers, strings are binary-safe, tables become data.
assert(PUtil.Hex_to_Dec("ff") == 255)
local bytes = PUtil.Int2Byte(258)
assert(#bytes == 4 and PUtil.Byte2Int(bytes) == 258)
assert(PEncode.MD5Str("abc") == "900150983cd24fb0d6963f7d28e17f72")
local text = PDataParse.JSONStringify({a = {1, 2}, b = "x"})
local back = PDataParse.JSONParse(text)
assert(back.b == "x" and #back.a == 2 and back.a[2] == 2)
local big = PDataParse.JSONParse("[9007199254740993]")
assert(big[1] == 9007199254740993 and math.type(big[1]) == "integer")

-- The controller of this state.
local luaCtr = PSltCtr.Slt("PLuaCtr")
assert(luaCtr:GetLuaState() ~= nil and luaCtr.luaState == luaCtr:GetLuaState())
assert(luaCtr:Require("helper"))
function twice(v) return v * 2 end
assert(luaCtr:CallLuaFunction("", "twice", {21}) == 42)
luaCtr:LuaGC()
assert(luaCtr:StartMemoryLeakCheck() > 0)
keep = {{}}
assert(luaCtr:MemoryLeakCheck() == 2)
assert(luaCtr:MemoryLeakReport(1):find("_G.keep", 1, true))

return 0
