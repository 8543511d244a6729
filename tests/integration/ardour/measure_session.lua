-- ardour7-lua measure_session.lua DIR NAME SECONDS ROLL_FILE REMOVED_FILE
-- Opens the session in a new process and prints the plug-in's parameters as it restored them;
-- writes the wall-clock time (ms) into ROLL_FILE and plays the session from its start for
-- SECONDS; then removes Velmora from the track, writes REMOVED_FILE, waits a second and closes
-- the session, printing how long the removal and the closing took.
local dir, name, seconds, rollFile, removedFile = arg[1], arg[2], tonumber(arg[3]), arg[4], arg[5]

local function wallClockMs()
  local date = io.popen("date +%s%3N")
  local ms = date:read("*l")
  date:close()
  return ms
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
write(rollFile, wallClockMs())
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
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
