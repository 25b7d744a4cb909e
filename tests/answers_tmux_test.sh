#!/usr/bin/env bash
# The room answers in a real terminal, with the shipped data file: a greeting whispered to a node that
# has just spoken gets a whisper back after the typing delay, and the log holds it as the screen shows it;
# a public greeting gets an answer addressed to you in light yellow, without colour under NO_COLOR.
# usage: answers_tmux_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
velmora=$build/velmora
source "$(dirname "$0")/program_tmux_session.sh"

start_shell "$dir"
run_line "$velmora --seed=7 --log=$dir/log -nTesti -aTK -f$build/VELMORA.DAT"
wait_for '^\(101\)TK         :' 5
say='^\( ?[0-9]+\) [^ ]+ +[ 0-9]{3}: '
wait_for "$say" 10
node=$(screen | grep -E "$say" | tail -n 1 | sed -E 's/^\( ?([0-9]+)\).*/\1/')
keys "$node>moi" Enter
wait_for "^\\(101\\)TK +$node> moi\$" 3
# The first row, below the echo, of a whisper from that node.
answer_row() { screen | sed -n "/^(101)TK  *$node> moi\$/,\$p" | grep -E "^\\( ?$node\\) [^ ]+ +99> " | head -n 1 || true; }
sleep 1
[ -z "$(answer_row)" ] || fail "node $node answered within a second, before its typing delay"
answered() { [ -n "$(answer_row)" ]; }
# The delay is at most 5 s; the pass that writes it comes within 32 ms of it.
wait_until 6 "no whisper from node $node" answered
row=$(answer_row)

# The first row, below the public greeting, of an answer to you from that node, with its colours.
greet_and_answer() {
  keys "$node:moi" Enter
  wait_for "^\\(101\\)TK +$node: moi\$" 3
  to_me() { screen | sed -n "/^(101)TK  *$node: moi\$/,\$p" | grep -E "^\\( ?$node\\) [^ ]+ +101: " | head -n 1 || true; }
  answered() { [ -n "$(to_me)" ]; }
  wait_until 6 "no answer to you from node $node" answered
  public_row=$(to_me)
  coloured_row=$(tm capture-pane -p -e -t "$sess" | grep -F -- "${public_row%% *}" | grep -F "101: " | tail -n 1)
}
greet_and_answer
[[ "$coloured_row" == *$'\e[93m'* ]] || fail "the answer to you is not light yellow: $(cat -v <<<"$coloured_row")"
keys quit Enter
check_after 0
grep -qxF -- "$row" "$dir/log" || fail "the log lacks the answer: $row"
grep -qxF -- "$public_row" "$dir/log" || fail "the log lacks the answer to you: $public_row"

# NO_COLOR: the same answer without any colour, in a window of its own, where the coloured rows of the
# run above (the same seed writes the same rows) cannot be taken for it.
start_shell "$dir"
run_line "NO_COLOR=1 $velmora --seed=7 -nTesti -aTK -f$build/VELMORA.DAT"
wait_for '^\(101\)TK         :' 5
greet_and_answer
[[ "$coloured_row" != *$'\e['* ]] || fail "colour with NO_COLOR: $(cat -v <<<"$coloured_row")"
keys quit Enter
check_after 0
echo "passed"
