# The program in tmux at 80x25 on a private server, for the scripts that source this: a scratch
# folder $dir, shells started in a folder, keys sent as a user types them, waits for the screen.
dir=$(mktemp -d)
sock=$dir/tmux.sock
tm() { tmux -S "$sock" "$@"; }
cleanup() {
  # A GNU screen session of a test outlives the tmux server it was started in: it detaches.
  if [ -d "$dir/screens" ]; then SCREENDIR=$dir/screens command screen -S chat -X quit >/dev/null 2>&1 || true; fi
  tm kill-server 2>/dev/null || true
  sleep 0.2
  rm -rf "$dir" 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen:" >&2
  tm capture-pane -p -t "$sess" >&2 || true
  exit 1
}
screen() { tm capture-pane -p -t "$sess"; }
# wait_until SECONDS MESSAGE COMMAND...: until COMMAND succeeds, else fail with MESSAGE
wait_until() {
  local deadline=$((SECONDS + $1)) message=$2
  shift 2
  until "$@"; do
    ((SECONDS < deadline)) || fail "$message"
    sleep 0.1
  done
}
screen_matches() { screen | grep -qE -- "$1"; }
# wait_for REGEX [SECONDS]: until a row of the screen matches
wait_for() { wait_until "${2:-10}" "no row matching '$1'" screen_matches "$1"; }
keys() { tm send-keys -t "$sess" "$@"; }
# resize COLUMNS ROWS: the window resized, and waited for until the pane's terminal has that size, so
# the program in it has had the signal of it.
pane_has_size() { [ "$(stty size <"$(tm display -p -t "$sess" '#{pane_tty}')")" = "$1" ]; }
resize() {
  tm resize-window -t "$sess" -x "$1" -y "$2"
  wait_until 10 "the pane did not become $1x$2" pane_has_size "$2 $1"
}

sess=
start_shell() {
  sess=s$((${sess#s} + 1))
  tm -f /dev/null new-session -d -x 80 -y 25 -s "$sess" \
    "env -i HOME=$dir TERM=xterm-256color LANG=C.UTF-8 PATH=/usr/bin:/bin PS1='$ ' bash --norc --noprofile"
  wait_for '^\$'
  keys "cd $1" Enter
}
# After the program ends: its status, and the terminal mode it left.
check_after() {
  wait_for "^STATUS=$1\$" 10
  grep -q -- ' icanon' "$dir/stty.txt" || fail "icanon not restored"
  grep -q -- ' echo ' "$dir/stty.txt" || fail "echo not restored"
  [ "$(tm display -p -t "$sess" '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"
}
run_line() { keys "$1; echo STATUS=\$?; stty -a > $dir/stty.txt" Enter; }
