#!/usr/bin/env bash
# The Debian package: built by cpack, unpacked, its programs run as installed and lintian content.
# usage: debian_package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
source "$(dirname "$0")/program_tmux_session.sh"

# Built beside the scratch folder's other files, so the build tree gains nothing.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$dir/package" >"$dir/cpack.txt" 2>&1 ||
  { cat "$dir/cpack.txt" >&2; fail "cpack -G DEB failed"; }
deb=$dir/package/velmora_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$dir/package")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section $(field Section)"
# The dependencies are read from the programs: the C and C++ libraries, with versions.
for library in libc6 'libstdc\+\+6'; do
  field Depends | grep -qE "(^|, )$library \(>= [0-9.]+\)" || fail "Depends lacks $library: $(field Depends)"
done
field Description | sed -n 2p | grep -q 'chat room' || fail "no long description: $(field Description)"
[ -n "$(field Maintainer)" ] || fail "no maintainer"

root=$dir/root
dpkg-deb -x "$deb" "$root"
for file in usr/games/velmora usr/games/velmora-check usr/share/velmora/VELMORA.DAT \
  usr/share/doc/velmora/copyright usr/share/doc/velmora/changelog.gz; do
  [ -s "$root/$file" ] || fail "package lacks $file"
done
for page in velmora velmora-check; do
  gzip -dc "$root/usr/share/man/man6/$page.6.gz" | grep -q '^\.TH ' || fail "man page $page.6.gz"
done

[ "$("$root/usr/games/velmora" --version)" = "velmora $version" ] || fail "velmora --version"
report=$("$root/usr/games/velmora-check" "$root/usr/share/velmora/VELMORA.DAT") ||
  fail "velmora-check on the packaged data: $report"
[ -z "$report" ] || fail "velmora-check reports: $report"

# A short chat from a folder with no data file: the program finds the packaged one.
mkdir -p "$dir/elsewhere"
start_shell "$dir/elsewhere"
run_line "$root/usr/games/velmora -nA -aB"
wait_for '^Ladataan kategoria '
wait_for '^\(101\)B          :'
keys hei Enter
wait_for '^\(101\)B          : hei$'
keys q Enter
check_after 0

lintian --fail-on error "$deb" >"$dir/lintian.txt" 2>&1 || { cat "$dir/lintian.txt" >&2; fail "lintian"; }
echo "passed"
