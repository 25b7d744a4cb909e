#!/usr/bin/env bash
# The real program in a real terminal: tmux at 80x25, a private server, keys sent as a user types them.
# usage: program_tmux_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
velmora=$build/velmora
source "$(dirname "$0")/program_tmux_session.sh"
# The cursor's column in the pane, from 0: the frame that puts it there may reach tmux after its row.
cursor_at() { [ "$(tm display -p -t "$sess" '#{cursor_x}')" = "$1" ]; }

# 1. Prompts, lines arriving, typing, an addressed line, the Up arrow, quit.
start_shell "$dir"
run_line "$velmora -f$build/VELMORA.DAT"
wait_for '^Anna nimesi:'
keys "Testi K" "ä" "ytt" "ä" "j" "ä" Enter
wait_for '^Anna aliaksesi:'
keys TK Enter
wait_for '^Ladataan kategoria '
wait_for '^\(101\)TK         :' 5
wait_for '^\( ?[0-9]+\) ' 8
# The input line stays under the newest transcript line.
rows=$(screen | grep -n . | tail -n 2)
echo "$rows" | tail -n 1 | grep -qE '^[0-9]+:\(101\)TK' || fail "input line is not the last row"
start=$SECONDS
count_lines() { screen | grep -cE '^\( ?[0-9]+\) ' || true; }
before=$(count_lines)
sleep 6
after=$(count_lines)
((after - before >= 2 && after - before <= 12)) || fail "$((after - before)) lines in $((SECONDS - start)) s"

keys hei
wait_for '^\(101\)TK         : hei$'
keys BSpace
wait_for '^\(101\)TK         : he$'
keys Enter
wait_for '^\(101\)TK         : he$'
# Home, typing at the start of the line, the cursor on the character after it; Enter sends it whole.
keys maailma Home 'hei '
wait_for '^\(101\)TK         : hei maailma$'
wait_until 5 "cursor not on the m of maailma" cursor_at 22
keys Enter
wait_for '^\(101\)TK         :$'
screen | grep -qE '^\(101\)TK         : hei maailma$' || fail "hei maailma not echoed"
keys '5>moi' Enter
wait_for '^\(101\)TK        5> moi$'
keys Up
wait_for '^INCREASED VIRTUAL CHAR LEVEL TO 1$'
keys quit Enter
check_after 0

# 2. Ctrl-C ends it at once, terminal restored.
start_shell "$dir"
keys "$velmora -nA -aB -f$build/VELMORA.DAT" Enter
wait_for '^\(101\)B          :'
keys C-c
# An interactive shell drops the rest of a command line whose program SIGINT ended: ask it afterwards.
keys "echo STATUS=\$?; stty -a > $dir/stty.txt" Enter
check_after 130

# 3. An installed copy, run from another working directory without -f.
# The README's install command: stripped programs.
cmake --install "$build" --strip --prefix "$dir/prefix" >/dev/null
if readelf -S "$dir/prefix/bin/velmora" | grep -qE '\.(debug_info|symtab)'; then fail "installed velmora is not stripped"; fi
[ -f "$dir/prefix/share/velmora/VELMORA.DAT" ] || fail "data file not installed"
[ -f "$dir/prefix/share/man/man6/velmora.6" ] || fail "man page not installed"
mkdir -p "$dir/elsewhere"
start_shell "$dir/elsewhere"
run_line "$dir/prefix/bin/velmora -nA -aB"
wait_for '^Ladataan kategoria '
wait_for '^\(101\)B          :'
keys q Enter
check_after 0

# 5. A narrow window: under 40 columns a notice where the room starts, rows laid out for 40; the input
# line keeps the newest character and the cursor in view; after a resize it follows the new width.
start_shell "$dir"
resize 30 20
run_line "$velmora -nA -aB -f$build/VELMORA.DAT"
wait_for '^Ikkuna on liian kapea: rivit$'
keys abcdefghijklmnopqrstuvwxyz
wait_for '^\(101\)B          : pqrstuvwxyz$'
wait_until 5 "cursor not in the last column of 30" cursor_at 29
resize 50 20
keys 0123456789
wait_for '^\(101\)B          : fghijklmnopqrstuvwxyz0123456789$'
wait_until 5 "cursor not in the last column of 50" cursor_at 49
keys Enter q Enter
check_after 0

# 4. No terminal at all: one line on standard error, status 1.
out=$(setsid "$velmora" -nA -aB </dev/null 2>&1 >/dev/null) && fail "ran without a terminal"
[ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "not one line: $out"
out=$(TERM=dumb "$velmora" -nA -aB 2>&1 </dev/null) && fail "ran on a dumb terminal"
echo "passed"
