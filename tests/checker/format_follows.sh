#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

# tests/checker/format_follows.sh SOURCE_DIR WORK_DIR
# The format is defined once: change the frame-rate table and one attribute
# name in a copy of its header, and the library, the checker's notes, the
# README's tables (as --reference prints them) and the help of the
# diagnostics (--explain) must all follow, with no other edit.
set -euo pipefail
src=$1
work=$2
rm -rf "$work" && mkdir -p "$work/tree"
cp -r "$src/CMakeLists.txt" "$src/VERSION" "$src/cmake" "$src/include" "$src/src" "$src/tools" "$src/examples" \
  "$work/tree/"
header=$work/tree/src/ProfileFormat.h
# The last row of the table, however clang-format lays it out.
sed -i -z -E 's/(\{[[:space:]\\]*"30,30", 8[[:space:]\\]*\})/\1, {"60,60", 9}/' "$header"
sed -i -e 's/"fpsRange",$/"frameRate",/' "$header"
for edit in '{"60,60", 9}' '"frameRate",'; do
  grep -qF "$edit" "$header" || { echo "format_follows: the edit $edit no longer applies to $header" >&2; exit 1; }
done
cmake -S "$work/tree" -B "$work/out" -G Ninja -Wno-dev -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/out" --target vesk-camprofiles-check >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; exit 1; }
checker=$work/out/tools/vesk-camprofiles-check

sizes='supportedPreviewSizes="" supportedVideoSizes="" supportedPictureSizes=""'
cat >"$work/profiles.xml" <<XML
<CamProfiles>
<Package name="com.a" $sizes frameRate="60,60"/>
<Package name="com.b" $sizes frameRate="61,61"/>
<Package name="com.c" $sizes fpsRange="5,30"/>
</CamProfiles>
XML
status=0
"$checker" -q "$work/profiles.xml" --lookup com.a >"$work/out.txt" 2>"$work/err.txt" || status=$?
fail=0
expect() {  # expect FILE LINE
  grep -qxF -- "$2" "$1" || { echo "format_follows: $1 lacks: $2" >&2; fail=1; }
}
[[ $status == 1 ]] || { echo "format_follows: the checker exited $status, not 1" >&2; fail=1; }
expect "$work/out.txt" "lookup com.a: Package [1/3] supportedPreviewSizes [] supportedVideoSizes [] supportedPictureSizes [] frameRate [60,60]"
f=$work/profiles.xml
expect "$work/err.txt" "$f:3:96: note: frameRate must be empty or one of 10,10 15,15 5,20 15,20 20,20 24,24 5,30 30,30 60,60, not '61,61' [note-fps-range]"
expect "$work/err.txt" "$f:4:96: note: the fifth attribute must be 'frameRate', not 'fpsRange' [note-wrong-attribute]"
"$checker" --reference >"$work/reference.md"
# shellcheck disable=SC2016 # the backticks are Markdown's, to be matched as written
expect "$work/reference.md" '| `Package` attributes, in order | `name`, `supportedPreviewSizes`, `supportedVideoSizes`, `supportedPictureSizes`, `frameRate` |'
# shellcheck disable=SC2016 # the backticks are Markdown's, to be matched as written
expect "$work/reference.md" '| `frameRate` values | empty, `10,10`, `15,15`, `5,20`, `15,20`, `20,20`, `24,24`, `5,30`, `30,30`, `60,60` |'
"$checker" --explain note-fps-range >"$work/explain.txt"
tr '\n' ' ' <"$work/explain.txt" >"$work/explain-unwrapped.txt"
for word in "The frameRate value" "24,24 5,30 30,30 60,60, without blanks"; do
  grep -qF -- "$word" "$work/explain-unwrapped.txt" ||
    { echo "format_follows: --explain note-fps-range lacks: $word" >&2; fail=1; }
done
! grep -q fpsRange "$work/explain.txt" ||
  { echo "format_follows: --explain note-fps-range still names fpsRange" >&2; fail=1; }
if ((fail)); then
  sed 's/^/  /' "$work/err.txt" >&2
  exit 1
fi
echo "format_follows: the library, the checker's notes, the reference tables and the help follow the header"
