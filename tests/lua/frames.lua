-- The script runs as a routine: yield() waits a frame, yield(s) seconds (run by `pmodule --lua`
-- with a fixed frame time of 0.02 s).
local crt = PSltCtr.Slt("PCoroutineCtr", true)
local frames = 0
crt:ScheduleUpdate(function() frames = frames + 1 end)

coroutine.yield()
local afterOne = frames
coroutine.yield()
assert(frames == afterOne + 1, "one frame per yield")

local before = frames
coroutine.yield(0.2)
local waited = frames - before
assert(waited >= 9 and waited <= 11, "0.2 s is about 10 frames, not " .. waited)

-- A function given where a routine is expected runs the same way.
local done = false
crt:StartCRT(function()
    coroutine.yield(0.1)
    done = true
end)
for _ = 1, 20 do
    if done then break end
    coroutine.yield()
end
assert(done, "the routine ran to its end")
return true
