#!/bin/sh
# A picture the system cannot give memory for ends in a clear error and
# leaves no file, single or numbered; a run that cannot have all the threads
# it asks for goes on with fewer. Nothing may end in an abort (134) or a
# crash (139). The address-space limit stands in for a machine without the
# memory such pictures need.
set -u
exporter=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
# limit in KiB | expected status (any: 0 or 1) | output | options
cases='786432|1|big.png|--size 16384x16384
786432|1|turn-%d.png|--size 16384x16384 --frames 2
600000|1|big.png|--size 11800x11800
600000|1|big.gif|--size 8800x8800 --frames 2
600000|1|big.gif|--size 10400x10400 --frames 2
600000|any|t-%d.png|--threads 12 --frames 24
600000|any|t-%d.png|--threads 256 --frames 64
600000|any|t.gif|--threads 256 --frames 64'
echo "$cases" | while IFS='|' read -r limit expected output options; do
    rm -rf "$dir/out" && mkdir "$dir/out"
    # shellcheck disable=SC2086
    (ulimit -v "$limit" && exec "$exporter" -q $options -o "$dir/out/$output") 2>"$dir/err"
    code=$?
    name="$options -o $output (ulimit -v $limit)"
    case $expected:$code in
    1:1)
        grep -q 'picture: out of memory' "$dir/err" || {
            echo "$name: said: $(cat "$dir/err")"
            status=1
        }
        [ -z "$(ls -A "$dir/out")" ] || {
            echo "$name: left behind: $(ls -A "$dir/out")"
            status=1
        }
        ;;
    any:0 | any:1) ;;
    *)
        echo "$name: exit $code, said: $(cat "$dir/err")"
        status=1
        ;;
    esac
    [ "$status" -eq 0 ] || exit 1
done
