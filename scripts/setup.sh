# Sourced by run.sh and test.sh: installs the Debian packages the build needs
# (only the missing ones, so a second run does not touch the network), then
# configures and builds in build/.

# Keep this list complete: CI and a newcomer's machine start from nothing.
ORDANIX_PACKAGES=(
    g++
    cmake
    ninja-build
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    qt6-base-dev
    qt6-serialport-dev
    qt6-svg-dev
    libftdi1-dev
    libeigen3-dev
    pkg-config
    # the font the pictures of the windows in docs/images are drawn in
    fonts-dejavu-core
)

ordanix_missing_packages() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s\n' "$package"
        fi
    done
}

# Installs those of the named packages that are missing.
ordanix_install_packages() {
    local missing
    mapfile -t missing < <(ordanix_missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Builds the named targets, or everything (tests and benchmarks too) when
# none is named.
ordanix_build() {
    local top
    top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    ordanix_install_packages "${ORDANIX_PACKAGES[@]}"
    if [ ! -f "$top/build/build.ninja" ]; then
        cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    if [ $# -gt 0 ]; then
        cmake --build "$top/build" --target "$@"
    else
        cmake --build "$top/build"
    fi
}

# What run.sh starts: the programs alone, so that a first start does not
# wait for the tests and benchmarks (test.sh builds those).
ORDANIX_PROGRAMS=(ordanix2 ordanix-cli braidor vortan-sim linkprobe)
