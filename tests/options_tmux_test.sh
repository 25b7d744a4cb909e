#!/usr/bin/env bash
# The long options in the real program: the answers given before the terminal is touched, then a
# room at --speed=4 --seed=7 --log=F --quiet in tmux, and the same seed shown again.
# usage: options_tmux_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
velmora=$build/velmora
source "$(dirname "$0")/program_tmux_session.sh"

# expect_end STATUS STDOUT STDERR -- ARGS...: run without a terminal, as the early answers need none.
expect_end() {
  local status=$1 out=$2 err=$3 got=0
  shift 4
  setsid "$velmora" "$@" </dev/null >"$dir/out" 2>"$dir/err" || got=$?
  [ "$got" = "$status" ] || fail "$*: status $got, not $status"
  [ "$(cat "$dir/out")" = "$out" ] || fail "$*: standard output '$(cat "$dir/out")'"
  [ "$(cat "$dir/err")" = "$err" ] || fail "$*: standard error '$(cat "$dir/err")'"
}

# 1. Answered before the terminal is touched.
expect_end 0 "velmora $version" "" -- --version
expect_end 2 "" "velmora: --speed takes a decimal number from 0.1 to 10, as in --speed=2" -- --speed=fast
expect_end 2 "" "velmora: --seed takes a whole number from 0 to 18446744073709551615, as in --seed=42" -- --seed=-x
expect_end 2 "" "velmora: --log takes a file name, as in --log=chat.txt" -- -nA --log=
expect_end 1 "" "velmora: $dir/no/such.log: No such file or directory" -- --log="$dir/no/such.log"
status=0
"$velmora" -h >/dev/full 2>"$dir/err" || status=$?
[ "$status" = 1 ] || fail "-h >/dev/full: status $status"
[ "$(cat "$dir/err")" = "velmora: write error: No space left on device" ] || fail "-h >/dev/full: $(cat "$dir/err")"

# 2. A fast, quiet, seeded and logged room: bells typed into the line and whispers make no sound.
start_shell "$dir"
tm pipe-pane -t "$sess" -o "cat >> $dir/sent"
run_line "$velmora --speed=4 --seed=7 --log=$dir/F --quiet -nA -aB -f$build/VELMORA.DAT"
wait_for '^\(101\)B          :'
keys C-g C-g
log_rows() { tail -n +2 "$dir/F" | grep -cE '^\( ?[0-9]+\) ' || true; }
before=$(log_rows)
sleep 4
after=$(log_rows)
# Speed 1 gives about 3 lines in 4 s.
((after - before >= 8)) || fail "$((after - before)) lines in 4 s at speed 4"
keys BSpace BSpace quit Enter
check_after 0
head -n 1 "$dir/F" | grep -qE "^velmora $version, [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [+-][0-9]{4}, --seed=7\$" ||
  fail "log's first line: $(head -n 1 "$dir/F")"
[ "$(tr -cd '\007' <"$dir/sent" | wc -c)" = 0 ] || fail "a bell reached the terminal"
# The log's newest rows are the rows above the input line on the screen, in order.
tail -n 8 "$dir/F" >"$dir/want"
screen >"$dir/got"
diff <(grep -Fxf "$dir/want" "$dir/got" | tail -n 8) "$dir/want" >/dev/null || fail "log rows are not the screen's"

# 3. The same seed again gives the same room and lines.
start_shell "$dir"
run_line "$velmora --speed=4 --seed=7 --log=$dir/G -nA -aB -f$build/VELMORA.DAT"
wait_for '^\(101\)B          :'
logged_lines() { grep -cE '^\( ?[0-9]+\) ' "$dir/G" || true; }
five_logged() { (($(logged_lines) >= 5)); }
wait_until 10 "fewer than 5 transcript lines logged" five_logged
keys quit Enter
check_after 0
rows=$(($(wc -l <"$dir/G") - 1))
lines=$(logged_lines)
((lines >= 5)) || fail "only $lines transcript lines logged"
cmp -s <(tail -n +2 "$dir/F" | head -n "$rows") <(tail -n +2 "$dir/G") || fail "the same seed gave another room"
echo "passed"
