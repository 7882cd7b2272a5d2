# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

"""Before starting, and step 1: a path the tools can hold, and bpfmt -d
printing nothing."""


from common import Failure, run


def check_path(paths):
    """The tools take any path but one with a line break, which ninja's
    and CMake's files cannot hold; say so before anything is built."""
    for path in (paths.top, paths.run):
        if any(ord(c) < 0x20 for c in str(path)):
            raise Failure(f"the path {str(path)!r} holds a line break or another control character, "
                          "which CMake's cache and ninja's files cannot hold: move the checkout "
                          "to a path without one")


# Step 1 -------------------------------------------------------------------


def check_format(paths):
    result = run(["bpfmt", "-d", str(paths.blueprint)])
    if result.returncode != 0 or result.stdout.strip():
        raise Failure(f"bpfmt would change {paths.name}:\n{result.stdout}{result.stderr}".rstrip())
