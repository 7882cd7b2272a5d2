# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

"""What a build.ninja says, through ninja's own tools (targets, query,
commands), asked in batches: each call loads the whole file."""

import dataclasses
import subprocess


class Error(Exception):
    """ninja refused a call: what it was asked, and its own words."""

    def __init__(self, args, words):
        super().__init__(f"ninja {' '.join(args)} failed: {words}")
        self.words = words


@dataclasses.dataclass
class Edge:
    rule: str
    inputs: list  # explicit
    implicit: list
    order_only: list
    outputs: list  # the targets that take this one as an input


class Ninja:
    def __init__(self, directory, manifest):
        self.directory = directory
        self.manifest = manifest
        self._targets = None

    def _run(self, *args):
        result = subprocess.run(["ninja", "-f", self.manifest, *args], cwd=self.directory,
                                capture_output=True, text=True)
        if result.returncode != 0:
            said = (result.stderr.strip() or result.stdout.strip()).splitlines()
            raise Error(args[:2], said[-1] if said else f"exit status {result.returncode}")
        return result.stdout

    def targets(self):
        """Every target, in the order ninja lists them."""
        if self._targets is None:
            names = []
            for line in self._run("-t", "targets", "all").splitlines():
                name, _, _rule = line.rpartition(": ")
                names.append(name)
            self._targets = names
        return self._targets

    def query(self, *targets):
        """{target: Edge} for the targets given."""
        if not targets:
            return {}
        edges = {}
        edge = None
        section = None
        for line in self._run("-t", "query", *targets).splitlines():
            if not line.startswith(" "):
                edge = Edge("", [], [], [], [])
                edges[line.rstrip(":")] = edge
            elif line.startswith("  input: "):
                edge.rule = line[len("  input: "):]
                section = "input"
            elif line == "  outputs:":
                section = "outputs"
            elif section == "input":
                path = line.strip()
                if path.startswith("|| "):
                    edge.order_only.append(path[3:])
                elif path.startswith("| "):
                    edge.implicit.append(path[2:])
                else:
                    edge.inputs.append(path)
            elif section == "outputs":
                edge.outputs.append(line.strip())
        return edges

    def commands(self, *targets):
        """{target: the command that makes it}. ninja prints the commands in
        the order of the targets, one line each, and names no target beside
        them, so each line must name its target as its output."""
        lines = self._run("-t", "commands", "-s", *targets).splitlines() if targets else []
        if len(lines) == len(targets) and all(f" -o {t} " in f"{l} " for t, l in zip(targets, lines)):
            return dict(zip(targets, lines))
        return {target: self._run("-t", "commands", "-s", target).strip() for target in targets}
