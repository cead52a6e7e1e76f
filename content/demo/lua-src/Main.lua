-- The demo game's entry module, shipped scrambled in the catalog (catalog-src/base/Main.lua.txt, then make demo-catalog) (see scripts/scramble.lua).
require("ClassExt")
require("Slt")
local json = require("rapidjson")

-- The framework asks the game through the bus; the answer goes into the array it passes.
local bus = PSltCtr.Slt("PNotifyCtr", true)
bus:AddNotify("sys_appctr_c2lua", function(name, id, args)
  local key, ret = args[1], args[2]
  if key == "gold" and ret then ret[1] = 250 end
end)

local save = json.decode('{"level": 3, "name": "ann"}')
print("Main: running in " .. _VERSION .. ", save of " .. save.name .. " at level " .. save.level)
local res = PSltCtr.Slt("PResCtr", false)
print("Main: the game takes over with resource version " .. (res and res.resVersion or "?"))
