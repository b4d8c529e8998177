#!/usr/bin/env bash
# orth interactive on a real terminal: a tmux session types the keys and
# reads the screen, first at the program itself, then at nano with orth as
# its speller. The installed orth must come first on the PATH; $1 is a
# scratch folder. The screens are kept in $1/*.screen for a transcript.
set -euo pipefail
work=$1
fixture="$(cd "$(dirname "$0")/../data/cli" && pwd)/fixture.lex"
speller="orth interactive --no-default-lexicon --lexicon $fixture"
socket="$work/tmux.socket"
tmux() { command tmux -S "$socket" "$@"; }
trap 'tmux kill-server 2>/dev/null || true' EXIT

fail() {
  echo "terminal test: $1" >&2
  tmux capture-pane -p -t test >&2 || true
  exit 1
}

# Waits (at most 10 s) until the screen shows the text.
wait_for() {
  for _ in $(seq 200); do
    if tmux capture-pane -p -t test | grep -qF -- "$1"; then return 0; fi
    sleep 0.05
  done
  fail "the screen never showed '$1'"
}

# Waits until the screen has shown the text $2 times.
wait_count() {
  for _ in $(seq 200); do
    if [ "$(tmux capture-pane -p -S - -t test | grep -cF -- "$1")" -ge "$2" ]; then return 0; fi
    sleep 0.05
  done
  fail "the screen never showed '$1' $2 times"
}

start() {
  tmux kill-session -t test 2>/dev/null || true
  tmux new-session -d -s test -x 100 -y 30 -c "$work" "env -u NO_COLOR $1; echo \"exit status \$?\"; sleep 30"
}

# 1. The program on a terminal: the word highlighted (reverse video), one
#    key a choice, a typed replacement with echo.
printf 'The quick brwon fox\njumps ovr teh lazy dog.\n' > "$work/letter.txt"
start "$speller letter.txt"
wait_for "1) brown"
tmux capture-pane -p -e -t test | grep -qF $'The quick \e[7mbrwon\e[0m' ||
  fail "the word is not highlighted"
tmux send-keys -t test 1
wait_for "1) over"
tmux send-keys -t test r
wait_for "Replacement (empty to go back):"
tmux send-keys -t test "over" Enter
wait_for "1) the"
tmux send-keys -t test i
wait_for "exit status 0"
tmux capture-pane -p -S - -t test > "$work/interactive.screen"
grep -qF "letter.txt: 2 changes saved; the old text is in letter.txt.bak" "$work/interactive.screen" ||
  fail "no summary of the changes"
[ "$(cat "$work/letter.txt")" = $'The quick brown fox\njumps over teh lazy dog.' ] ||
  fail "letter.txt is: $(cat "$work/letter.txt")"
[ "$(cat "$work/letter.txt.bak")" = $'The quick brwon fox\njumps ovr teh lazy dog.' ] ||
  fail "no backup of the old text"

# 1b. The context line takes the terminal's width: a line of 90 characters
#     is shown whole on 100 columns, and cut with an ellipsis on 60.
long="the lazy dog and the quick fox jumps over the lazy dog and the quick fox jumps over a brwon"
printf '%s\n' "$long" > "$work/long.txt"
start "$speller --no-backup long.txt"
wait_for "1) brown"
tmux capture-pane -p -t test | grep -qF "    ${long}" || fail "the line is not shown whole on 100 columns"
tmux send-keys -t test q
wait_for "exit status 0"
tmux kill-session -t test
tmux new-session -d -s test -x 60 -y 30 -c "$work" "$speller --no-backup long.txt; echo \"exit status \$?\"; sleep 30"
wait_for "1) brown"
tmux capture-pane -p -t test | grep -qF $'    \xe2\x80\xa6'"${long: -54}" ||
  fail "the line is not cut to 60 columns"
tmux send-keys -t test q
wait_for "exit status 0"

# 2. nano with orth as its speller (F12), then saved and left. nano hands
#    the speller a temporary copy (in TMPDIR), which needs no backup.
printf 'A lazzy dog and a brwon fox.\n' > "$work/note.txt"
mkdir -p "$work/tmp"
start "TMPDIR=$work/tmp nano --speller='$speller --no-backup' note.txt"
wait_for "note.txt"
tmux send-keys -t test F12
wait_for "1) lazy"
tmux send-keys -t test 1
wait_for "1) brown"
tmux send-keys -t test 1
wait_for "Finished checking spelling"
tmux capture-pane -p -t test > "$work/nano.screen"
tmux send-keys -t test C-x
wait_for "Save modified buffer?"
tmux send-keys -t test y
wait_for "File Name to Write"
tmux send-keys -t test Enter
wait_for "exit status 0"
[ "$(cat "$work/note.txt")" = "A lazy dog and a brown fox." ] ||
  fail "note.txt is: $(cat "$work/note.txt")"
[ -z "$(ls -A "$work/tmp")" ] || fail "the speller left files behind: $(ls -A "$work/tmp")"
# 3. mutt's ispell setting: the compose menu's 'i' hands orth the draft
#    (named mutt-..., read as mail, with -x for no backup). Only the prose
#    is asked about: not the quoted line nor the signature.
mkdir -p "$work/mutt/tmp" "$work/mutt/Mail"
touch "$work/mutt/Mail/inbox"
cat > "$work/mutt/muttrc" <<MUTTRC
set ispell="$speller"
set editor="true"
set tmpdir="$work/mutt/tmp"
set folder="$work/mutt/Mail"
set spoolfile="$work/mutt/Mail/inbox"
set record=""
set abort_unmodified=no
MUTTRC
printf 'the brwon fox\n> a quoted wrod\n-- \nAnn Smiht\n' > "$work/mutt/body.txt"
start "mutt -n -F $work/mutt/muttrc -s 'The plan' -i $work/mutt/body.txt bob@example.org"
wait_for "To: bob@example.org"
tmux send-keys -t test Enter
wait_for "Subject: The plan"
tmux send-keys -t test Enter
wait_for "Mutt: Compose"
tmux send-keys -t test i
wait_for "1) brown"
tmux capture-pane -p -t test > "$work/mutt.screen"
tmux send-keys -t test 1
wait_for "Mutt: Compose"
draft=$(ls "$work/mutt/tmp"/mutt-*)
[ "$(cat "$draft")" = $'the brown fox\n> a quoted wrod\n-- \nAnn Smiht' ] ||
  fail "the draft is: $(cat "$draft")"
if grep -qF "wrod" "$work/mutt.screen"; then fail "the quoted line was checked"; fi
[ "$(ls "$work/mutt/tmp" | wc -l)" -eq 1 ] || fail "the speller left a backup: $(ls "$work/mutt/tmp")"
tmux kill-session -t test

echo "terminal test: orth interactive on tmux and as nano's and mutt's speller passed"
