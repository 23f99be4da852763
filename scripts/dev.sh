#!/usr/bin/env bash
# Sets up a Debian 12 machine for Marvelo, builds it, and then runs the program or the tests.
#   scripts/dev.sh run    install what is missing, build, start Marvelo
#   scripts/dev.sh test   install what is missing, build with AddressSanitizer and
#                         UndefinedBehaviorSanitizer, run the whole test suite headless
# The test build lives apart from the normal one (docs/RELIABILITY.md), so "run" stays fast.
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
TEST_BUILD_DIR=${TEST_BUILD_DIR:-build-test}

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-declarative-dev qt6-speech-dev
    qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
    fonts-dejavu-core fonts-urw-base35
    xvfb xauth xdotool x11-utils openbox imagemagick poppler-utils zlib1g-dev
)

install_missing() {
    local missing=()
    for package in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build <dir> [cmake options]: configures the directory once, then builds incrementally.
build() {
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    cmake --build "$dir" -j2
}

case "${1:-}" in
run)
    install_missing
    build "$BUILD_DIR"
    exec "$BUILD_DIR/bin/marvelo"
    ;;
test)
    install_missing
    build "$TEST_BUILD_DIR" -DMARVELO_SANITIZE=ON -DMARVELO_WERROR=ON
    cd "$TEST_BUILD_DIR"
    QT_QPA_PLATFORM=offscreen ctest -j2 --output-on-failure --timeout 300
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
