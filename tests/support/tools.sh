# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors
# shellcheck shell=bash

# need NAME TOOL...: the test script NAME needs each TOOL on PATH. Where one
# is missing it exits 77, which CTest reads as skipped (SKIP_RETURN_CODE),
# naming it; where the run asks for every test (VESK_ALL_TESTS=1, as CI and
# scripts/run-tests do), it exits 1 instead.
need() {
  local name=$1 tool missing=()
  shift
  for tool in "$@"; do command -v "$tool" >/dev/null || missing+=("$tool"); done
  ((${#missing[@]} == 0)) && return 0
  if [[ ${VESK_ALL_TESTS-} == 1 ]]; then
    echo "$name: ${missing[*]} not installed, and VESK_ALL_TESTS asks for every test" >&2
    exit 1
  fi
  echo "$name: skipped: needs ${missing[*]}, not installed" >&2
  exit 77
}

# need_files NAME WHAT PATH: as need, for a file or directory that a package
# (WHAT) installs.
need_files() {
  [[ -e $3 ]] && return 0
  if [[ ${VESK_ALL_TESTS-} == 1 ]]; then
    echo "$1: $2 not installed ($3), and VESK_ALL_TESTS asks for every test" >&2
    exit 1
  fi
  echo "$1: skipped: needs $2 ($3), not installed" >&2
  exit 77
}
