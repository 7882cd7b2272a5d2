#!/usr/bin/env bash
# tests/editors/lsp_editors_test.sh CHECKER SOURCE_DIR WORK_DIR
# Real editors as clients of vesk-camprofiles-check --lsp, in a directory
# whose path holds a space: headless Neovim 0.7 with its built-in client
# (lsp_neovim.lua) and batch Emacs 28 with eglot and nxml-mode
# (lsp_eglot.el) open a file with several faults, one of them on a line with
# an emoji and an accented letter before it. Neovim must get each
# diagnostic at its line and UTF-16 column with its severity and code, make
# a fix-it's code action into exactly what --fix writes for it, see the
# diagnostic go when typing mends another fault, get the frame-rate table
# on hover, the next attribute in completion and a pairing's Package by
# definition; Emacs must find the same diagnostics through flymake at the
# same lines and characters.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checker=$1
source_dir=$2
work="$3/lsp work"
rm -rf "$work" && mkdir -p "$work/home"
for editor in nvim emacs python3; do
  command -v "$editor" >/dev/null || { echo "lsp_editors_test: $editor is not installed" >&2; exit 1; }
done
cp "$source_dir/tests/checker/data/lsp/faults.xml" "$work/faults.xml"
cd "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_STATE_HOME="$work/home/.local/state" XDG_CACHE_HOME="$work/home/.cache"

# What --fix writes for the first fix-it alone: its parseable form applied.
"$checker" -q --no-source -fdiagnostics-parseable-fixits faults.xml 2>&1 >/dev/null |
  grep -m1 '^fix-it:' >fixit.txt || true
python3 - fixit.txt faults.xml >expected-fixed.xml <<'PY'
import re, sys
m = re.match(r'fix-it:"[^"]*":\{(\d+):(\d+)-(\d+):(\d+)\}:"(.*)"$', open(sys.argv[1]).read().strip())
data = open(sys.argv[2], "rb").read()
starts = [0] + [i + 1 for i, b in enumerate(data) if b == 10]
begin = starts[int(m[1]) - 1] + int(m[2]) - 1
end = starts[int(m[3]) - 1] + int(m[4]) - 1
sys.stdout.buffer.write(data[:begin] + m[5].encode() + data[end:])
PY

status=0
VESK_CHECKER=$checker VESK_FILE="$work/faults.xml" VESK_OUT="$work/neovim.txt" \
  VESK_FIXED="$work/neovim-fixed.xml" \
  timeout 120 nvim --headless --clean -i NONE -c "luafile $here/lsp_neovim.lua" \
  >neovim.log 2>&1 || status=$?
if ((status != 0)); then
  echo "lsp_editors_test: Neovim exited $status" >&2
  cat neovim.log neovim.txt >&2 2>/dev/null || true
  exit 1
fi
# Lines from 0, UTF-16 columns from 0: line 4's fault stands at the 52nd
# character, after an emoji that takes two UTF-16 units.
cat >neovim-expected.txt <<'TXT'
3:52:1:rejected-element
4:38:2:size-list
5:110:1:rejected-element
--
action: change 'supportedPreveiwSizes' to 'supportedPreviewSizes'
4:38:2:size-list
5:110:1:rejected-element
--
5:110:1:rejected-element
--
TXT
failed=0
head -n 10 neovim.txt | diff -u neovim-expected.txt - >&2 || failed=1
grep -q '^hover: .*fpsRange.*10,10.*5,30' neovim.txt || { echo "lsp_editors_test: no frame-rate table on hover" >&2; failed=1; }
grep -qx 'completion: supportedPreviewSizes' neovim.txt || { echo "lsp_editors_test: completion did not offer supportedPreviewSizes first" >&2; failed=1; }
grep -qx 'definition: 2:19' neovim.txt || { echo "lsp_editors_test: definition did not reach the Package" >&2; failed=1; }
cmp -s expected-fixed.xml neovim-fixed.xml || { echo "lsp_editors_test: the code action did not write what --fix writes:" >&2; diff -u expected-fixed.xml neovim-fixed.xml >&2 || true; failed=1; }

emacs --batch -q -l "$here/lsp_eglot.el" "$checker" "$work/faults.xml" >emacs.txt 2>emacs.log ||
  { echo "lsp_editors_test: Emacs failed" >&2; cat emacs.log >&2; exit 1; }
# The same places in Emacs' characters: the emoji is one.
cat >emacs-expected.txt <<'TXT'
4:51:eglot-error:rejected-element
5:38:eglot-warning:size-list
6:110:eglot-error:rejected-element
TXT
diff -u emacs-expected.txt emacs.txt >&2 || failed=1
((failed == 0)) && echo "lsp_editors_test: Neovim and Emacs (eglot) are served every diagnostic where it stands"
exit "$failed"
