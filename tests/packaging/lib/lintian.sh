# Sourced by the Debian package checks: lintian_finds_no_error DEB... runs lintian on the
# packages and shows its report; true only when lintian itself succeeded and found no error (it
# ends with 1 for errors found, and with other codes when it fails to run).
lintian_finds_no_error() {
    local report status=0
    report=$(lintian --allow-root "$@" 2>&1) || status=$?
    [ -z "$report" ] || echo "$report"
    [ "$status" -eq 0 ] && ! grep -q '^E:' <<< "$report"
}
