#!/usr/bin/env bash
# tests/editors/editors_test.sh CHECKER SOURCE_DIR WORK_DIR
# vim's quickfix, with GCC's errorformat as the README gives it, and Emacs'
# compilation mode, with its gnu entry, read the checker's plain output,
# source lines and carets included: each must find every diagnostic at its
# file, line and column with its kind, and nothing else.
set -euo pipefail
checker=$1
cd "$2"
work=$3
rm -rf "$work" && mkdir -p "$work"
for editor in vim emacs; do
  command -v "$editor" >/dev/null || { echo "editors_test: $editor is not installed" >&2; exit 1; }
done

status=0
"$checker" -q --color=never examples/mistakes.xml --lookup com.example.qrreader >"$work/out.txt" 2>&1 ||
  status=$?
((status == 1)) || { echo "editors_test: the checker exited $status" >&2; exit 1; }

# What a reader of the plain form finds: FILE:LINE:COLUMN: KIND: TEXT.
sed -nE 's/^([^:]+):([0-9]+):([0-9]+): (error|warning|note): .*/\1:\2:\3:\4/p' "$work/out.txt" \
  >"$work/diagnostics.txt"
count=$(wc -l <"$work/diagnostics.txt")
((count >= 10)) || { echo "editors_test: only $count diagnostics in the output" >&2; exit 1; }

vim -es -N -u NONE -i NONE \
  -c 'set errorformat=%f:%l:%c:\ %t%*[^:]:\ %m,%-G%.%#' \
  -c "cgetfile $work/out.txt" \
  -c "call writefile(map(filter(getqflist(), {_, e -> e.valid}), {_, e -> bufname(e.bufnr) . ':' . e.lnum . ':' . e.col . ':' . e.type}), '$work/vim.txt')" \
  -c 'qa!'
sed -e 's/:error$/:e/' -e 's/:warning$/:w/' -e 's/:note$/:n/' "$work/diagnostics.txt" >"$work/vim-expected.txt"

emacs --batch -Q -l "$(dirname "$0")/compilation.el" "$work/out.txt" >"$work/emacs.txt" 2>"$work/emacs.err" ||
  { cat "$work/emacs.err" >&2; exit 1; }
# Emacs counts columns from 1 here too (compilation-first-column).
sed -e 's/:error$/:2/' -e 's/:warning$/:1/' -e 's/:note$/:0/' "$work/diagnostics.txt" >"$work/emacs-expected.txt"

failed=0
for editor in vim emacs; do
  if ! diff -u "$work/$editor-expected.txt" "$work/$editor.txt" >&2; then
    echo "editors_test: $editor reads the checker's output otherwise (above: - what the checker says, + what $editor found)" >&2
    failed=1
  fi
done
((failed == 0)) && echo "editors_test: vim and Emacs find all $count diagnostics where they stand"
