# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

"""Step 4: the gate's own command passes the shipped file and refuses a
file with an error, leaving no output."""

import re
import shlex
import shutil
import subprocess
import sys

from common import Failure, HOST_BIN, PROJECT, at, listing, run


# The check's own profile file with an error, which the gate must refuse.
REFUSED_PROFILE = """\
<?xml version="1.0" encoding="utf-8"?>
<!-- Written by check-device-build: the gate's command must refuse it. -->
<CamProfiles>
    <Package name="com.example.refused" supportedPreviewSizes="" supportedVideoSizes=""
             supportedPictureSizes="" fpsRange="60,60"/>
</CamProfiles>
"""


def check_gate(paths, bp, role, manifest, installed, cmake, places):
    """The gate's command as Soong wrote it, run as sbox runs it (bash -c,
    its output directory in place of __SBOX_OUT_DIR__), with the CMake
    build's checker in place of the host binary that is not built here:
    on the file Android.bp installs, which it must pass unchanged, and on a
    file with an error, which it must refuse, leaving no output."""
    line = manifest.commands(installed.gated)[installed.gated]
    words = shlex.split(line)
    if "-c" not in words or not words[-1].startswith("__SBOX_OUT_DIR__/"):
        raise Failure(f"the gate's command is not in the form expected: {line}")
    command = words[words.index("-c") + 1]
    outputs = [w.removeprefix("__SBOX_OUT_DIR__/") for w in words[words.index("-c") + 2:]]
    for tool in role.host_tools:
        if tool.name in cmake.targets:
            command = command.replace(f"{HOST_BIN}/{tool.name}", shlex.quote(str(cmake.program(tool.name))))
    cmd_prop = role.gate.get("cmd")
    srcs_prop = role.gate.get("srcs")
    cmd_at = at(paths, cmd_prop.value) if cmd_prop else at(paths, role.gate)
    shipped = installed.gate_input.removeprefix(f"{PROJECT}/")

    def run_gate(name, input_path):
        out = paths.run / "gate" / name
        shutil.rmtree(out, ignore_errors=True)
        out.mkdir(parents=True)
        text = command.replace("__SBOX_OUT_DIR__", shlex.quote(str(out)))
        text = text.replace("__SBOX_OUT_FILES__", " ".join(shlex.quote(str(out / o)) for o in outputs))
        if input_path != installed.gate_input:
            text = re.sub(rf"(?<![^\s'\"=]){re.escape(installed.gate_input)}(?![^\s'\";&|)])",
                          lambda _: shlex.quote(str(input_path)), text)
        result = subprocess.run(["bash", "-c", text], cwd=paths.tree, capture_output=True, text=True,
                                errors="replace")
        return result.returncode, places(result.stdout + result.stderr), [out / o for o in outputs]

    status, log, made = run_gate("shipped", installed.gate_input)
    if status != 0:
        where = at(paths, srcs_prop.value) if srcs_prop else cmd_at
        raise Failure(f"the gate {role.gate.name} refuses {shipped}: the platform build would stop there",
                      f"{log}{where}: note: the gate checks the file named here".strip())
    # Warnings pass the gate; the platform build shows them, and so does this.
    sys.stderr.write(log)
    source = paths.tree / installed.gate_input
    if len(made) != 1 or not made[0].is_file() or made[0].read_bytes() != source.read_bytes():
        raise Failure(f"the gate {role.gate.name} does not pass {shipped} on unchanged",
                      f"{cmd_at}: note: the gate's output must be a copy of its input")

    refused = paths.run / "gate/refused-input/vesk_camprofiles.xml"
    refused.parent.mkdir(parents=True, exist_ok=True)
    refused.write_text(REFUSED_PROFILE, encoding="utf-8")
    checker = run([str(cmake.program("vesk-camprofiles-check")), "--quiet", str(refused)])
    if checker.returncode != 1:
        raise Failure(f"the checker exits {checker.returncode}, not 1, on the check's own file with an "
                      f"error ({refused}), so the gate cannot be tried with it", checker.stdout + checker.stderr)
    status, log, made = run_gate("refused", refused)
    left = [str(m) for m in made if m.exists()]
    if status == 0:
        raise Failure(
            f"the gate {role.gate.name} lets a file with an error through: its command ignores the "
            f"checker's exit status",
            f"{cmd_at}: error: the gate's command exits 0 on {refused}, which the checker refuses "
            f"(exit status 1): it ignores the checker's exit status and copies the file all the same; "
            f"copy only when the checker passes, joining the two with &&, as in "
            f"\"$(location vesk-camprofiles-check) --quiet $(in) && cp $(in) $(out)\"")
    if left:
        raise Failure(
            f"the gate {role.gate.name} leaves its output behind on a file with an error",
            f"{cmd_at}: error: the gate's command fails on {refused}, as it must, but leaves "
            f"{listing(left)}: write the output only once the checker has passed the file")
    return shipped
