-- ardour7-lua create_session.lua DIR NAME GATE_DB PATH_OFFSET_DB
-- A new session with one stereo track, "Singer", with Velmora as its first plug-in, its voice
-- gate and path calibration set as given; saved and closed.
local dir, name, gateDb, pathOffsetDb = arg[1], arg[2], tonumber(arg[3]), tonumber(arg[4])
local velmoraId = "ABCDEF019182FAEB54617273566C6D61" -- the VST3 class id of Velmora's processor

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_driver("Normal Speed")
assert(create_session(dir, name, 48000), "cannot create the session")

local track = Session:new_audio_track(2, 2, nil, 1, "Singer", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local velmora = ARDOUR.LuaAPI.new_plugin(Session, velmoraId, ARDOUR.PluginType.VST3, "")
assert(not velmora:isnil(), "Velmora is not in the VST3 scan cache")
assert(track:add_processor_by_index(velmora, 0, nil, true) == 0, "cannot add Velmora to the track")

-- A VST3 host sets parameters by their normalised value.
local insert = velmora:to_insert()
assert(ARDOUR.LuaAPI.set_plugin_insert_param(insert, 0, (gateDb + 70) / 50), "cannot set the voice gate")
assert(ARDOUR.LuaAPI.set_plugin_insert_param(insert, 1, (pathOffsetDb + 24) / 48), "cannot set the path calibration")

Session:save_state("")
close_session()
print("created " .. dir)
