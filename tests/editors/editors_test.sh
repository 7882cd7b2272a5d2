#!/usr/bin/env bash
# tests/editors/editors_test.sh CHECKER SOURCE_DIR WORK_DIR
# vim's quickfix, with GCC's errorformat and byte columns as the README gives
# them, and Emacs' compilation mode, with its gnu entry and character
# columns, read the checker's plain output, source lines and carets
# included: each must find every diagnostic at its file, line and column
# with its kind, and nothing else; and vim's cursor must land on the
# character that the diagnostic's character column names, on a line with a
# tab and non-ASCII text too.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checker=$1
cd "$2"
work=$3
rm -rf "$work" && mkdir -p "$work"
for editor in vim emacs python3; do
  command -v "$editor" >/dev/null || { echo "editors_test: $editor is not installed" >&2; exit 1; }
done

# The README's file of mistakes, and one with a tab and non-ASCII text before
# each fault.
cp examples/mistakes.xml "$work/mistakes.xml"
printf '<CamProfiles>\n\t<!--caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac-->\t<EvictedPackage comingname="a" stillName="b"/>\n\t<EvictedPackage comingname="\xc3\xa9" stillname="\xc3\xa9"/>\n</CamProfiles>\n' \
  >"$work/wide.xml"
cd "$work"
run() {  # run OUTPUT ARGS...: the checker's plain output, which fails the files
  local out=$1 status=0
  shift
  "$checker" -q --color=never "$@" mistakes.xml wide.xml >"$out" 2>&1 || status=$?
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

# vim: what it reads from the byte columns, and the character under its
# cursor at each entry.
vim -es -N -u NONE -i NONE -c 'set encoding=utf-8' \
  -c 'set errorformat=%f:%l:%c:\ %t%*[^:]:\ %m,%-G%.%#' \
  -c 'cgetfile bytes.txt' \
  -c "call writefile(map(filter(getqflist(), {_, e -> e.valid}), {_, e -> bufname(e.bufnr) . ':' . e.lnum . ':' . e.col . ':' . e.type}), 'vim.txt')" \
  -c 'let g:landed = []' \
  -c 'for g:n in range(1, len(filter(getqflist(), {_, e -> e.valid}))) | silent execute "cc " . g:n | call add(g:landed, matchstr(getline("."), "\\%" . col(".") . "c.")) | endfor' \
  -c "call writefile(g:landed, 'vim-landed.txt')" \
  -c 'qa!'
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

failed=0
for found in vim vim-landed emacs; do
  if ! diff -u "$found-expected.txt" "$found.txt" >&2; then
    echo "editors_test: $found differs (above: - what the checker says, + what the editor found)" >&2
    failed=1
  fi
done
((failed == 0)) && echo "editors_test: vim and Emacs find all $count diagnostics where they stand"
