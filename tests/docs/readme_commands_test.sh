#!/bin/bash
# Runs the command blocks of the README one after the other, as a reader
# types them, in an empty folder, so that every command it shows works on
# what the commands before it made.
# Usage: readme_commands_test.sh README PROGRAM=PATH...
#
# How the README is read:
# - Every fenced block (``` at any indent) holds commands. The blocks run in
#   their order in one bash shell (set -eu), stopping at the first command
#   that fails.
# - A block right after the line "<!-- not run by the README test: WHY -->"
#   is skipped; the README marks so the first build and the release package.
# - ./run.sh PROGRAM runs the built PROGRAM, each under a time limit.
# - A line "NAME=EXAMPLE    # the path vortan-sim printed" stands for the
#   path the reader copies from the simulator: NAME gets the first path the
#   simulator printed.
# - What a block starts with "&" is stopped at the end.
set -u
readme=$1
shift
skip_marker='<!-- not run by the README test:'
port_comment='# the path vortan-sim printed'

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/work" "$folder/home" "$folder/runtime"
chmod 700 "$folder/runtime"

# ./run.sh of the folder: PROGRAM=PATH pairs as a case. The limits only stop
# a program that hangs: the longest, the README's design, takes some seconds,
# and the test stops the simulator itself.
{
    echo '#!/bin/bash'
    echo 'limit=300'
    echo 'case "${1:-}" in'
    for pair in "$@"; do
        echo "    ${pair%%=*}) program='${pair#*=}' ;;"
    done
    echo '    *) echo "run.sh: the README test runs no program \"${1:-}\"" >&2; exit 127 ;;'
    echo 'esac'
    echo '[ "$1" = vortan-sim ] && limit=900'
    echo 'shift'
    echo 'exec timeout -k 5 "$limit" "$program" "$@"'
} >"$folder/work/run.sh"
chmod +x "$folder/work/run.sh"

# The script of the blocks, each announced by its line in the README.
script=$folder/readme.sh
cat >"$script" <<'PREAMBLE'
set -eu
trap 'exit 143' TERM
trap 'status=$?; kill $(jobs -p) 2>/dev/null || true; wait; exit $status' EXIT
# The first path the simulator printed into this script's output, waited
# for at most half a minute.
simulator_path() {
    local tries
    for tries in $(seq 300); do
        grep -m1 -o '^/dev/[^ ]*$' "$OUTPUT" && return 0
        sleep 0.1
    done
    echo "the simulator printed no path" >&2
    return 1
}
PREAMBLE

blocks=0
skipped=0
in_block=false
skip=false
previous=""
number=0
while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    if ! $in_block && [[ $line =~ ^([[:space:]]*)\`\`\` ]]; then
        in_block=true
        indent=${#BASH_REMATCH[1]}
        skip=false
        if [[ $previous == "$skip_marker"* ]]; then
            skip=true
            skipped=$((skipped + 1))
        else
            blocks=$((blocks + 1))
            echo "echo '## README line $number'" >>"$script"
        fi
    elif $in_block && [[ $line =~ ^[[:space:]]*\`\`\` ]]; then
        in_block=false
    elif $in_block && ! $skip; then
        line=${line:indent}
        if [[ $line == *"$port_comment" ]]; then
            line="${line%%=*}=\$(simulator_path)"
        fi
        echo "$line" >>"$script"
    elif [[ $previous == "$skip_marker"* && -n $line ]]; then
        echo "README line $((number - 1)): the skip marker is not right above a block"
        exit 1
    fi
    [[ -n ${line//[[:space:]]/} ]] && previous=${line#"${line%%[![:space:]]*}"}
done <"$readme"
if $in_block; then
    echo "README: a block is not closed"
    exit 1
fi
if ((blocks == 0)); then
    echo "README: no command block to run"
    exit 1
fi

cd "$folder/work" || exit 1
export HOME=$folder/home ORDANIX_HOME=$folder/home/ordanix XDG_RUNTIME_DIR=$folder/runtime
export QT_QPA_PLATFORM=offscreen OUTPUT=$folder/output.txt
timeout -k 5 900 bash "$script" >"$OUTPUT" 2>&1
status=$?
if ((status != 0)); then
    echo "the README's commands stopped with exit status $status:"
    cat "$OUTPUT"
    exit 1
fi
echo "$blocks README blocks ran, $skipped skipped"
