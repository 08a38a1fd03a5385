#!/bin/sh
# The answers of the windowed Windows program reach the console it was
# started from when nobody hands it streams: Wine's console on a terminal of
# its own (script(1)), the program started by a console program as a shell
# starts it (ConsoleParent). The text there, once the terminal's control
# sequences are read (a run of blanks is a cursor move), must be the text the
# program writes to a pipe.
# Usage: check-console-answers.sh <console-parent.exe> <quillmere.exe> <wine command>...
set -eu
parent=$1 program=$2
shift 2
for option in --version --help; do
  expected=$("$@" "$program" "$option")
  seen=$(script -qec "$* $parent $program $option" /dev/null |
    perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\e\][^\a]*\a//g; s/\r//g')
  if [ "$seen" != "$expected" ]; then
    echo "$option on the console:"
    printf '%s\n' "$seen"
    echo "$option to a pipe:"
    printf '%s\n' "$expected"
    exit 1
  fi
done
