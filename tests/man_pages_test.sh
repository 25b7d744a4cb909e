#!/usr/bin/env bash
# The installed man pages: the page as written with only its version filled in (so each @NAME@ in
# it stays), and clean under mandoc's lint.
# usage: man_pages_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source_dir=$2
version=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$dir" >/dev/null
for source in "$source_dir"/docs/*.6; do
  name=$(basename "$source")
  page=$dir/share/man/man6/$name
  [ -f "$page" ] || fail "$name not installed"
  head -n 1 "$page" | grep -qF "\"velmora $version\"" || fail "$name: no version in $(head -n 1 "$page")"
  grep -q '%VERSION%' "$page" && fail "$name: %VERSION% left in"
  # Each @...@ of the page as written is in the installed page, on the same line.
  diff <(grep -n '@' "$source") <(grep -n '@' "$page") >&2 || fail "$name: its @...@ changed"
  lint=$(mandoc -Tlint -Wwarning "$page" 2>&1) || fail "$name: mandoc -Tlint: $lint"
done
grep -qF 'macro \(dq@NAME@\(dq names no category' "$dir/share/man/man6/velmora-check.6" ||
  fail "velmora-check.6 lost @NAME@"
echo "passed"
