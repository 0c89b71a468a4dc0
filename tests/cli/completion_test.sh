#!/usr/bin/env bash
# The exporter's bash completion: options after a dash, files after -o or
# --, nothing for a number.
#
# Usage: completion_test.sh <completion script>
set -u
source "$1"
failures=0
# complete WORD... : completes the last word; sets reply.
complete_words() {
    COMP_WORDS=(kaleidozyklus-export "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _kaleidozyklus_export
    reply=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' ')
}
expect() {
    [ "$reply" = "$1" ] || { echo "FAIL: ${COMP_WORDS[*]}: got '$reply', wanted '$1'" >&2; failures=$((failures + 1)); }
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && touch ring.png ring.txt ring.pdf ring.jpg ring.gif

complete_words --ou;            expect "--output"
complete_words --qu;            expect "--quiet"
complete_words -q;              expect "-q"
complete_words --count "";      expect ""
complete_words --hin;           expect "--hinge-mm"
complete_words --paper "";      expect ""
complete_words --ri;            expect "--rigid --ring"
complete_words --ring "";       expect "classic moebius rigid"
complete_words --ring m;        expect "moebius"
complete_words -o ri;           expect "ring.gif ring.jpg ring.pdf ring.png ring.txt"
complete_words -- ri;           expect "ring.gif ring.jpg ring.pdf ring.png ring.txt"
complete_words --picture ri;    expect "ring.gif ring.jpg ring.pdf ring.png ring.txt"
# With bash-completion's file helper, only the formats the exporter writes,
# and the pictures it reads.
_filedir() { COMPREPLY=($(compgen -f -X "!*.$1" -- "$cur")); }
shopt -s extglob
complete_words -o ri;           expect "ring.gif ring.pdf ring.png"
complete_words --picture ri;    expect "ring.jpg ring.png"
[ "$failures" = 0 ]
