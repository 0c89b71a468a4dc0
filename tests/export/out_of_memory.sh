#!/bin/sh
# A picture the system cannot give memory for ends in a clear error and
# leaves no file, single or numbered. The address-space limit stands in for
# a machine without the gigabyte a 16384x16384 picture needs.
set -u
exporter=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
limit_kib=786432
status=0
# One picture, then a run of numbered files.
for output in big.png 'turn-%d.png'; do
    set -- --size 16384x16384 -o "$dir/$output"
    [ "$output" = big.png ] || set -- "$@" --frames 2
    (ulimit -v "$limit_kib" && exec "$exporter" "$@") 2>"$dir/err"
    code=$?
    if [ "$code" -ne 1 ] || ! grep -q 'cannot make a 16384x16384 picture: out of memory' "$dir/err"; then
        echo "$output: exit $code, said: $(cat "$dir/err")"
        status=1
    fi
    if [ -n "$(ls "$dir" | grep -v '^err$')" ]; then
        echo "$output: left behind: $(ls "$dir")"
        status=1
    fi
done
exit $status
