#!/usr/bin/env bash
# Fuzzes every file reader and the instrument link with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer:
#   fuzz/run.sh SECONDS [TARGET...]     each target for SECONDS (all by default)
# Targets: text_sequence legacy_sequence sequence_image cable_file
#          segment_library unified_data braidor_run instrument_link
# Runs as many targets at once as there are cores. The corpus grows in
# build-fuzz/corpus/TARGET (seeded from fuzz/corpus/TARGET); an input that
# fails lands in build-fuzz/crashes/TARGET/: copy it to tests/data/fuzz/TARGET/
# so that the test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: fuzz/run.sh SECONDS [TARGET...]}"
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(text_sequence legacy_sequence sequence_image cable_file
                                     segment_library unified_data braidor_run instrument_link)

source scripts/setup.sh
ordanix_install_packages cmake ninja-build clang libclang-rt-14-dev

flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags -fno-omit-frame-pointer" \
    -DORDANIX_FUZZ=ON -DORDANIX_BUILD_TESTS=OFF -DORDANIX_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"

# Failing inputs of earlier runs stay in build-fuzz/crashes until copied
# away; only those of this run are counted.
mkdir -p build-fuzz
stamp="build-fuzz/.run-started"
touch "$stamp"
# The readers take files: keep them in memory where the system allows.
[ -d /dev/shm ] && export TMPDIR=/dev/shm

run_target() {
    local target="$1" corpus="build-fuzz/corpus/$1" crashes="build-fuzz/crashes/$1"
    mkdir -p "$corpus" "$crashes"
    local status=0
    build-fuzz/fuzz/"fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "fuzz/corpus/$target" \
        > "build-fuzz/$target.log" 2>&1 || status=$?
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/$target.log" | grep -o '[0-9]*$' || true)
    echo "$target: exit $status, ${runs:-?} runs, $(find "$crashes" -type f -newer "$stamp" | wc -l) new failing inputs (log: build-fuzz/$target.log)"
}

running=0
for target in "${targets[@]}"; do
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$(nproc)" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait
