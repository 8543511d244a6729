-- ardour7-lua measure_session.lua DIR NAME SECONDS ROLL_FILE REMOVED_FILE
-- Opens the session in a new process and prints the plug-in's parameters as it restored them;
-- plays the session from its start for SECONDS and, once it rolls, writes into ROLL_FILE the
-- wall-clock time (ms) at which the session's first sample played; then removes Velmora from
-- the track, writes REMOVED_FILE, waits a second and closes the session, printing how long the
-- removal and the closing took.
local dir, name, seconds, rollFile, removedFile = arg[1], arg[2], tonumber(arg[3]), arg[4], arg[5]

local function wallClockMs()
  local date = io.popen("date +%s%3N")
  local ms = date:read("*l")
  date:close()
  return ms
end

-- The wall clock against Ardour's monotonic clock (microseconds): the middle of a reading of
-- the wall clock, which takes a child process.
local function wallClockOffsetMs()
  local before = ARDOUR.LuaAPI.monotonic_time()
  local ms = tonumber(wallClockMs())
  local after = ARDOUR.LuaAPI.monotonic_time()
  return ms - (before + after) / 2000
end

-- When the session's first sample played, on the wall clock, from Ardour's own sample clock:
-- the transport position moves on once a cycle, by the cycle's samples, so the moment it moves,
-- read on the monotonic clock, is when the cycle that starts at the old position is played, as
-- a host plays a block. The earliest of several readings is the one read soonest after its
-- cycle.
local function rollStartMs()
  local rate = Session:nominal_sample_rate()
  local offsetMs = wallClockOffsetMs()
  local earliest
  for _ = 1, 20 do
    local position = Session:transport_sample()
    while Session:transport_sample() == position do ARDOUR.LuaAPI.usleep(100) end
    local start = ARDOUR.LuaAPI.monotonic_time() / 1000 - position * 1000 / rate
    if not earliest or start < earliest then earliest = start end
  end
  return string.format("%.0f", earliest + offsetMs)
end

local function write(file, text)
  local f = assert(io.open(file, "w"))
  f:write(text)
  f:close()
end

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_driver("Normal Speed")
assert(load_session(dir, name), "cannot load the session")

local route = Session:route_by_name("Singer")
local velmora = route:nth_plugin(0)
assert(not velmora:isnil() and velmora:display_name() == "Velmora", "Velmora is not on the track")
local insert = velmora:to_insert()
local gate = ARDOUR.LuaAPI.get_plugin_insert_param(insert, 0, true)
local path = ARDOUR.LuaAPI.get_plugin_insert_param(insert, 1, true)
print(string.format("restored voice gate %.2f, path calibration %.2f", gate * 50 - 70, path * 48 - 24))

Session:goto_start()
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
while Session:transport_sample() == 0 do ARDOUR.LuaAPI.usleep(1000) end
write(rollFile, rollStartMs())
sleep(seconds)
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
sleep(0.5)

local before = ARDOUR.LuaAPI.monotonic_time()
route:remove_processor(velmora, nil, true)
velmora, insert = nil, nil
collectgarbage()
print(string.format("removed the plug-in in %.0f ms", (ARDOUR.LuaAPI.monotonic_time() - before) / 1000))
write(removedFile, "removed")
sleep(1)

before = ARDOUR.LuaAPI.monotonic_time()
close_session()
print(string.format("closed the session in %.0f ms", (ARDOUR.LuaAPI.monotonic_time() - before) / 1000))
