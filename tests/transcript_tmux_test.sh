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

# 1. A typed Ctrl-G rings once, as it is typed; the redraws of the line that holds it stay silent.
start_shell "$dir"
run_line "$chat --seed=1"
wait_for "$input_row"
tm pipe-pane -t "$sess" -o "cat > $dir/bytes.out"
keys C-g
sleep 1
tm pipe-pane -t "$sess"
bells=$(tr -cd '\a' <"$dir/bytes.out" | wc -c)
[ "$bells" = 1 ] || fail "$bells bells for one Ctrl-G"
keys BSpace q Enter
check_after 0

echo "passed"
