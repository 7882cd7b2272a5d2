# SPDX-License-Identifier: Apache-2.0
# Copyright 2027 The libvesk_camprofiles Authors

"""links_test.py SOURCE_DIR
links_test.py --front-door SOURCE_DIR

The README and the pages of docs/ as a reader follows them: every relative
link names a file or directory of the tree, every #anchor a heading of the
page it points into (as the Markdown renderers of code hosts make anchors
from headings), every page of docs/ is linked from the README, and every
page opens, after its title, with who it is for. With --front-door, the
README as a front door instead: at most 400 lines, and its first block the
two set-up commands, each a script of the tree. Prints each fault as
PAGE:LINE: ..., and exits 1 on any."""

import pathlib
import re
import sys

LINK = re.compile(r"(?<!!)\[(?:[^\[\]]|\[[^\]]*\])*\]\(([^()\s]+)(?:\s+\"[^\"]*\")?\)")
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def prose_lines(text, code=False):
    """(line number, line) of the text outside fenced code blocks, with
    inline code blanked unless code is true, so that a link shown as code is
    not followed."""
    fence = None
    for number, line in enumerate(text.split("\n"), 1):
        stripped = line.lstrip()
        if fence is None and stripped.startswith(("```", "~~~")):
            fence = stripped[:3]
            continue
        if fence is not None:
            if stripped.startswith(fence):
                fence = None
            continue
        yield number, line if code else re.sub(r"(`+)(.+?)\1", lambda m: " " * len(m.group(0)), line)


def anchor_of(heading):
    """The anchor a heading gets: lower case, inline code's backticks and
    other punctuation dropped, blanks made hyphens."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors_of(path):
    """Every anchor of the page's headings; a repeated one gets -1, -2, ..."""
    found = set()
    counts = {}
    for _, line in prose_lines(path.read_text(encoding="utf-8"), code=True):
        match = re.match(r"#{1,6}\s+(.*?)\s*#*\s*$", line)
        if not match:
            continue
        anchor = anchor_of(match.group(1))
        n = counts.get(anchor, 0)
        counts[anchor] = n + 1
        found.add(anchor if n == 0 else f"{anchor}-{n}")
    return found


def opens_with_its_reader(path):
    """Whether the first paragraph after the page's title says who it is for."""
    lines = path.read_text(encoding="utf-8").split("\n")
    if not lines or not lines[0].startswith("# "):
        return False
    rest = [line for line in lines[1:] if line.strip()]
    return bool(rest) and rest[0].startswith("For ")


SETUP_COMMANDS = ["bash scripts/run-sample", "bash scripts/run-tests"]
README_MOST_LINES = 400


def front_door_faults(top):
    """The README stays short, and the first thing it shows is how to start."""
    faults = []
    text = (top / "README.md").read_text(encoding="utf-8")
    lines = text.split("\n")
    if len(lines) - 1 > README_MOST_LINES:
        faults.append(f"README.md: {len(lines) - 1} lines; a front door has at most {README_MOST_LINES}")
    fences = [i for i, line in enumerate(lines) if line.startswith("```")]
    # The first block's commands, each without its comment.
    block = [line.split("#")[0].strip() for line in lines[fences[0] + 1:fences[1]]] \
        if len(fences) >= 2 else []
    if block != SETUP_COMMANDS:
        where = fences[0] + 1 if fences else 1
        faults.append(f"README.md:{where}: its first block is not the two set-up commands "
                      f"{SETUP_COMMANDS}, one a line")
    for command in SETUP_COMMANDS:
        if not (top / command.split()[1]).is_file():
            faults.append(f"README.md: {command}: no such script")
    return faults


def main(argv):
    if argv[1] == "--front-door":
        faults = front_door_faults(pathlib.Path(argv[2]).resolve())
        for fault in faults:
            print(f"links_test: {fault}", file=sys.stderr)
        return 1 if faults else 0
    top = pathlib.Path(argv[1]).resolve()
    readme = top / "README.md"
    pages = [readme] + sorted((top / "docs").glob("*.md"))
    faults = []
    linked = set()
    for page in pages:
        name = page.relative_to(top)
        text = page.read_text(encoding="utf-8")
        for number, line in prose_lines(text):
            for match in LINK.finditer(line):
                target = match.group(1)
                if SCHEME.match(target):
                    continue
                path_part, _, anchor = target.partition("#")
                resolved = (page.parent / path_part).resolve() if path_part else page
                where = f"{name}:{number}"
                if top != resolved and top not in resolved.parents:
                    faults.append(f"{where}: {target} points outside the tree")
                    continue
                if not resolved.exists():
                    faults.append(f"{where}: {target} names no file of the tree")
                    continue
                if page == readme:
                    linked.add(resolved)
                if anchor and resolved.suffix == ".md" and anchor not in anchors_of(resolved):
                    faults.append(f"{where}: {target}: {resolved.relative_to(top)} has no heading "
                                  f"whose anchor is #{anchor}")
    for page in pages[1:]:
        if page not in linked:
            faults.append(f"README.md: no link to {page.relative_to(top)}")
        if not opens_with_its_reader(page):
            faults.append(f"{page.relative_to(top)}:2: the page does not open, after its title, "
                          f"with who it is for (\"For ...\")")
    for fault in faults:
        print(f"links_test: {fault}", file=sys.stderr)
    if not faults:
        print(f"links_test: {len(pages)} pages, every link resolves")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
