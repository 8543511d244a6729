#!/usr/bin/env bash
# Runs a command on a network of its own when root may make one: a new network namespace whose
# only interface is its own loopback, shared with nothing but the command and what it starts, so
# that no other Velmora on the machine answers its discovery or holds a port of the link. Its
# test programs see VELMORA_OWN_NETWORK=1 and stay on it (tests/support/OwnNetwork.h). Without
# root the command runs on the machine's network, and ctest's lock udp_ports keeps the tests that
# use the link's ports apart.
set -euo pipefail
if [ "$(id -u)" -eq 0 ] && [ "${VELMORA_OWN_NETWORK:-}" != 1 ] && unshare --net true 2>/dev/null; then
    exec unshare --net -- bash -c 'ip link set lo up && VELMORA_OWN_NETWORK=1 exec "$@"' in-own-network "$@"
fi
exec "$@"
