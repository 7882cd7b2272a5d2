#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

# tests/packaging/pages_test.sh CHECKER MAN1 MAN5 WORK
# The man pages as man shows them: no warning from man or groff; the first
# names every option of CHECKER's --help, every diagnostic of its
# --reference and its --version; the second holds the format as --reference
# prints it (each attribute in order, every frame-rate text, the bytes a
# name keeps).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checker=$1 man1=$2 man5=$3 work=$4
# shellcheck source=SCRIPTDIR/../support/tools.sh
source "$here/../support/tools.sh"
need pages_test man groff
rm -rf "$work" && mkdir -p "$work"
failed=0
fail() { echo "pages_test: $*" >&2; failed=1; }

for page in "$man1" "$man5"; do
  name=man${page##*.}
  LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -E UTF-8 -l "$page" >"$work/$name.txt" 2>"$work/$name.err" ||
    fail "man cannot show $name"
  [[ -s $work/$name.err ]] && fail "man --warnings on $name: $(cat "$work/$name.err")"
done
# The rendered section named $2 of page $1, with its 7-column indent.
section() { sed -n "/^$2\$/,/^[A-Z]/p" "$work/$1.txt" | sed '1d;$d'; }

# Every option as --help gives it stands as a tag of OPTIONS, the same form.
"$checker" --help >"$work/help.txt"
grep -E '^  -' "$work/help.txt" | sed -E 's/^  //; s/  .*//' >"$work/forms.txt"
(($(wc -l <"$work/forms.txt") > 10)) || fail "--help lists too few options to be read: $(cat "$work/forms.txt")"
section man1 OPTIONS >"$work/options.txt"
while IFS= read -r form; do
  grep -qE "^       $(printf '%s' "$form" | sed 's/[][\.*^$|+?(){}]/\\&/g')( |\$)" "$work/options.txt" ||
    fail "OPTIONS has no entry '$form'"
done <"$work/forms.txt"
version=$("$checker" --version | sed 's/.* //')
grep -qF "vesk-camprofiles-check $version" "$work/man1.txt" ||
  fail "the page is not of version $version"

# Every diagnostic of --reference, with its level, under DIAGNOSTICS.
"$checker" --reference >"$work/reference.md"
section man1 DIAGNOSTICS >"$work/diagnostics.txt"
count=0
while IFS='|' read -r _ id level _; do
  id=$(echo "$id" | tr -d '` ') level=$(echo "$level" | tr -d ' ')
  [[ $level =~ ^(error|warning|note|fatal)$ ]] || continue
  count=$((count + 1))
  grep -qxF "       $id ($level)" "$work/diagnostics.txt" || fail "DIAGNOSTICS has no '$id ($level)'"
done <"$work/reference.md"
((count > 10)) || fail "--reference lists only $count diagnostics"
for heading in SYNOPSIS DESCRIPTION "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO"; do
  grep -qx "$heading" "$work/man1.txt" || fail "section 1 has no $heading"
done

# The format: the attributes in their order, the frame-rate texts, the bytes.
# The backticks in the patterns below are Markdown's, not commands.
# shellcheck disable=SC2016
order=$(section man5 'ATTRIBUTE ORDER' | sed -nE 's/^ +[0-9]+\. //p' | tr '\n' ' ')
# shellcheck disable=SC2016
attributes=$(grep -E 'attributes, in order' "$work/reference.md" | grep -oE '`[A-Za-z]+`' | tr -d '`' |
  grep -vxE 'Package|EvictedPackage' | tr '\n' ' ')
[[ $order == "$attributes" ]] || fail "ATTRIBUTE ORDER has '$order', --reference '$attributes'"
# shellcheck disable=SC2016
ranges=$(section man5 'FRAME-RATE RANGES' | sed -nE 's/^ +([0-9]+,[0-9]+) +[0-9]+$/\1/p' | tr '\n' ' ')
# shellcheck disable=SC2016
listed=$(grep -E 'values \|' "$work/reference.md" | grep -oE '`[0-9]+,[0-9]+`' | tr -d '`' | tr '\n' ' ')
[[ -n $ranges && $ranges == "$listed" ]] || fail "FRAME-RATE RANGES has '$ranges', --reference '$listed'"
bytes=$(sed -nE 's/^\| bytes a name keeps \| ([0-9]+) \|$/\1/p' "$work/reference.md")
section man5 NAMES | grep -qw "$bytes" || fail "NAMES does not say $bytes bytes"
# shellcheck disable=SC2016
grep -qF "$("$checker" --reference | sed -nE 's/^\| path on the device \| `(.*)` \|$/\1/p')" \
  "$work/man5.txt" || fail "the section 5 page does not name the path on the device"

((failed == 0)) && echo "pages_test: both pages show with no warning and say what the checker says"
exit "$failed"
