#!/usr/bin/env bash
# Orth where editors expect a spelling checker of their own: Vim's ':make'
# with the compiler file shipped with orth (quickfix columns in bytes), and
# Kakoune's own spell script pointed at orth by orth.kak (':spell en', which
# passes '-a -l en' and reads byte offsets). The installed orth must come
# first on the PATH; $1 is a scratch folder, $2 the installation prefix.
set -euo pipefail
work=$1
prefix=$2
fail() {
  echo "drop-in test: $1" >&2
  exit 1
}

# A line with accents before the misspelling: characters and bytes differ.
printf 'The quick brwon fox\ncaf\xc3\xa9 ch\xc3\xa2teau wrold\n' > "$work/notes.txt"

# 1. Vim in Ex mode: each quickfix entry's column points at its word.
(cd "$work" && vim -Es -u NONE -N --cmd "set rtp^=$prefix/share/vim/vimfiles" \
  -c 'compiler orth' -c 'silent make!' \
  -c 'call writefile(map(getqflist(), {_, e -> e.lnum . ":" . e.col . ":" . strpart(getline(e.lnum), e.col - 1, 5)}), "quickfix.txt")' \
  -c 'qa!' notes.txt >/dev/null) || true
[ "$(cat "$work/quickfix.txt" 2>/dev/null)" = $'1:11:brwon\n2:16:wrold' ] ||
  fail "vim's quickfix list is: $(cat "$work/quickfix.txt" 2>/dev/null)"

# 2. Kakoune, headless: ':spell en' marks the words at their byte columns.
session="orth-drop-in-$$"
(cd "$work" && exec kak -ui dummy -s "$session" -e "source $prefix/share/kak/orth.kak; spell en" \
  notes.txt >"$work/kak.log" 2>&1) &
kak_pid=$!
trap 'echo kill | kak -p "$session" 2>/dev/null || true; wait $kak_pid 2>/dev/null || true' EXIT
regions=""
for _ in $(seq 100); do
  echo "eval -buffer notes.txt %{ echo -to-file $work/regions.txt %opt{spell_regions} }" |
    kak -p "$session" 2>/dev/null || true
  regions=$(cat "$work/regions.txt" 2>/dev/null || true)
  case "$regions" in *DiagnosticError*) break ;; esac
  sleep 0.1
done
# The option starts with the buffer's timestamp.
[ "${regions#* }" = "1.11,1.15|DiagnosticError 2.16,2.20|DiagnosticError" ] ||
  fail "kakoune's spell regions are: $regions $(cat "$work/kak.log")"
echo "drop-in test: vim's :make and kakoune's :spell passed"
