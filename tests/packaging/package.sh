#!/usr/bin/env bash
# Builds the Debian package the way it ships (from a release build, never a sanitized one) and
# checks it as a distribution would: lintian with no error or warning, the control fields, every
# installed file and its metadata, the program finding its pictures from the installed layout,
# and a clean install and purge in a throw-away root. The real system is never touched.
#
# usage: package.sh <source dir> <release build dir> <version> <web site>
# scripts/dev.sh test builds the release build dir first; run alone, the test builds it itself.
set -u
source_dir=$1
build_dir=$2
version=$3
website=${4%/}

missing=()
for tool in cmake cpack dpkg dpkg-deb dpkg-parsechangelog lintian desktop-file-validate appstreamcli man \
    gzip identify readelf; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    # dpkg gives installed files to root, which only root, or fakeroot's pretence, can do.
    as_root=(fakeroot)
    command -v fakeroot >/dev/null || missing+=(fakeroot)
fi
if [ ${#missing[@]} -ne 0 ]; then
    echo "SKIP: not installed: ${missing[*]} (scripts/dev.sh installs them)"
    exit 77
fi

work=$(mktemp -d)
program_pid=""
cleanup() {
    if [ -n "$program_pid" ]; then
        kill -KILL "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
# Stops at once: later checks need what failed.
die() { echo "FAIL: $*"; exit 1; }

# --- a release build of the program alone
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    # As scripts/dev.sh configures it: optimised, no debugging information (the package is stripped).
    cmake -S "$source_dir" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
        >"$work/configure.log" 2>&1 \
        || { cat "$work/configure.log"; die "configuring $build_dir"; }
fi
grep -q '^MARVELO_SANITIZE:BOOL=ON' "$build_dir/CMakeCache.txt" && die "$build_dir is a sanitizer build; the package must ship a release build"
cmake --build "$build_dir" -j2 --target marvelo >"$work/build.log" 2>&1 || { cat "$work/build.log"; die "building marvelo"; }

# --- the package
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; die "cpack"; }
deb="$work/out/marvelo_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work/out"; die "no $(basename "$deb")"; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# --- lintian: any error or warning fails; pedantic and informational tags are shown, not failed
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1
lintian_status=$?
grep -v 'running with root privileges' "$work/lintian.txt"
[ "$lintian_status" -eq 0 ] || fail "lintian ended with status $lintian_status"
grep -qE '^[EW]: ' "$work/lintian.txt" && fail "lintian reports errors or warnings"

# --- control fields
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = marvelo ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Section)" = games ] || fail "Section is $(field Section), not games"
depends=$(field Depends)
for needed in libqt6widgets6 libqt6texttospeech6 qt6-speech-speechd-plugin fonts-urw-base35 qt6-qpa-plugins; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[[ "$depends" == *libasan* || "$depends" == *libubsan* ]] && fail "the packaged program is linked with a sanitizer: $depends"
owners=$(dpkg-deb --contents "$deb" | awk '{print $2}' | sort -u)
[ "$owners" = root/root ] || fail "files not owned by root/root: $owners"

# --- install into a throw-away root; --path-include overrides any local dpkg setting that drops
# documentation, so the files checked are the package's own
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root=("${as_root[@]}" dpkg --root="$root" --log="$work/dpkg.log" --force-depends --path-include='*')
[ ${#as_root[@]} -eq 0 ] || dpkg_root+=(--force-not-root)
"${dpkg_root[@]}" --install "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; die "dpkg --install"; }

expected="usr/games/marvelo
usr/share/applications/org.example.Marvelo.desktop
usr/share/doc/marvelo/NOTICE
usr/share/doc/marvelo/changelog.gz
usr/share/doc/marvelo/copyright
usr/share/icons/hicolor/128x128/apps/org.example.Marvelo.png
usr/share/icons/hicolor/16x16/apps/org.example.Marvelo.png
usr/share/icons/hicolor/22x22/apps/org.example.Marvelo.png
usr/share/icons/hicolor/24x24/apps/org.example.Marvelo.png
usr/share/icons/hicolor/256x256/apps/org.example.Marvelo.png
usr/share/icons/hicolor/32x32/apps/org.example.Marvelo.png
usr/share/icons/hicolor/48x48/apps/org.example.Marvelo.png
usr/share/icons/hicolor/64x64/apps/org.example.Marvelo.png
usr/share/icons/hicolor/scalable/apps/org.example.Marvelo.svg
usr/share/man/man6/marvelo.6.gz
usr/share/marvelo/Default Adult.jpg
usr/share/marvelo/Default Child.jpg
usr/share/metainfo/org.example.Marvelo.metainfo.xml"
installed=$(cd "$root" && find usr -type f -o -type l | LC_ALL=C sort)
if [ "$installed" != "$(LC_ALL=C sort <<<"$expected")" ]; then
    fail "installed files differ from the expected list (< expected, > installed):"
    diff <(LC_ALL=C sort <<<"$expected") <(echo "$installed")
fi
[ -x "$root/usr/games/marvelo" ] || fail "usr/games/marvelo is not executable"
# Hardened and tidied as Debian's own programs are (lintian only notes some of these).
readelf -lW "$root/usr/games/marvelo" | grep -q GNU_RELRO || fail "the program has no read-only relocations"
readelf -dW "$root/usr/games/marvelo" | grep -q BIND_NOW || fail "the program is not bound at start"
readelf -SW "$root/usr/games/marvelo" | grep -qE ' \.(comment|symtab|debug_info) ' && fail "the program is not fully stripped"
for size in 16 22 24 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/org.example.Marvelo.png"
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "icon for ${size}x${size} is not that size"
done
for picture in "Default Adult.jpg" "Default Child.jpg"; do
    [ "$(identify -format '%wx%h' "$root/usr/share/marvelo/$picture" 2>/dev/null)" = 1600x600 ] \
        || fail "usr/share/marvelo/$picture is not a 1600x600 picture"
done

# --- desktop entry: valid, and its command and icon are the installed ones
desktop="$root/usr/share/applications/org.example.Marvelo.desktop"
desktop_report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$desktop_report" ] || fail "desktop-file-validate: $desktop_report"
exec_command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
case "$exec_command" in
/*) [ -x "$root$exec_command" ] || fail "Exec=$exec_command is not in the package" ;;
*) [ -x "$root/usr/games/$exec_command" ] || [ -x "$root/usr/bin/$exec_command" ] || fail "Exec=$exec_command is not in the package" ;;
esac
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "Icon=$icon_name is not installed"

# --- AppStream: valid offline; the release, screenshots and rating software centres show
metainfo="$root/usr/share/metainfo/org.example.Marvelo.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 || { cat "$work/appstream.txt"; fail "appstreamcli validate"; }
grep -qE '^[EW]: ' "$work/appstream.txt" && { cat "$work/appstream.txt"; fail "appstreamcli reports errors or warnings"; }
grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$metainfo" || fail "metainfo has no release $version"
grep -A2 "<release version=\"$version\"" "$metainfo" | grep -q '<description>' || fail "release $version has no notes"
grep -q '<developer_name>.\+</developer_name>' "$metainfo" || fail "metainfo names no developer"
grep -q '<content_rating type="oars-1.1">' "$metainfo" || fail "metainfo has no OARS rating"
grep -q '>intense<' "$metainfo" && fail "content rating claims intense content"
grep -q '<launchable type="desktop-id">org.example.Marvelo.desktop</launchable>' "$metainfo" || fail "launchable is not the desktop entry"
screenshots=$(grep -o '<image>[^<]*</image>' "$metainfo" | sed 's/<[^>]*>//g')
[ -n "$screenshots" ] || fail "metainfo has no screenshots"
while read -r address; do
    [[ "$address" == "$website/screenshots/"*.png ]] || fail "screenshot $address is not under $website/screenshots/"
    [ -f "$source_dir/docs/${address##*/}" ] || fail "screenshot $address has no picture docs/${address##*/} to publish"
done <<<"$screenshots"

# --- manual page: found where man looks, renders without a warning, tells what the user needs
page="$root/usr/share/man/man6/marvelo.6.gz"
gzip -t "$page" || fail "manual page is not a valid gzip file"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "man --warnings: $man_warnings"
# Without a terminal, man may still mark bold and underline with backspaces.
man_text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | sed 's/.\x08//g')
for phrase in "marvelo - " "XDG_CONFIG_HOME/Marvelo" "~/.config/Marvelo" "Game Sets" "marvelo.txt" \
    "SIGTERM, SIGHUP, SIGINT" "exits with status 0" "Starting afresh"; do
    [[ "$man_text" == *"$phrase"* ]] || fail "manual page does not mention \"$phrase\""
done

# --- copyright (machine-readable) and changelog
copyright="$root/usr/share/doc/marvelo/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "copyright is not in the machine-readable format"
# Every licence a Files paragraph names needs its text in a stand-alone paragraph, one that
# starts with its License line.
named=$(awk '/^Files:/{files=1} /^$/{files=0} files && /^License:/{sub(/^License: */, ""); gsub(/ and | or /, "\n"); print}' "$copyright" | sort -u)
texts=$(awk 'start && /^License:/{sub(/^License: */, ""); print} {start = ($0 == "")}' "$copyright" | sort -u)
[ -n "$named" ] || fail "copyright names no licence"
for licence in $named; do
    grep -qx -- "$licence" <<<"$texts" || fail "copyright has no stand-alone text for licence $licence"
done
grep -A1 -x 'License: OFL-1.1' "$copyright" | grep -q 'SIL OPEN FONT LICENSE' || fail "copyright lacks the OFL text"
grep -q 'Noto Color Emoji' "$copyright" || fail "copyright does not credit the emoji font"
gzip -dc "$root/usr/share/doc/marvelo/changelog.gz" >"$work/changelog" || fail "changelog.gz is not a valid gzip file"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)" = "$version" ] || fail "changelog's latest entry is not $version"
# The changelog and the software centres give the release the same day.
changelog_day=$(date -u -d "$(dpkg-parsechangelog -l "$work/changelog" -S Date)" +%F 2>/dev/null)
release_day=$(sed -n "s/.*<release version=\"$version\" date=\"\([0-9-]*\)\".*/\1/p" "$metainfo")
[ -n "$changelog_day" ] && [ "$changelog_day" = "$release_day" ] \
    || fail "changelog dates $version $changelog_day, the metainfo $release_day"

# --- the installed program finds its built-in pictures through ../share/marvelo from usr/games
home="$work/home"
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
    "$root/usr/games/marvelo" >"$work/program.log" 2>&1 &
program_pid=$!
sets="$home/.config/Marvelo/Game Sets"
for _ in $(seq 1 100); do
    [ -s "$sets/Default Child.jpg" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.2
done
for picture in "Default Adult.jpg" "Default Child.jpg"; do
    [ "$(identify -format '%wx%h' "$sets/$picture" 2>/dev/null)" = 1600x600 ] \
        || fail "the installed program did not write $picture from its built-in pictures"
done
kill -TERM "$program_pid" 2>/dev/null
wait "$program_pid" 2>/dev/null
program_pid=""

# --- purge leaves nothing behind
"${dpkg_root[@]}" --purge marvelo >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "dpkg --purge"; }
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/*')
[ -z "$left" ] || fail "left behind after purge: $left"

if [ $failed -ne 0 ]; then
    echo "--- program output"
    cat "$work/program.log"
    exit 1
fi
echo "packaging test passed"
