# shellcheck shell=bash
# The counting of failures that the exporter's shell tests share; sourced,
# with $dir set to the test's folder and each run's standard error in
# "$dir/err" and its status in $code.
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect_status NAME STATUS: false, and one failure counted, when the last
# run ended with another status.
expect_status() {
    [ "$code" -eq "$2" ] && return
    fail "$1: exit $code, expected $2; said: $(cat "$dir/err")"
    return 1
}
