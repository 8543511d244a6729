-- ardour7-lua strict_io.lua DIR NAME
-- Velmora on tracks and a bus with strict I/O, as Ardour's window makes them, fed by the Dummy
-- backend's sine: mono and stereo, inserted while stopped and while rolling, deactivated and
-- activated again, beside an instance that is removed, and loaded from the saved session.
--
-- At each checkpoint the script writes DIR/N.ready (N = 1, 2, ...): a line naming it, then one
-- line "ROUTE PEAK_WITHOUT PEAK_WITH" (dBFS) per track or bus that carries Velmora, its peak
-- before Velmora was inserted and now; then it waits for DIR/N.done, written by whoever reads the
-- plug-ins' link meanwhile.
local dir, name = arg[1], arg[2]
local velmoraId = "ABCDEF019182FAEB54617273566C6D61" -- the VST3 class id of Velmora's processor

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_driver("Normal Speed")
backend:set_device_name("Sine Wave")
assert(create_session(dir, name, 48000), "cannot create the session")

-- The highest peak of each of the route's channels over the next 400 ms, in dBFS.
local function peaks(route)
  local meter = route:peak_meter()
  meter:reset_max()
  ARDOUR.LuaAPI.usleep(400000)
  local levels = {}
  for c = 0, route:n_inputs():n_audio() - 1 do
    levels[#levels + 1] = string.format("%.1f", meter:meter_level(c, ARDOUR.MeterType.MeterMaxPeak))
  end
  return table.concat(levels, "/")
end

local function fileExists(file)
  local f = io.open(file, "r")
  if f then f:close() end
  return f ~= nil
end

local tracks, checkpoint = {}, 0

local function checkpointReached(label)
  checkpoint = checkpoint + 1
  local lines = { label }
  for _, t in ipairs(tracks) do
    if not t.route:nth_plugin(0):isnil() then
      lines[#lines + 1] = string.format("%s %s %s", t.route:name(), t.without, peaks(t.route))
    end
  end
  local ready = string.format("%s/%d.ready", dir, checkpoint)
  local f = io.open(ready .. ".part", "w")
  f:write(table.concat(lines, "\n") .. "\n")
  f:close()
  os.rename(ready .. ".part", ready) -- whole, or not there yet
  local done = string.format("%s/%d.done", dir, checkpoint)
  for _ = 1, 600 do
    if fileExists(done) then return end
    ARDOUR.LuaAPI.usleep(50000)
  end
  error("nobody read checkpoint " .. checkpoint)
end

-- Velmora into the route with strict I/O, at processor INDEX (0 first, -1 last), after the
-- route's level without it was read.
local function addVelmora(route, index)
  route:set_strict_io(true)
  local entry = { name = route:name(), route = route, without = peaks(route) }
  local velmora = ARDOUR.LuaAPI.new_plugin(Session, velmoraId, ARDOUR.PluginType.VST3, "")
  assert(not velmora:isnil(), "Velmora is not in the VST3 scan cache")
  assert(route:add_processor_by_index(velmora, index, nil, true) == 0, "cannot add Velmora to " .. entry.name)
  tracks[#tracks + 1] = entry
  return entry
end

-- A track of CHANNELS inputs that plays its input, with Velmora first.
local function addTrack(trackName, channels)
  local route = Session:new_audio_track(channels, 2, nil, 1, trackName, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
  route:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
  return addVelmora(route, 0)
end

-- A mono bus fed by the track's first output, with Velmora last, after the fader: the vocal bus
-- as the singer's guide sets it up.
local function addBus(busName, source)
  local route = Session:new_audio_route(1, 2, nil, 1, busName, ARDOUR.PresentationInfo.Flag.AudioBus, ARDOUR.PresentationInfo.max_order):front()
  source.route:output():disconnect_all(nil)
  source.route:output():audio(0):connect(route:input():audio(0):name())
  return addVelmora(route, -1)
end

local function roll()
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  while not Session:transport_rolling() do ARDOUR.LuaAPI.usleep(1000) end
end

local mono = addTrack("Mono", 1)
roll()
checkpointReached("mono, inserted while stopped")

local plugin = mono.route:nth_plugin(0)
plugin:deactivate()
plugin:activate()
checkpointReached("mono, deactivated and activated again")

local stereo = addTrack("Stereo", 2)
addBus("Vocal", addTrack("Second", 1))
checkpointReached("stereo, mono and a mono bus, inserted while rolling")

stereo.route:remove_processor(stereo.route:nth_plugin(0), nil, true)
plugin = nil
collectgarbage()
checkpointReached("after another instance was removed")

Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
Session:save_state("")
close_session()
assert(load_session(dir, name), "cannot load the session")
for _, t in ipairs(tracks) do t.route = Session:route_by_name(t.name) end
roll()
checkpointReached("loaded from the session")

Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
close_session()
print("closed")
