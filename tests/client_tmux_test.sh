#!/usr/bin/env bash
# The chat client's keys and commands in a real terminal: word keys, Tab, /kuka, /apua, addresses by
# alias and the local notices, as tmux sends them.
# usage: client_tmux_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
velmora=$build/velmora
source "$(dirname "$0")/program_tmux_session.sh"

start_shell "$dir"
# A slow room (an event about every 12 s), so the rows looked for stay on the screen.
run_line "$velmora -nTesti -aTK --seed=5 --speed=0.1 -f$build/VELMORA.DAT"
wait_for '^\(101\)TK         :$'

# Word keys as xterm sends them (Ctrl-Left/Right) and as Alt-b, Alt-f, Alt-Backspace.
keys 'yksi kaksi kolme' C-Left C-Left X
wait_for '^\(101\)TK         : yksi Xkaksi kolme$'
keys M-f M-f Y
wait_for '^\(101\)TK         : yksi Xkaksi kolmeY$'
keys M-b C-Right M-BSpace
wait_for '^\(101\)TK         : yksi Xkaksi$'
keys M-b M-b Z
wait_for '^\(101\)TK         : Zyksi Xkaksi$'
# Ctrl-A still types its glyph; other modified keys do nothing.
keys End C-a C-Up M-Left
wait_for '^\(101\)TK         : Zyksi Xkaksi ☺$'
keys End BSpace M-BSpace M-BSpace
wait_for '^\(101\)TK         :$'

# /kuka in light red, never echoed; its first user is the first to arrive.
keys /kuka Enter
wait_for '^Paikalla [0-9]+ käyttäjää:$'
row=$(tm capture-pane -p -e -t "$sess" | grep -F 'Paikalla')
[[ $row == *$'\e[91m'* ]] || fail "/kuka is not light red: $(cat -v <<<"$row")"
screen | grep -q '^(101)TK *: /kuka' && fail "/kuka echoed"
first=$(screen | grep -A1 '^Paikalla' | tail -n 1)
node=$(printf '%s\n' "$first" | sed -E 's/^\( ?([0-9]+)\).*/\1/')
alias=$(printf '%s\n' "$first" | cut -c6-13 | sed 's/ *$//')
[ -n "$alias" ] || fail "no alias in '$first'"

# Tab completes its alias from two letters in lower case, at the start of the line with ": ".
keys "$(printf '%s' "${alias:0:2}" | tr '[:upper:]' '[:lower:]')" Tab
wait_for "^\\(101\\)TK         : $alias:\$"
keys moi Enter
wait_for "^\\(101\\)TK +$node:  moi\$"

# An address by alias alone sets the current tag; an empty node says so.
keys "$alias>" Enter
wait_for "^\\(101\\)TK +$node>\$"
keys '77> kuka' Enter
wait_for '^Solmussa 77 ei ole ketään\.$'

# The alias notice, cut to 8 characters; /apua; an unknown command.
keys '=Superpitkänimi' Enter
wait_for '^Aliaksesi on nyt Superpit\.$'
wait_for "^\\(101\\)Superpit +$node>\$"
keys /apua Enter
wait_for '^Komennot:$'
keys /xyz Enter
wait_for '^Tuntematon komento: /xyz \(katso /apua\)$'
keys q Enter
check_after 0
echo "passed"
