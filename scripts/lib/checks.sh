# Sourced by the checks that scripts run: check DESCRIPTION COMMAND... runs COMMAND and reports it
# on one line, the first failure stopping the run; skip REASON ends a check that cannot run here.

check() {
    local description=$1
    shift
    if "$@"; then
        echo "ok: $description"
    else
        echo "FAILED: $description" >&2
        exit 1
    fi
}

# Exit code 77, which ctest shows as skipped (the tests' SKIP_RETURN_CODE). In CI (CI=true) every
# check must run, so there a skip is a failure.
skip() {
    if [ "${CI:-}" = true ]; then
        echo "FAILED: $1 (CI runs every check; a skip there is a failure)" >&2
        exit 1
    fi
    echo "SKIPPED: $1"
    exit 77
}

# within SECONDS WHAT COMMAND...: runs COMMAND; past SECONDS it is stopped, and the check fails
# saying WHAT did not finish in time.
within() {
    local seconds=$1 what=$2 status=0
    shift 2
    timeout --kill-after=10 "$seconds" "$@" || status=$?
    [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || echo "FAILED: $what did not finish within $seconds s" >&2
    return "$status"
}

# ends_within SECONDS PID: waits for the background job PID, and returns its exit status; a job
# still running after SECONDS is killed and fails, naming the time.
ends_within() {
    local seconds=$1 pid=$2 waited=0
    while kill -0 "$pid" 2>/dev/null; do
        if [ "$waited" -ge "$seconds" ]; then
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            echo "error: process $pid did not end within $seconds s" >&2
            return 124
        fi
        sleep 1
        waited=$((waited + 1))
    done
    wait "$pid"
}
