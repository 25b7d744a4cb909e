#!/usr/bin/env bash
# The shipped file answers typed lines as its list says: each line of the list names the reply category
# it must get (by its first trigger word, or * for the fallback). velmora-check --answer tells which
# category answers each line; a wrong category fails, and so do fewer than 90 % answered as intended
# (the rest may get the fallback).
# usage: shipped_replies_test.sh VELMORA_CHECK DATA_FILE LIST
set -euo pipefail
check=$1 data=$2 list=$3
export LC_ALL=C.UTF-8

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -r "$list" ] || fail "no list $list"

expected=() texts=()
while IFS= read -r row || [ -n "$row" ]; do
  row=${row%$'\r'}
  case $row in '' | '#'*) continue ;; esac
  [[ $row == *' '* ]] || fail "a list row without a typed line: $row"
  expected+=("${row%% *}")
  texts+=("${row#* }")
done <"$list"
[ "${#texts[@]}" -gt 0 ] || fail "the list $list holds no lines"

args=()
for text in "${texts[@]}"; do args+=("--answer=$text"); done
status=0
out=$("$check" "${args[@]}" "$data") || status=$?
[ "$status" -le 1 ] || fail "velmora-check ended with status $status: $out"

# One report per line: its first row names the category, the indented rows under it are samples.
heads=()
while IFS= read -r row; do
  [[ $row == '  '* ]] || heads+=("$row")
done <<<"$out"
[ "${#heads[@]}" -eq "${#texts[@]}" ] ||
  fail "${#texts[@]} lines asked, ${#heads[@]} reports:"$'\n'"$out"

# The first trigger of the category whose header is at a line of the data file.
first_trigger() {
  local header
  header=$(sed -n "${1}p" "$data")
  header=${header#\?}
  header=${header%%=*}
  echo "${header%% *}"
}

intended=0 fallback=0 wrong=0
for i in "${!texts[@]}"; do
  head=${heads[$i]} want=${expected[$i]} got=
  case $head in
    "$data:"*': "'*'" is answered by trigger '*)
      line=${head#"$data:"}
      got=$(first_trigger "${line%%:*}")
      ;;
    "$data:"*'" gets only the fallback') got='*' ;;
    *) got='(none)' ;;
  esac
  if [ "$got" = "$want" ]; then
    intended=$((intended + 1))
  elif [ "$got" = '*' ]; then
    fallback=$((fallback + 1))
    echo "fallback only: \"${texts[$i]}\" (meant for $want)"
  else
    wrong=$((wrong + 1))
    echo "WRONG: \"${texts[$i]}\" is answered by $got, meant for $want"
  fi
done
total=${#texts[@]}
echo "$total lines: $intended as intended, $fallback only the fallback, $wrong wrong"
[ "$wrong" -eq 0 ] || fail "$wrong lines get a wrong category"
[ $((intended * 10)) -ge $((total * 9)) ] || fail "only $intended of $total lines get the intended category"
echo "passed"
