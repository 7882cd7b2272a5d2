#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

# tests/packaging/completion_test.sh CHECKER COMPLETION
# The bash completion as bash-completion loads it: complete -p names its
# function, and the function's COMPREPLY for each line of the table below is
# what the checker itself takes: every option of its --help after "-",
# every diagnostic after --explain, every warning after -Wno-.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checker=$1 completion=$2
# shellcheck source=SCRIPTDIR/../support/tools.sh
source "$here/../support/tools.sh"
need_files completion_test bash-completion /usr/share/bash-completion/bash_completion
# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion
# shellcheck source=/dev/null
source "$completion"
failed=0
fail() { echo "completion_test: $*" >&2; failed=1; }
# compopt works only while readline completes; what it sets is not tested.
# shellcheck disable=SC2317 # called by the completion function under test
compopt() { :; }

[[ $(complete -p vesk-camprofiles-check) == "complete -F _vesk_camprofiles_check vesk-camprofiles-check" ]] ||
  fail "complete -p: $(complete -p vesk-camprofiles-check 2>&1)"

# completed LINE: COMPREPLY, sorted, for the last word of LINE (a line ending
# in a blank completes an empty word), as readline splits it at '='.
completed() {
  local line=$1
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line COMP_POINT=${#line}
  COMPREPLY=()
  _vesk_camprofiles_check vesk-camprofiles-check "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {
  local got
  got=$(completed "$1")
  [[ $got == "$2" ]] || fail "'$1' completes to '$got', not '$2'"
}

# shellcheck disable=SC2016 # the backticks are Markdown's, not a command
warnings=$("$checker" --reference | sed -nE 's/^\| `-W([a-z0-9-]+)` \| warning .*/\1/p')
# shellcheck disable=SC2016 # the backticks are Markdown's, not a command
ids=$("$checker" --reference | sed -nE 's/^\| `(-W)?([a-z0-9-]+)` \| (error|warning|note|fatal) .*/\2/p')
first_warning=$(head -1 <<<"$warnings")
[[ -n $first_warning ]] || fail "--reference lists no warning"

expect "vesk-camprofiles-check --expl" "--explain"
expect "vesk-camprofiles-check --explain dup" "duplicate-name"
expect "vesk-camprofiles-check --explain " "$(sort <<<"$ids" | tr '\n' ' ' | sed 's/ $//')"
expect "vesk-camprofiles-check --color=" "always auto never"
expect "vesk-camprofiles-check --format=s" "sarif"
expect "vesk-camprofiles-check --column-unit=" "byte char"
expect "vesk-camprofiles-check -Wno-${first_warning:0:4}" \
  "$(grep "^${first_warning:0:4}" <<<"$warnings" | sed 's/^/-Wno-/' | sort | tr '\n' ' ' | sed 's/ $//')"
expect "vesk-camprofiles-check -Werror=${first_warning:0:4}" \
  "$(grep "^${first_warning:0:4}" <<<"$warnings" | sort | tr '\n' ' ' | sed 's/ $//')"
expect "vesk-camprofiles-check -Werror=al" "all"
expect "vesk-camprofiles-check --lookup com" ""
expect "vesk-camprofiles-check --sarif-category dup" ""

# After "-", every option word --help names, and no other.
help_words=$("$checker" --help | grep -E '^  -' | sed -E 's/^  //; s/  .*//' | sed 's/, /\n/g' |
  sed -E 's/^(-[a-zA-Z0-9-]*[a-z0-9-]=?).*/\1/; s/^(-W[a-z-]*-)[A-Z]+$/\1/' | sort -u | tr '\n' ' ' | sed 's/ $//')
expect "vesk-camprofiles-check -" "$help_words"

((failed == 0)) && echo "completion_test: every option, -W name and --explain ID completes"
exit "$failed"
