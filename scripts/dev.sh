#!/usr/bin/env bash
# Sets up a Debian 12 machine for Marvelo, builds it, and then runs the program or the tests.
#   scripts/dev.sh run    install what is missing, build, start Marvelo
#   scripts/dev.sh test   install what is missing, build with AddressSanitizer and
#                         UndefinedBehaviorSanitizer, run the whole test suite headless
# The test build lives apart from the normal one (docs/RELIABILITY.md), so "run" stays fast.
# "run" builds the program alone; "test" builds everything, and the program once more without
# sanitizers in build-test/package, which the packaging test turns into the Debian package.
set -euo pipefail

cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
TEST_BUILD_DIR=${TEST_BUILD_DIR:-build-test}

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-declarative-dev qt6-speech-dev qt6-multimedia-dev
    # Pictures dropped on the Game Maintenance window may be WebP (and TIFF and the like).
    qt6-image-formats-plugins
    qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
    fonts-dejavu-core fonts-urw-base35
    xvfb xauth xdotool x11-utils openbox imagemagick poppler-utils zlib1g-dev
    dpkg-dev fakeroot lintian man-db desktop-file-utils appstream
    # The desktop tests start these privately: a sound server to record speech from, and a
    # Wayland compositor with Qt's Wayland platform.
    pulseaudio pulseaudio-utils weston qt6-wayland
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

# configure <dir> [cmake options]: configures the directory once; builds are incremental.
# Options given override the defaults here.
configure() {
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
}

case "${1:-}" in
run)
    install_missing
    configure "$BUILD_DIR"
    cmake --build "$BUILD_DIR" -j2 --target marvelo
    exec "$BUILD_DIR/bin/marvelo"
    ;;
test)
    install_missing
    configure "$TEST_BUILD_DIR" -DMARVELO_SANITIZE=ON -DMARVELO_WERROR=ON
    cmake --build "$TEST_BUILD_DIR" -j2
    # Built here rather than inside the packaging test, so the compiler does not compete with
    # the other tests for the two cores; the test itself only checks that it is up to date.
    # Optimised as Debian builds, without debugging information, which the package strips anyway
    # and which costs a quarter of the compile time (the same settings as tests/packaging).
    configure "$TEST_BUILD_DIR/package" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
    cmake --build "$TEST_BUILD_DIR/package" -j2 --target marvelo
    cd "$TEST_BUILD_DIR"
    QT_QPA_PLATFORM=offscreen ctest -j2 --output-on-failure --timeout 300
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
