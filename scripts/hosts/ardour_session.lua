-- Ardour 7 without its GUI (ardour7-lua): a session with Ostrel on a track fed by Ardour's own
-- noise generator, exported to a file, saved, reopened with the values back.
-- Arguments through the environment: OSTREL_SESSION (a folder to create), OSTREL_EXPORT (a folder).
local dir = os.getenv("OSTREL_SESSION")
local out = os.getenv("OSTREL_EXPORT")
local BIT_DEPTH, STEREO, MIX = 3, 7, 6  -- control port indices

local function check(ok, text) if not ok then print("FAIL: " .. text); os.exit(1) end end

check(AudioEngine:set_backend("JACK", "", ""), "no JACK backend")
local s = create_session(dir, "ostrel", 48000)
check(s, "could not create a session")
local track = s:new_audio_track(2, 2, nil, 1, "Crushed", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local noise = ARDOUR.LuaAPI.new_plugin(s, "ACE Noise", ARDOUR.PluginType.Lua, "")
local ostrel = ARDOUR.LuaAPI.new_plugin(s, "urn:labs.quenby.ostrel", ARDOUR.PluginType.LV2, "")
check(not noise:isnil(), "no ACE Noise")
check(not ostrel:isnil(), "Ardour did not load Ostrel.lv2")
check(track:add_processor_by_index(noise, 0, nil, true) == 0, "could not add the noise")
check(track:add_processor_by_index(ostrel, 1, nil, true) == 0, "could not add Ostrel")
ARDOUR.LuaAPI.set_processor_param(ostrel, BIT_DEPTH, 3.0)
ARDOUR.LuaAPI.set_processor_param(ostrel, STEREO, 0.0)
ARDOUR.LuaAPI.set_processor_param(ostrel, MIX, 100.0)

local export = s:simple_export()
export:set_range(0, 48000)
export:set_folder(out)
export:set_name("crushed")
export:set_preset("75969a1c-3133-4694-864b-a1fa50e43348")  -- "WAV @ session-rate"
check(export:run_export(), "the export failed")
s:save_state("", false, false, false, false, false)
close_session()

s = load_session(dir, "ostrel")
check(s, "could not reopen the session")
local again = s:route_by_name("Crushed"):nth_plugin(1)
check(not again:isnil() and again:display_name() == "Ostrel", "Ostrel is not on the track after reopening")
local depth = ARDOUR.LuaAPI.get_processor_param(again, BIT_DEPTH, true)
local stereo = ARDOUR.LuaAPI.get_processor_param(again, STEREO, true)
check(depth == 3.0 and stereo == 0.0, "values after reopening: Bit Depth " .. tostring(depth) .. ", Stereo " .. tostring(stereo))
close_session()
print("ok: Ardour made a session with Ostrel, exported it, and reopened it with Bit Depth 3 and Stereo Mono")
