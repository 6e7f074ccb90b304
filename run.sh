#!/usr/bin/env bash
# Builds the project (installing what is missing) and starts a program:
#   ./run.sh [FILE]               the sequence maker's window (ordanix2)
#   ./run.sh ordanix-cli generate ...   the command line (--help without arguments)
#   ./run.sh braidor [--batch FILE.txt ...]
#   ./run.sh vortan-sim [--family 1|2 ...]   a simulated instrument
#   ./run.sh linkprobe [--window]  the serial ports and USB serial converters
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
ordanix_build "${ORDANIX_PROGRAMS[@]}" man_pages

program="${1:-ordanix2}"
case "$program" in
    ordanix2|ordanix-cli|braidor|vortan-sim|linkprobe) if [ $# -gt 0 ]; then shift; fi ;;
    -*|*/*|*.*) program=ordanix2 ;; # a file or an option for the window
esac
case "$program" in
    ordanix2)
        exec build/apps/ordanix2/ordanix2 "$@" ;;
    ordanix-cli)
        [ $# -eq 0 ] && set -- --help
        exec build/apps/ordanix-cli/ordanix-cli "$@" ;;
    braidor)
        exec build/apps/braidor/braidor "$@" ;;
    vortan-sim)
        exec build/apps/vortan-sim/vortan-sim "$@" ;;
    linkprobe)
        # beside the window program, which starts it from there
        exec build/apps/ordanix2/linkprobe "$@" ;;
    *)
        echo "run.sh: unknown program '$program' (available: ordanix2, ordanix-cli, braidor, vortan-sim, linkprobe)" >&2
        exit 2 ;;
esac
