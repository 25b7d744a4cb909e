#!/usr/bin/env bash
# What the terminal keeps of the chat: the bell, a stop and a resume, resizes. The real program in
# tmux at 80x25 on a private server.
# usage: transcript_tmux_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
velmora=$build/velmora
source "$(dirname "$0")/program_tmux_session.sh"
chat="$velmora -nA -aB -f$build/VELMORA.DAT"
input_row='^\(101\)B          :'
# A key typed after a resize, echoed and erased: the chat has taken the window's size by then, as each
# frame it draws follows the terminal's size first.
took_the_size() {
  keys x
  wait_for "$input_row x\$"
  keys BSpace
  wait_for "$input_row\$"
}

# 1. A typed Ctrl-G rings once, as it is typed; the redraws of the line that holds it stay silent.
start_shell "$dir"
run_line "$chat --seed=1"
wait_for "$input_row"
tm pipe-pane -t "$sess" -o "cat > $dir/bytes.out"
keys C-g
rang() { tr -cd '\a' <"$dir/bytes.out" | grep -q .; }
wait_until 10 "no bell for a Ctrl-G" rang
sleep 1  # the line's redraws meanwhile
tm pipe-pane -t "$sess"
bells=$(tr -cd '\a' <"$dir/bytes.out" | wc -c)
[ "$bells" = 1 ] || fail "$bells bells for one Ctrl-G"
keys BSpace q Enter
check_after 0

# 2. Ctrl-Z leaves the transcript where it stands, the shell's prompt under the input row; fg goes on
# from there; kill %1 while stopped keeps the last screenful. No room line reaches the history twice.
room_lines() { grep -E '^\( ?[0-9]+\) ' | grep -v '^(101)' || true; }
start_shell "$dir"
keys "$chat --seed=2" Enter
wait_for "$input_row"
wait_for '^\( ?[0-9]+\) ' 8
shown=$(screen | room_lines)
keys C-z
wait_for 'Stopped'
stopped=$(screen)
while IFS= read -r row; do
  grep -qxF -- "$row" <<<"$stopped" || fail "erased by the stop: $row"
done <<<"$shown"
grep -E -A1 "$input_row" <<<"$stopped" | tail -n 1 | grep -q '^$' || fail "no clean row under the input row"
keys fg Enter
wait_for '^(\$ )?fg$'
lines_before=$(screen | room_lines | wc -l)
went_on() { (($(screen | room_lines | wc -l) > lines_before)) && screen | tail -n 1 | grep -qE "$input_row"; }
wait_until 10 "the chat did not go on after fg" went_on
keys C-z
stopped_twice() { (($(tm capture-pane -p -S - -t "$sess" | grep -c 'Stopped') >= 2)); }
wait_until 5 "not stopped again" stopped_twice
last=$(screen | room_lines)
keys 'kill %1' Enter
# The shell tells of the job's end at its next prompt, once the job has gone (slower in a sanitizer
# build): each look that does not find it asks for another prompt. Looked for in the history too, where
# the prompts asked for meanwhile may have pushed it.
end_told() {
  tm capture-pane -p -S - -t "$sess" | grep -q 'Terminated' && return
  keys Enter
  sleep 0.2
  return 1
}
wait_until 10 "no row matching 'Terminated'" end_told
history=$(tm capture-pane -p -S - -t "$sess")
while IFS= read -r row; do
  grep -qxF -- "$row" <<<"$history" || fail "lost after kill %1: $row"
done <<<"$last"
twice=$(room_lines <<<"$history" | sort | uniq -d)
[ -z "$twice" ] || fail "in the history twice: $twice"

# 3. The room says the window is too narrow each time it becomes so, once per narrowing, in rows
# that fit it and start with no space.
start_shell "$dir"
resize 50 20
run_line "$chat"
wait_for "$input_row"
notices() { tm capture-pane -p -S - -t "$sess" | grep -c '^Ikkuna on liian$' || true; }
said=0
previous=50
for width in 20 30 20 50 20; do  # narrower than 40 twice
  resize "$width" 20
  took_the_size
  # A narrowing is told in the pass after the one that took it.
  if ((width < 40 && previous >= 40)); then
    said=$((said + 1))
    wait_until 10 "no notice for the narrowing to $width" test "$(notices)" -ge "$said"
  fi
  previous=$width
done
[ "$(notices)" = 2 ] || fail "$(notices) notices for two narrowings"
tm capture-pane -p -S - -t "$sess" | grep -q '^kapea: rivit$' || fail "the notice's rows do not start at their words"
keys q Enter
check_after 0

# 4. Resizes: a terminal that reflows re-wraps the rows it keeps, pushing some into its history and
# taking others back; the chat draws none of them again. After 80 -> 70 -> 50 -> 90 -> 120 -> 80, a
# stop and fg and a change of height, history and screen hold each loading line and room line once,
# in tmux and in GNU screen inside it.
kept_rows() { grep -aE '^Ladataan |^\( ?[0-9]+\) ' | grep -av '^(101)' || true; }
expect_each_once() {
  local twice
  twice=$(kept_rows <"$1" | sort | uniq -d)
  [ -z "$twice" ] || fail "$2 holds rows twice: $twice"
  [ "$(kept_rows <"$1" | grep -c '^Ladataan')" -gt 20 ] || fail "$2 lost the loading lines"
}
drag() {
  for width in 70 50 90 120 80; do
    resize "$width" 25
    took_the_size
  done
}
start_shell "$dir"
keys "$chat --seed=3" Enter  # alone on its line: a stop would run the rest of a list at once
wait_for "$input_row"
wait_for '^\( ?[0-9]+\) ' 8
drag
keys C-z
wait_for 'Stopped'
keys fg Enter
wait_for "$input_row\$"
resize 60 18
took_the_size
resize 80 25
took_the_size
keys q Enter
wait_for '^\$ ?$'
run_line true
check_after 0
tm capture-pane -p -S - -t "$sess" >"$dir/tmux.txt"
expect_each_once "$dir/tmux.txt" "tmux"

type -P screen >/dev/null || fail "GNU screen is not installed: the package screen is needed"
mkdir -m 700 "$dir/screens"
start_shell "$dir"
keys "SCREENDIR=$dir/screens screen -c /dev/null -h 1000 -S chat env TERM=screen $chat --seed=3" Enter
wait_for "$input_row"
wait_for '^\( ?[0-9]+\) ' 8
drag
# (screen alone is the function that captures the pane)
SCREENDIR=$dir/screens command screen -S chat -X hardcopy -h "$dir/screen.txt"
wait_until 5 "GNU screen wrote no copy of its history" test -s "$dir/screen.txt"
keys q Enter
expect_each_once "$dir/screen.txt" "GNU screen"

echo "passed"
