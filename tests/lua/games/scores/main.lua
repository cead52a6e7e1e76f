-- JSON over HTTP with retries, and a preference kept across runs:
--   pmodule --content . --lua main.lua   (twice: the second run remembers the first)
local api = require("scores.api")

local board = assert(api.fetchBoard())
print("best: " .. board.best.name .. " with " .. board.best.score)

-- Preferences live in the data folder (--data) and are saved when the game quits.
local prefs = PSltCtr.Slt("PlayerPrefsCtr", true)
local runs = (tonumber(prefs:GetData("scores.runs")) or 0) + 1
prefs:SetData("scores.runs", tostring(runs))
print("run " .. runs)

-- A quit the game asks for ends the run with status 0 after the normal shutdown.
PSys.Quit()
