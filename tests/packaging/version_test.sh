#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

# tests/packaging/version_test.sh CHECKER SOURCE_DIR
# One version: the one VERSION holds is the checker's --version, the top
# entry of debian/changelog (its upstream part) and NEWS.md's newest section.
set -euo pipefail
checker=$1 source_dir=$2
version=$(cat "$source_dir/VERSION")
failed=0
said=$("$checker" --version)
[[ $said == "vesk-camprofiles-check $version" ]] || { echo "version_test: --version says '$said', VERSION $version" >&2; failed=1; }
changelog=$(sed -nE '1s/^[^ ]+ \(([^)-]+)(-[^)]*)?\).*/\1/p' "$source_dir/debian/changelog")
[[ $changelog == "$version" ]] || { echo "version_test: debian/changelog is at '$changelog', VERSION at $version" >&2; failed=1; }
news=$(sed -nE 's/^## ([0-9][^ ]*)$/\1/p' "$source_dir/NEWS.md" | head -1)
[[ $news == "$version" ]] || { echo "version_test: NEWS.md's newest section is '$news', VERSION $version" >&2; failed=1; }
((failed == 0)) && echo "version_test: VERSION, --version, debian/changelog and NEWS.md say $version"
exit "$failed"
