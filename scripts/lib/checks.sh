# Sourced by the package checks: check DESCRIPTION COMMAND... runs COMMAND and reports it on one
# line; the first failure stops the run.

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
