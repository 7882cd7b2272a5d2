#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

# tests/packaging/precommit_test.sh CHECKER SOURCE_DIR WORK
# The hook of .pre-commit-hooks.yaml as a user tries it, through pre-commit
# try-repo on this checkout, in a repository of their own: it passes the
# sample and fails a broken file, naming its line, with no network (the
# hook's language is system: CHECKER's directory is put on PATH).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checker=$1 source_dir=$2 work=$3
# shellcheck source=SCRIPTDIR/../support/tools.sh
source "$here/../support/tools.sh"
need precommit_test pre-commit git
rm -rf "$work" && mkdir -p "$work/hooks" "$work/project"
# try-repo takes a repository: this checkout's hook file, committed alone.
cp "$source_dir/.pre-commit-hooks.yaml" "$work/hooks/"
export PRE_COMMIT_HOME=$work/cache GIT_CONFIG_NOSYSTEM=1 HOME=$work
PATH="$(dirname "$checker"):$PATH"
export PATH
git config --global user.email test@example.invalid
git config --global user.name test
git config --global init.defaultBranch main
(cd "$work/hooks" && git init -q && git add . && git commit -qm hooks) || exit 1
cd "$work/project" && git init -q || exit 1
cp "$source_dir/examples/vesk_camprofiles.xml" vesk_camprofiles.xml
cat >vesk_camprofiles.broken.xml <<'XML'
<CamProfiles>
<Package name="com.a" supportedPreviewSizes="" supportedVideoSizes="" supportedPictureSizes="" fpsRange="30,5"/>
</CamProfiles>
XML
git add . || exit 1
failed=0
try() { pre-commit try-repo "$work/hooks" vesk-camprofiles-check --files "$@" >try.log 2>&1; }
if ! try vesk_camprofiles.xml; then
  echo "precommit_test: the hook fails the sample:" >&2; cat try.log >&2; failed=1
fi
if try vesk_camprofiles.broken.xml; then
  echo "precommit_test: the hook passes a broken file:" >&2; cat try.log >&2; failed=1
elif ! grep -qE '^vesk_camprofiles\.broken\.xml:2:[0-9]+: error: ' try.log; then
  echo "precommit_test: the hook fails the broken file without the checker's line:" >&2
  cat try.log >&2; failed=1
fi
# The hook picks the profile files among others by name alone.
: >README.txt && git add README.txt
try README.txt || { echo "precommit_test: the hook fails on a file that is no profile" >&2; failed=1; }
grep -q 'no files to check' try.log ||
  { echo "precommit_test: the hook ran on README.txt:" >&2; cat try.log >&2; failed=1; }
((failed == 0)) && echo "precommit_test: try-repo passes the sample and fails a broken file"
exit "$failed"
