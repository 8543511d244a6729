# Sourced by the Windows installer's checks: the uninstall key in the Wine prefix, read with
# `wine reg`. A key or value that does not exist is an answer; wine reg failing is not, and stops
# the check instead of passing for "no such key".

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.tarselaudio.velmora'
earlier_uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'

# reg_query KEY [ARGUMENT...]: wine reg's answer; status 1 when the key or value does not exist,
# 2 when wine reg itself failed.
reg_query() {
    local output status=0
    output=$(timeout --kill-after=10 60 wine reg query "$@" 2>&1) || status=$?
    output=$(tr -d '\r' <<< "$output")
    if [ "$status" -eq 0 ]; then
        echo "$output"
    elif grep -q '^reg: Unable to find the specified registry \(key\|value\)$' <<< "$output"; then
        return 1
    else
        echo "error: wine reg query $* failed ($status): $output" >&2
        return 2
    fi
}

# registry_value NAME [KEY]: a value of the uninstall key.
registry_value() {
    local answer
    answer=$(reg_query "${2:-$uninstall_key}" /v "$1") || return $?
    sed -n "s/^ *$1 *REG_[A-Z]* *//p" <<< "$answer"
}

is_value() {
    local value
    value=$(registry_value "$1") && [ "$value" = "$2" ]
}

# has_no_key [KEY]
has_no_key() {
    local status=0
    reg_query "${1:-$uninstall_key}" >/dev/null || status=$?
    [ "$status" -eq 1 ]
}
