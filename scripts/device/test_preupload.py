# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

"""test-preupload: PREUPLOAD.cfg as the upload hook reads and runs it.

In a tree that holds a copy of the project at vendor/vesk/camprofiles, as a
git repository of its own, the test makes two commits: one that only edits
the README, and one that breaks the shipped profile file. It reads
PREUPLOAD.cfg with configparser, as the upload hook does, and runs each hook
script in the project's directory, with ${REPO_ROOT} the tree's top and
${PREUPLOAD_COMMIT} and ${PREUPLOAD_FILES} from the commit: the hooks must
pass the first and fail the second, with the checker's error. Each runs with
the project's own build of the checker, then with a host checker the
platform build made, which the hooks must take instead.

Then a device's project beside it, device/acme/camera, a repository of its
own whose filegroup gives the gate the device's profile file, with the
PREUPLOAD.cfg of examples/device: its hook must pass a commit that touches
no profile file and fail the one that breaks the device's, and check the
device's file when a commit changes only the filegroup's Android.bp; and
docs/device-build.md must show that hook as it is."""

import configparser
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

TOP = pathlib.Path(__file__).resolve().parent.parent.parent
WORK = TOP / "out/device-build/preupload"
PROJECT = "vendor/vesk/camprofiles"
SHIPPED = "examples/vesk_camprofiles.xml"
DEVICE = "device/acme/camera"
DEVICE_FILE = "camera/vesk_camprofiles.xml"
DEVICE_BLUEPRINT = """\
filegroup {
    name: "my_device_camprofiles",
    srcs: ["vesk_camprofiles.xml"],
}
"""


class Failed(Exception):
    pass


def git(project, *args):
    result = subprocess.run(["git", "-C", str(project), "-c", "user.name=Preupload Test",
                             "-c", "user.email=preupload@example.com", *args],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise Failed(f"git {' '.join(args)}: {result.stderr.strip()}")
    return result.stdout


def commit(project, message, edit):
    edit(project)
    git(project, "commit", "-q", "-a", "-m", message)
    sha = git(project, "rev-parse", "HEAD").strip()
    files = git(project, "diff-tree", "--no-commit-id", "--name-only", "-r", sha).split()
    return sha, files


def read_config(project):
    # The hook's own reading: no interpolation, so ${...} stays for it to
    # expand, and option names as written.
    config = configparser.RawConfigParser()
    config.optionxform = str
    with open(project / "PREUPLOAD.cfg") as f:
        config.read_file(f)
    return config


def expand(command, tree, sha, files):
    words = []
    for word in shlex.split(command):
        if word == "${PREUPLOAD_FILES}":
            words += files
            continue
        words.append(word.replace("${REPO_ROOT}", str(tree)).replace("${PREUPLOAD_COMMIT}", sha))
    left = [w for w in words if re.search(r"\$\{[A-Z_]+\}", w)]
    if left:
        raise Failed(f"a hook names a variable the upload hook does not set: {left[0]}")
    return words


def expect_hooks(run, hooks, what, must_pass, profile):
    """The line that says a run of hooks did what it must: pass, or fail
    with the checker's error in profile."""
    status, output = run
    if must_pass and status != 0:
        raise Failed(f"{hooks} failed {what}:\n{output}")
    if not must_pass:
        if status == 0:
            raise Failed(f"{hooks} passed {what}:\n{output}")
        if not re.search(rf"^{re.escape(profile)}:\d+:\d+: error: rejected Package", output, re.M):
            raise Failed(f"{hooks} failed {what} without the checker's error:\n{output}")
    return f"ok   {'passes' if must_pass else 'fails'} {what}"


def run_hooks(config, project, tree, sha, files):
    """(status, output) of every hook script, worst first."""
    worst, output = 0, ""
    # As an integrator's shell has it: no platform build's output, and
    # Python writing bytecode where it may.
    env = {k: v for k, v in os.environ.items()
           if k not in ("ANDROID_HOST_OUT", "OUT_DIR", "PYTHONDONTWRITEBYTECODE")}
    for name, command in config.items("Hook Scripts"):
        result = subprocess.run(expand(command, tree, sha, files), cwd=project, env=env,
                                capture_output=True, text=True)
        worst = max(worst, result.returncode)
        output += f"[{name}] exit {result.returncode}\n{result.stdout}{result.stderr}"
    return worst, output


def check_builtins(config, project):
    """The built-in hooks as platform projects declare them, clang_format
    over every C and C++ extension the project's sources have."""
    for hook in ("bpfmt", "clang_format"):
        if config.get("Builtin Hooks", hook, fallback="") != "true":
            raise Failed(f"[Builtin Hooks] does not turn on {hook}")
    options = shlex.split(config.get("Builtin Hooks Options", "clang_format", fallback=""))
    for pair in (["--commit", "${PREUPLOAD_COMMIT}"], ["--style", "file"]):
        if not any(options[i:i + 2] == pair for i in range(len(options))):
            raise Failed(f"clang_format's options lack {' '.join(pair)}")
    if "--extensions" not in options:
        raise Failed("clang_format's options name no --extensions")
    extensions = set(options[options.index("--extensions") + 1].split(","))
    used = {p.suffix[1:] for d in ("include", "src", "tools", "tests", "fuzz", "bench")
            for p in (project / d).rglob("*") if p.suffix in (".c", ".h", ".cc", ".cpp", ".hpp", ".cxx")}
    if used - extensions:
        raise Failed(f"clang_format's --extensions leave out {', '.join(sorted(used - extensions))}")
    if not (project / ".clang-format").is_file():
        raise Failed("--style file finds no .clang-format at the project's top")


def break_profile(path):
    text = path.read_text()
    if 'fpsRange="5,30"' not in text:
        raise Failed(f"{path.name} no longer has the fpsRange the test breaks")
    path.write_text(text.replace('fpsRange="5,30"', 'fpsRange="5,60"', 1))


def check_device_project(tree, project):
    """The hook a device's project copies, on that project's commits."""
    said = []
    gate_from = '"examples/vesk_camprofiles.xml"'
    text = (project / "Android.bp").read_text()
    if gate_from not in text:
        raise Failed(f"Android.bp's gate no longer checks {gate_from}")
    # The integrator's edit of the project's Android.bp, in the tree.
    (project / "Android.bp").write_text(text.replace(gate_from, '":my_device_camprofiles"', 1))
    device = tree / DEVICE
    (device / "camera").mkdir(parents=True)
    (device / "camera/Android.bp").write_text(DEVICE_BLUEPRINT)
    shutil.copy(TOP / SHIPPED, device / DEVICE_FILE)
    shutil.copy(TOP / "examples/device/PREUPLOAD.cfg", device / "PREUPLOAD.cfg")
    (device / "README").write_text("The acme camera's files.\n")
    git(device, "init", "-q")
    git(device, "add", "-A")
    git(device, "commit", "-q", "-m", "The device's camera files")
    config = read_config(device)
    # The integrator copies the line from the device-build page: it must be
    # the one run here.
    page = (TOP / "docs/device-build.md").read_text()
    for name, command in config.items("Hook Scripts"):
        if f"\n   {name} = {command}\n" not in page:
            raise Failed(f"docs/device-build.md does not show the hook of examples/device/PREUPLOAD.cfg: "
                         f"{name} = {command}")
    cases = (
        ("README: one more line", lambda d: (d / "README").write_text("The acme camera's files, and more.\n"),
         ["README"], True),
        ("A frame-rate range no device takes", lambda d: break_profile(d / DEVICE_FILE), [DEVICE_FILE], False),
        # The device's file broken above, and now the filegroup's Android.bp
        # alone changes: the hook checks the file all the same.
        ("The filegroup, laid out again", lambda d: (d / "camera/Android.bp").write_text(
            DEVICE_BLUEPRINT.replace('    srcs: ["vesk_camprofiles.xml"],\n', '    srcs: [\n        '
                                     '"vesk_camprofiles.xml",\n    ],\n')), ["camera/Android.bp"], False),
    )
    for message, edit, changes, must_pass in cases:
        sha, files = commit(device, message, edit)
        if files != changes:
            raise Failed(f"the commit \"{message}\" changes {files}, not {changes}")
        what = f"in the device's project, the commit changing {' '.join(files)}"
        said.append(expect_hooks(run_hooks(config, device, tree, sha, files), "the device's hook",
                                 what, must_pass, DEVICE_FILE))
    return said


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    tree = WORK / "tree"
    project = tree / PROJECT
    shutil.copytree(TOP, project, symlinks=True,
                    ignore=lambda d, names: [n for n in names if d == str(TOP) and n in ("out", ".git")])
    said = []
    try:
        git(project, "init", "-q")
        git(project, "add", "-A")
        git(project, "commit", "-q", "-m", "The project as it stands")
        config = read_config(project)
        check_builtins(config, project)
        good = commit(project, "README: one more line",
                      lambda p: (p / "README.md").write_text((p / "README.md").read_text() + "\nOne more line.\n"))

        bad = commit(project, "A frame-rate range no device takes", lambda p: break_profile(p / SHIPPED))
        if bad[1] != [SHIPPED]:
            raise Failed(f"the breaking commit changes {bad[1]}, not {SHIPPED} alone")

        platform_bin = tree / "out/host/linux-x86/bin"
        for checker in ("the project's own build", "the platform build's host checker"):
            if checker != "the project's own build":
                # A host checker as the platform build installs it, which
                # notes each run; the project's own build must then stay
                # unmade.
                kept = project / "out/preupload-kept"
                os.rename(project / "out/preupload", kept)
                platform_bin.mkdir(parents=True)
                (platform_bin / "vesk-camprofiles-check").write_text(
                    "#!/bin/sh\n"
                    f'echo "$@" >>{shlex.quote(str(WORK / "platform-checker.log"))}\n'
                    f"LD_LIBRARY_PATH={shlex.quote(str(kept))} "
                    f'exec {shlex.quote(str(kept / "tools/vesk-camprofiles-check"))} "$@"\n')
                (platform_bin / "vesk-camprofiles-check").chmod(0o755)
            for (sha, files), must_pass in ((good, True), (bad, False)):
                what = f"with {checker}, the commit changing {' '.join(files)}"
                said.append(expect_hooks(run_hooks(config, project, tree, sha, files), "the hooks",
                                         what, must_pass, SHIPPED))
            if checker != "the project's own build":
                log = WORK / "platform-checker.log"
                if not log.exists() or SHIPPED not in log.read_text():
                    raise Failed("the hooks did not run the platform build's host checker")
                if (project / "out/preupload").exists():
                    raise Failed("the hooks built the project's own checker beside the platform build's")
        said += check_device_project(tree, project)
        # The hooks run in a device tree's checkout, where anything they
        # leave shows in every status of it. (The device project's case
        # edits Android.bp itself.)
        left = "".join(line + "\n" for line in git(project, "status", "--porcelain").splitlines()
                       if line.startswith("??"))
        if left:
            raise Failed(f"the hooks leave files in the project's checkout:\n{left}")
        said.append("ok   the hooks leave nothing in the project's checkout")
    except Failed as failure:
        print("\n".join(said + [f"FAIL {failure}"]))
        print("test-preupload: error: PREUPLOAD.cfg's hooks do not do what an upload needs", file=sys.stderr)
        return 1
    print("\n".join(said))
    print("test-preupload: PREUPLOAD.cfg read as the upload hook reads it; its hooks pass the README's "
          "commit and fail the one that breaks the profile file, and so does the device project's hook of "
          "examples/device/PREUPLOAD.cfg")
    return 0


if __name__ == "__main__":
    sys.exit(main())
