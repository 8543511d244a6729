#!/usr/bin/env bash
# The whole system at work: the built Velmora.vst3 in the headless host plays a singer's live
# vocal bus in real time, while the reference player streams the song's separated vocal and
# asks for a recommendation. The singer is 6 dB below the original vocal, 120 ms late.
set -euo pipefail
cd "$(dirname "$0")/.."

offset_db=-6
material=build/demo
source scripts/lib/builds.sh
host=$(host_tool_of build)
bundle=$(bundle_of build)

build/tools/demo/velmora_demo_material "$material" --seconds 30 --offset-db "$offset_db" --latency-ms 120

# Host and player share the song's start on the wall clock.
start_at=$(( $(date +%s%3N) + 2000 ))
"$host" stream "$bundle" --wav "$material/live-vocal-bus.wav" --realtime --start-at "$start_at" > "$material/host.log" 2>&1 &
host_pid=$!
trap 'kill $host_pid 2>/dev/null || true' EXIT

sleep 1 # the plug-in binds its link port while the host loads it
build/tools/player/velmora_player measure --wav "$material/separated-vocal.wav" --start-at "$start_at" \
    --duration 20 --curve quadratic --expect-offset-db "$offset_db"
