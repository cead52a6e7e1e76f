-- A timer with events on the bus between two modules: `pmodule --content . --lua main.lua`.
local hud = require("timer.hud")
local clock = require("timer.clock")

clock.start(3)
-- The script runs as a routine: each yield waits one frame.
while not hud.done do coroutine.yield() end
assert(hud.ticks == 3, "three ticks, not " .. hud.ticks)
return 0
