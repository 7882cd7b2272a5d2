#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

# tests/editors/editors_test.sh CHECKER SOURCE_DIR WORK_DIR
# vim's quickfix, through :make with docs/editors.md's makeprg and errorformat
# (byte columns), and Emacs' compilation mode, with its gnu entry and
# character columns, read the checker's plain output, source lines and
# carets included, for files under a directory whose name holds a space:
# each must find every diagnostic at its file, line and column with its
# kind, and nothing else; vim's cursor must land on the character that the
# diagnostic's character column names, on a line with a tab and non-ASCII
# text too; and vim must list the checker's own errors (a file that cannot
# be read, bad usage) as errors.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checker=$1
cd "$2"
work=$3
rm -rf "$work" && mkdir -p "$work"
# shellcheck source=SCRIPTDIR/../support/tools.sh
source "$here/../support/tools.sh"
need editors_test vim emacs python3

# The vim lines of docs/editors.md, as a user puts them in an ftplugin file.
# shellcheck disable=SC2016 # the backticks are Markdown's fence, not a command
sed -n '/^```vim$/,/^```$/p' docs/editors.md | grep '^setlocal ' >"$work/ftplugin.vim"
(($(wc -l <"$work/ftplugin.vim") == 2)) ||
  { echo "editors_test: the vim block of docs/editors.md no longer holds its two setlocal lines" >&2; exit 1; }

# Under a directory whose name holds a space: the examples' file of mistakes,
# and one with a tab and non-ASCII text before each fault.
dir="my device"
files=("$dir/mistakes.xml" "$dir/wide.xml")
mkdir -p "$work/$dir"
cp examples/mistakes.xml "$work/$dir/mistakes.xml"
printf '<CamProfiles>\n\t<!--caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac-->\t<EvictedPackage comingname="a" stillName="b"/>\n\t<EvictedPackage comingname="\xc3\xa9" stillname="\xc3\xa9"/>\n</CamProfiles>\n' \
  >"$work/$dir/wide.xml"
cd "$work"
run() {  # run OUTPUT ARGS...: the checker's plain output, which fails the files
  local out=$1 status=0
  shift
  "$checker" -q --color=never "$@" "${files[@]}" >"$out" 2>&1 || status=$?
  ((status == 1)) || { echo "editors_test: the checker exited $status" >&2; exit 1; }
}
run chars.txt
run bytes.txt --column-unit=byte

# What a reader of the plain form finds: FILE:LINE:COLUMN:KIND.
located() { sed -nE 's/^([^:]+):([0-9]+):([0-9]+): (error|warning|note): .*/\1:\2:\3:\4/p' "$1"; }
located chars.txt >diagnostics.txt
located bytes.txt >bytes-diagnostics.txt
count=$(wc -l <diagnostics.txt)
((count >= 10)) || { echo "editors_test: only $count diagnostics in the output" >&2; exit 1; }

# vim, as a user runs it: the file being edited, the page's lines, :make
# (ARGS added to its command line), and what the quickfix list holds; for
# each entry, FILE:LINE:COLUMN:TYPE (or TYPE|TEXT for one without a file)
# in OUT, and the character under the cursor at it in LANDED. The checker is
# found on PATH, as it is once installed.
vim_make() {  # vim_make FILE OUT LANDED [ARGS]
  PATH=$(dirname "$checker"):$PATH vim -es -N -u NONE -i NONE -c 'set encoding=utf-8' \
    -c "edit $(printf '%s' "$1" | sed 's/ /\\ /g')" -c 'source ftplugin.vim' \
    -c "silent make! ${4:-}" \
    -c "let g:found = filter(getqflist(), {_, e -> e.valid})" \
    -c "call writefile(map(copy(g:found), {_, e -> e.bufnr ? bufname(e.bufnr) . ':' . e.lnum . ':' . e.col . ':' . e.type : e.type . '|' . e.text}), '$2', 'a')" \
    -c 'let g:landed = []' \
    -c 'for g:n in range(1, len(g:found)) | silent execute "cc " . g:n | call add(g:landed, matchstr(getline("."), "\\%" . col(".") . "c.")) | endfor' \
    -c "call writefile(g:landed, '$3', 'a')" \
    -c 'qa!' >/dev/null 2>&1
}
: >vim.txt
: >vim-landed.txt
for file in "${files[@]}"; do vim_make "$file" vim.txt vim-landed.txt; done
sed -e 's/:error$/:e/' -e 's/:warning$/:w/' -e 's/:note$/:n/' bytes-diagnostics.txt >vim-expected.txt
# The character each diagnostic's character column names.
python3 - diagnostics.txt >vim-landed-expected.txt <<'PY'
import sys
for entry in open(sys.argv[1], encoding="utf-8"):
    name, line, column, _ = entry.rstrip("\n").split(":")
    text = open(name, encoding="utf-8").read().replace("\r\n", "\n").split("\n")[int(line) - 1]
    print(text[int(column) - 1] if int(column) <= len(text) else "")
PY

emacs --batch -Q -l "$here/compilation.el" chars.txt >emacs.txt 2>emacs.err ||
  { cat emacs.err >&2; exit 1; }
sed -e 's/:error$/:2/' -e 's/:warning$/:1/' -e 's/:note$/:0/' diagnostics.txt >emacs-expected.txt

# The checker's own errors, which the last entry of errorformat would drop:
# a file that cannot be read, and bad usage.
: >vim-own.txt
vim_make "$dir/gone.xml" vim-own.txt /dev/null
vim_make "$dir/mistakes.xml" vim-own.txt /dev/null --no-such-option
printf '%s\n' "E|$dir/gone.xml cannot be read: No such file or directory" \
  "E|unknown option --no-such-option" >vim-own-expected.txt

failed=0
for found in vim vim-landed emacs vim-own; do
  if ! diff -u "$found-expected.txt" "$found.txt" >&2; then
    echo "editors_test: $found differs (above: - what the checker says, + what the editor found)" >&2
    failed=1
  fi
done
((failed == 0)) && echo "editors_test: vim and Emacs find all $count diagnostics where they stand"
