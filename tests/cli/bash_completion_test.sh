#!/bin/bash
# What bash offers at a TAB on an ordanix-cli command line, through the
# installed completion function and the built program.
# Usage: bash_completion_test.sh ORDANIX_CLI COMPLETION_FILE
set -u
cli=$1
source "$2"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/line1.sqx" "$folder/line2.txt"
failures=0

# offered LINE: the words offered when TAB is pressed at the end of LINE,
# split into words as bash does ("=" a word of its own, a trailing space
# starting an empty one).
offered() {
    local line="$cli ${1//=/ = }"
    read -r -a COMP_WORDS <<<"$line"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _ordanix_cli
    ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

expect() {
    local line=$1 want=$2 got
    got=$(offered "$line")
    if [[ $got != "$want" ]]; then
        echo "after '$line': offered '$got', expected '$want'"
        failures=$((failures + 1))
    fi
}

cd "$folder" || exit 1
expect "gen" "generate "
expect "re" "reciprocal "
expect "--v" "--version "
expect "design --ele" "--electrodes "
expect "generate --lev" "--levels "
expect "generate --re" "--reciprocal "
expect "modem --" "--dial --entry --help --port --stall --yes "
# A value is a file; after a switch, the next word may be a file as well.
expect "generate --out " "line1.sqx line2.txt "
expect "generate --roll-along=" "line1.sqx line2.txt "
expect "plot --from line1" "line1.sqx "
expect "generate --ip line" "line1.sqx line2.txt "
# An option of a few fixed words offers those, not files.
expect "generate --array " "dd pd pp wenner ws "
expect "generate --array=w" "wenner ws "
expect "generate --time " "1000 2000 250 500 "
expect "generate --reciprocal " "add only "
expect "generate --separator t" "tab "
expect "export --format s" "seq spreadsheet "
expect "export --separator=" "comma space tab "
expect "plot --view " "1 2 3 4 5 plan "
expect "upload --family " "1 2 "
expect "generate --array x" ""
expect "nosuchcommand --" ""
exit $((failures > 0))
