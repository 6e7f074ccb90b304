#!/usr/bin/env bash
# Builds the project (installing what is missing) and starts a program:
#   ./run.sh                      ordanix-cli --help
#   ./run.sh ordanix-cli generate ...
#   ./run.sh braidor [--batch FILE.txt ...]
#   ./run.sh vortan-sim [--family 1|2 ...]   a simulated instrument
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
ordanix_build

program="${1:-ordanix-cli}"
[ $# -gt 0 ] && shift
case "$program" in
    ordanix-cli)
        [ $# -eq 0 ] && set -- --help
        exec build/apps/ordanix-cli/ordanix-cli "$@" ;;
    braidor)
        exec build/apps/braidor/braidor "$@" ;;
    vortan-sim)
        exec build/apps/vortan-sim/vortan-sim "$@" ;;
    *)
        echo "run.sh: unknown program '$program' (available: ordanix-cli, braidor, vortan-sim)" >&2
        exit 2 ;;
esac
