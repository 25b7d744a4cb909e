#!/usr/bin/env bash
# The terminal console in a real terminal: the probe program in tmux at 80x25, on a private tmux
# server, ended normally, by Ctrl-C, by signals, and stopped and continued. After each end the
# terminal must be back in its own mode with the cursor visible.
# usage: terminal_tmux_test.sh TERMINAL_PROBE
set -euo pipefail
probe=$1
dir=$(mktemp -d)
sock=$dir/tmux.sock
tm() { tmux -S "$sock" "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

session=none
fail() {
  echo "FAIL ($session): $*" >&2
  echo "--- screen:" >&2
  tm capture-pane -p -e -t "$session" 2>/dev/null | cat -v >&2 || true
  exit 1
}
screen() { tm capture-pane -p -t "$session"; }
# wait_for REGEX [SECONDS]: until a row of the screen matches
wait_for() {
  local deadline=$((SECONDS + ${2:-15}))
  until screen | grep -qE -- "$1"; do
    tm has-session -t "$session" 2>/dev/null || fail "the pane has gone"
    ((SECONDS < deadline)) || fail "no row matching '$1'"
    sleep 0.1
  done
}
keys() { tm send-keys -t "$session" "$@"; }
pane_tty() { tm display -p -t "$session" '#{pane_tty}'; }
# resize COLUMNS ROWS: the window resized, and waited for until the pane's terminal has that size, so
# the probe has had the signal of it before anything is typed.
resize() {
  tm resize-window -t "$session" -x "$1" -y "$2"
  local deadline=$((SECONDS + 15))
  until [ "$(stty size <"$(pane_tty)")" = "$2 $1" ]; do
    ((SECONDS < deadline)) || fail "the pane did not become $1x$2"
    sleep 0.1
  done
}
# The terminal's mode now, read from outside while nothing in the pane reads the terminal.
mode() { stty -a <"$(pane_tty)"; }
cursor_visible() { [ "$(tm display -p -t "$session" '#{cursor_flag}')" = 1 ]; }
expect_cooked() {
  local stty
  stty=$(mode)
  grep -qE -- '(^| )icanon( |$)' <<<"$stty" || fail "icanon not restored: $stty"
  grep -qE -- '(^| )echo( |$)' <<<"$stty" || fail "echo not restored: $stty"
  cursor_visible || fail "cursor left hidden"
}

# start NAME [SCRIPT [FIRST_ROW]]: a pane whose shell runs SCRIPT (by default: the probe once, then its
# status), started once a row matches FIRST_ROW (by default the probe's "keys:").
# The shell has job control, as a user's shell has: the probe runs in its own process group, which
# alone gets the keyboard's signals. Unlike an interactive shell it never sets the terminal's mode
# itself, so what the test sees afterwards is what the probe left.
start() {
  session=$1
  local script=${2:-'"$probe" "$pidfile" 2>"$errfile"; echo STATUS=$?'}
  tm -f /dev/null new-session -d -x 80 -y 25 -s "$session" \
    env -i HOME="$dir" TERM=xterm-256color LANG=C.UTF-8 PATH=/usr/bin:/bin ${extra_env:-} \
    probe="$probe" pidfile="$dir/$session.pid" errfile="$dir/$session.err" go="$dir/$session.go" \
    sh -c "set -m; trap 'echo interrupted' INT; printf 'earlier shell output\n'; $script; exec sleep 600"
  wait_for "${3:-^keys:}"
}
probe_pid() { cat "$dir/$session.pid"; }
expect_status() {
  wait_for "^STATUS=$1\$"
  expect_cooked
}

# 1. Keys, cells and colours, then a normal end.
start normal
keys Up
keys Down
keys BSpace
keys -l 'ä'
wait_for '^keys: 0 72 0 80 8 132$'
# Escape alone: nothing follows it within 50 ms, so it is the Escape key.
keys Escape
wait_for '^keys: 0 72 0 80 8 132 27$'
rows=$(screen)
# The 80 characters written from column 1 of the bottom row scrolled it up once.
[ "$(sed -n 24p <<<"$rows")" = "$(printf '0123456789%.0s' 1 2 3 4 5 6 7 | sed 's/$/012345678!/')" ] ||
  fail "row 24 is not the full row of 80"
[ "$(sed -n 1p <<<"$rows")" = "green red yellow on blue plain ä☺←" ] || fail "row 1: $(sed -n 1p <<<"$rows")"
# The earlier shell output went up into the scrollback, not over the screen.
tm capture-pane -p -S -5 -E -1 -t "$session" | grep -q '^earlier shell output$' || fail "shell output not in the scrollback"
coloured=$(tm capture-pane -p -e -t "$session" | sed -n 1p)
for want in $'\e[92m\e[40mgreen' $'\e[91mred' $'\e[44m' $'\e[93myellow on blue' $'\e[49m plain'; do
  [[ $coloured == *"$want"* ]] || fail "row 1 lacks $(cat -v <<<"$want"): $(cat -v <<<"$coloured")"
done
[ "$(tm display -p -t "$session" '#{cursor_flag}')" = 0 ] || fail "the probe hid the cursor, tmux shows it"
# A smaller terminal: the rows follow it, keeping the newest at the bottom; tmux re-wraps the rows it
# keeps (the full row of 80 in two), and the program draws none of them again over it.
resize 70 15
wait_for '^keys: 0 72 0 80 8 132 27$'
# The probe's frame for the new size: the keys row at the bottom.
deadline=$((SECONDS + 15))
until [ "$(screen | sed -n 15p)" = "keys: 0 72 0 80 8 132 27" ]; do
  ((SECONDS < deadline)) || break
  sleep 0.1
done
rows=$(screen)
[ "$(wc -l <<<"$rows")" = 15 ] || fail "tmux did not resize"
[ "$(sed -n 15p <<<"$rows")" = "keys: 0 72 0 80 8 132 27" ] || fail "row 15 after the resize: $(sed -n 15p <<<"$rows")"
[ "$(sed -n 14p <<<"$rows")" = "012345678!" ] || fail "row 14 after the resize: $(sed -n 14p <<<"$rows")"
[ "$(sed -n 13p <<<"$rows")" = "$(printf '0123456789%.0s' 1 2 3 4 5 6 7)" ] || fail "row 13 after the resize"
keys q
expect_status 0
wait_for '^keys: 0 72 0 80 8 132 27 bye$'

# NO_COLOR: the same text without any colour.
extra_env=NO_COLOR=1 start nocolour
coloured=$(tm capture-pane -p -e -t "$session" | sed -n 1p)
[ "$coloured" = "green red yellow on blue plain ä☺←" ] || fail "colour with NO_COLOR: $(cat -v <<<"$coloured")"
keys q
expect_status 0

# 2. Ctrl-C ends the program at once, while it waits for a key.
start interrupt
keys C-c
expect_status 130

# 3. Signals from outside: SIGTERM and SIGHUP end it; SIGSEGV is fatal (the status is whatever the
# default action or a sanitizer makes of it, but never 0).
for sig in TERM HUP; do
  start "sig$sig"
  kill -s "$sig" "$(probe_pid)"
  expect_status $((128 + $(kill -l "$sig")))
done
start fatal
kill -s SEGV "$(probe_pid)"
wait_for '^STATUS=[1-9][0-9]*$'
expect_cooked

# 4. Stopped: the terminal is the user's while the probe is stopped; continued in the foreground
# (the shell's fg), it is raw again and the whole screen is drawn again.
start stop '"$probe" "$pidfile" 2>"$errfile"; echo STOPPED=$?; until [ -e "$go" ]; do sleep 0.1; done
  fg >/dev/null; echo STATUS=$?'
keys Up
wait_for '^keys: 0 72$'
kill -s TSTP "$(probe_pid)"
wait_for '^STOPPED=148$'
expect_cooked
# Someone else draws meanwhile.
printf '\033[H\033[2J' >"$(pane_tty)"
deadline=$((SECONDS + 15))
while screen | grep -q '^keys:'; do
  ((SECONDS < deadline)) || fail "the screen was not cleared from outside"
  sleep 0.1
done
touch "$dir/stop.go"
wait_for '^keys: 0 72$'
mode | grep -qE -- '(^| )-icanon( |$)' || fail "not raw again after continuing"
keys Down
wait_for '^keys: 0 72 0 80$'
keys q
expect_status 0
# 5. The terminal goes away while the probe ignores SIGHUP: it must notice and end, not spin.
start hangup 'trap "" HUP; "$probe" "$pidfile" 2>"$errfile"'
pid=$(probe_pid)
tm kill-session -t hangup
deadline=$((SECONDS + 15))
while kill -0 "$pid" 2>/dev/null; do
  ((SECONDS < deadline)) || { kill "$pid"; fail "still running after its terminal went away"; }
  sleep 0.1
done
grep -q 'the terminal has gone away' "$dir/hangup.err" || fail "no word of the terminal's end: $(cat "$dir/hangup.err")"

# 6. Repaints leave no copies in the scrollback: the probe writes numbered lines while the window is
# resized in steps, 80 -> 50 -> 120 -> 80 columns and back and forth in height, and is stopped with
# Ctrl-Z and continued with fg. Afterwards the history and the screen hold each line once, in order.
# Each line after the fifth is asked for with a space once a resize has been taken: a terminal may
# read a frame drawn just before a resize as one drawn after it, which no program can see coming.
lines=30
start scroll '"$probe" "$pidfile" lines '$lines' 2>"$errfile"; echo STOPPED=$?
  until [ -e "$go" ]; do sleep 0.1; done; fg >/dev/null; echo STATUS=$?' '^rivi 5$'
next_line=6
ask_line() {
  keys Space
  wait_for "^rivi $next_line\$"
  next_line=$((next_line + 1))
}
for size in 75x25 70x24 60x22 50x20 60x22 80x25 100x27 120x30 100x28 90x26 80x25; do
  resize "${size%x*}" "${size#*x}"
  ask_line
done
keys C-z
wait_for '^STOPPED=148$'
touch "$dir/scroll.go"
# Continued once it is raw again; a moment more for the frame it draws then to reach tmux.
deadline=$((SECONDS + 15))
until mode | grep -qE -- '(^| )-icanon( |$)'; do
  ((SECONDS < deadline)) || fail "not raw again after fg"
  sleep 0.1
done
sleep 0.2
resize 50 20
ask_line
resize 80 25
while ((next_line <= lines)); do ask_line; done
wait_for '^valmis$' 30
keys q
expect_status 0
history=$(tm capture-pane -p -S - -t "$session" | grep -E '^rivi [0-9]+$' || true)
expected=$(seq 1 "$lines" | sed 's/^/rivi /')
if [ "$history" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$history") | head -n 20 >&2
  fail "the scrollback does not hold each line once, in order"
fi
# 7. No stripes without background colour erase: in GNU screen, which erases in the default
# background, a screen cleared in blue is blue in every cell.
type -P screen >/dev/null || fail "GNU screen is not installed: the package screen is needed"
mkdir -m 700 "$dir/screens"
extra_env="SCREENDIR=$dir/screens" start stripes \
  'screen -c /dev/null env TERM=screen "$probe" "$pidfile" blue; echo STATUS=$?' '^sininen'
cells=$(tm capture-pane -p -e -N -t stripes)
plain=$(sed 's/\x1b\[[0-9;]*m//g' <<<"$cells")
[ "$(grep -c . <<<"$plain")" = 25 ] || fail "not 25 rows of cells: $(cat -v <<<"$cells")"
if grep -qv '^.\{80\}$' <<<"$plain"; then fail "a row is not 80 cells: $(cat -v <<<"$cells")"; fi
colours=$(grep -o $'\e\[[0-9;]*m' <<<"$cells" | sort -u | tr -d '\n')
[[ $colours == *44m* && $colours != *49m* && $colours != *\[m* && $colours != *\[0m* ]] ||
  fail "blank cells in the default background: $(cat -v <<<"$colours")"
keys q
wait_for '^STATUS=0$'
echo "all terminal cases passed"
