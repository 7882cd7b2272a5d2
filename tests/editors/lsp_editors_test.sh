#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

# tests/editors/lsp_editors_test.sh CHECKER SOURCE_DIR WORK_DIR
# Real editors as clients of vesk-camprofiles-check --lsp, in a directory
# whose path holds a space: headless Neovim 0.7 with its built-in client,
# set up by the lines of docs/editors.md (lsp_neovim.lua), and batch Emacs 28 with
# eglot and nxml-mode (lsp_eglot.el) open a file with several faults, one of
# them on a line with an emoji and an accented letter before it. Neovim must get each
# diagnostic at its line and UTF-16 column with its severity and code, make
# a fix-it's preferred code action into exactly what --fix writes for it,
# and source.fixAll.vesk into what --fix writes of the file, see the
# diagnostic go when typing mends another fault, get the frame-rate table
# on hover, the next attribute in completion and a pairing's Package by
# definition, and with the page's settings member lose the size list's
# warning; Emacs must find the same diagnostics through flymake at the same
# lines and characters.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checker=$1
source_dir=$2
work="$3/lsp work"
rm -rf "$work" && mkdir -p "$work/home"
# shellcheck source=SCRIPTDIR/../support/tools.sh
source "$here/../support/tools.sh"
need lsp_editors_test nvim emacs python3
eglot=(/usr/share/emacs/site-lisp/elpa/eglot-*)
need_files lsp_editors_test elpa-eglot "${eglot[0]}"
# Named as the set-up's file-name pattern wants a profile file; other.xml,
# which is none, must get no client.
cp "$source_dir/tests/checker/data/lsp/faults.xml" "$work/faults_camprofiles.xml"
cp "$source_dir/tests/checker/data/lsp/faults.xml" "$work/faults-all_camprofiles.xml"
printf '<?xml version="1.0"?>\n<project/>\n' >"$work/other.xml"
cd "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_STATE_HOME="$work/home/.local/state" XDG_CACHE_HOME="$work/home/.cache"
# Neovim is set up by the lines of docs/editors.md and nothing else: its
# first lua block, as a user puts it in init.lua, with the checker on PATH.
mkdir -p "$XDG_CONFIG_HOME/nvim" bin
awk '/^```lua$/ { n++; inside = n == 1; next } /^```$/ { inside = 0 } inside' \
  "$source_dir/docs/editors.md" >"$XDG_CONFIG_HOME/nvim/init.lua"
grep -q 'vim.lsp.start_client' "$XDG_CONFIG_HOME/nvim/init.lua" ||
  { echo "lsp_editors_test: the first lua block of docs/editors.md no longer starts the client" >&2; exit 1; }
ln -s "$(cd "$(dirname "$checker")" && pwd)/$(basename "$checker")" bin/vesk-camprofiles-check

# What --fix writes for the first fix-it alone: its parseable form applied.
"$checker" -q --no-source -fdiagnostics-parseable-fixits faults_camprofiles.xml 2>&1 >/dev/null |
  grep -m1 '^fix-it:"[^"]*":{4:' >fixit.txt || true
python3 - fixit.txt faults_camprofiles.xml >expected-fixed.xml <<'PY'
import re, sys
m = re.match(r'fix-it:"[^"]*":\{(\d+):(\d+)-(\d+):(\d+)\}:"(.*)"$', open(sys.argv[1]).read().strip())
data = open(sys.argv[2], "rb").read()
starts = [0] + [i + 1 for i, b in enumerate(data) if b == 10]
begin = starts[int(m[1]) - 1] + int(m[2]) - 1
end = starts[int(m[3]) - 1] + int(m[4]) - 1
sys.stdout.buffer.write(data[:begin] + m[5].encode() + data[end:])
PY

# What --fix writes of the whole file: source.fixAll.vesk must write the same.
"$checker" -q --fix - <faults_camprofiles.xml >expected-fixed-all.xml 2>/dev/null || true

status=0
PATH="$work/bin:$PATH" VESK_FILE="$work/faults_camprofiles.xml" VESK_FILE_ALL="$work/faults-all_camprofiles.xml" \
  VESK_OTHER="$work/other.xml" \
  VESK_OUT="$work/neovim.txt" VESK_FIXED="$work/neovim-fixed.xml" \
  VESK_FIXED_ALL="$work/neovim-fixed-all.xml" \
  timeout 120 nvim --headless -i NONE -c "luafile $here/lsp_neovim.lua" \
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
action: replace 'supportedPreveiwSizes' with 'supportedPreviewSizes'
4:38:2:size-list
5:110:1:rejected-element
--
5:110:1:rejected-element
--
TXT
failed=0
grep -v '^note: ' neovim.txt | head -n 10 | diff -u neovim-expected.txt - >&2 || failed=1
grep -qx "note: 4:53: note: the second attribute must be 'supportedPreviewSizes', not 'supportedPreveiwSizes'" neovim.txt ||
  { echo "lsp_editors_test: Neovim shows no note in the message" >&2; failed=1; }
# Completion through the omnifunc: a package name filtered from its start,
# an attribute after a closing quote with a blank, an element with its
# attributes.
for line in \
  'omni name:     <EvictedPackage comingname="com.example.one' \
  'omni attribute:     <Package name="com.example.new" supportedPreviewSizes=""' \
  'omni element:     <Package name="" supportedPreviewSizes="" supportedVideoSizes="" supportedPictureSizes="" fpsRange=""/>'; do
  grep -qxF "$line" neovim.txt || { echo "lsp_editors_test: Neovim's omnifunc did not make: $line" >&2; grep '^omni' neovim.txt >&2; failed=1; }
done
grep -q '^hover: .*fpsRange.*10,10.*5,30' neovim.txt || { echo "lsp_editors_test: no frame-rate table on hover" >&2; failed=1; }
grep -qx 'completion: supportedPreviewSizes' neovim.txt || { echo "lsp_editors_test: completion did not offer supportedPreviewSizes first" >&2; failed=1; }
grep -qx 'definition: 2:19' neovim.txt || { echo "lsp_editors_test: definition did not reach the Package" >&2; failed=1; }
grep -qx 'other.xml: no client' neovim.txt || { echo "lsp_editors_test: Neovim attached the server to an XML file that is no profile" >&2; failed=1; }
grep -qx 'fixAll: source.fixAll.vesk' neovim.txt || { echo "lsp_editors_test: no source.fixAll.vesk" >&2; failed=1; }
cmp -s expected-fixed-all.xml neovim-fixed-all.xml || { echo "lsp_editors_test: source.fixAll.vesk did not write what --fix writes:" >&2; diff -u expected-fixed-all.xml neovim-fixed-all.xml >&2 || true; failed=1; }
cmp -s faults_camprofiles.xml expected-fixed-all.xml && { echo "lsp_editors_test: --fix changed nothing, so the comparison shows nothing" >&2; failed=1; }
cmp -s expected-fixed.xml neovim-fixed.xml || { echo "lsp_editors_test: the code action did not write what --fix writes:" >&2; diff -u expected-fixed.xml neovim-fixed.xml >&2 || true; failed=1; }

# The page's settings member, put into its start_client call as a user
# would: its -Wno-size-list must take the size list's warning away.
awk '/^```lua$/ { n++; inside = n == 2; next } /^```$/ { inside = 0 } inside' \
  "$source_dir/docs/editors.md" >settings-member.lua
grep -q 'size-list' settings-member.lua ||
  { echo "lsp_editors_test: the second lua block of docs/editors.md no longer holds -Wno-size-list" >&2; exit 1; }
awk -v member="$(cat settings-member.lua)" '{ print } /vim\.lsp\.start_client\(\{$/ { print member }' \
  "$XDG_CONFIG_HOME/nvim/init.lua" >settings-init.lua
grep -qF "$(head -n 1 settings-member.lua)" settings-init.lua ||
  { echo "lsp_editors_test: the first lua block of docs/editors.md has no start_client({ line to put the settings in" >&2; exit 1; }
PATH="$work/bin:$PATH" VESK_FILE="$work/faults_camprofiles.xml" VESK_OUT="$work/neovim-settings.txt" \
  timeout 120 nvim --headless -i NONE -u settings-init.lua -c "luafile $here/lsp_neovim_settings.lua" \
  >neovim-settings.log 2>&1 ||
  { echo "lsp_editors_test: Neovim with the settings failed" >&2; cat neovim-settings.log neovim-settings.txt >&2 2>/dev/null || true; exit 1; }
printf '3:52:1:rejected-element\n5:110:1:rejected-element\n' >neovim-settings-expected.txt
diff -u neovim-settings-expected.txt neovim-settings.txt >&2 ||
  { echo "lsp_editors_test: the settings member of docs/editors.md did not reach the server" >&2; failed=1; }

emacs --batch -q -l "$here/lsp_eglot.el" "$checker" "$work/faults_camprofiles.xml" >emacs.txt 2>emacs.log ||
  { echo "lsp_editors_test: Emacs failed" >&2; cat emacs.log >&2; exit 1; }
# The same places in Emacs' characters: the emoji is one.
cat >emacs-expected.txt <<'TXT'
4:51:eglot-error:rejected-element
5:38:eglot-warning:size-list
6:110:eglot-error:rejected-element
completion: <Package name="" supportedPreviewSizes="" supportedVideoSizes="" supportedPictureSizes="" fpsRange=""/>
TXT
diff -u emacs-expected.txt emacs.txt >&2 || failed=1
((failed == 0)) && echo "lsp_editors_test: Neovim and Emacs (eglot) are served every diagnostic where it stands"
exit "$failed"
