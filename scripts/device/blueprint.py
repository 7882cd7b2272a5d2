# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

"""Reads an Android.bp as Blueprint does, keeping where each module, property
and value stands, so that a message can point at the line that changed."""

import dataclasses
import re


class ParseError(Exception):
    def __init__(self, line, col, text):
        super().__init__(f"{line}:{col}: {text}")
        self.line, self.col, self.text = line, col, text


@dataclasses.dataclass
class Value:
    """A value as written: kind is string, bool, int, list, map, variable or
    plus (the concatenation of items)."""

    kind: str
    value: object
    line: int
    col: int
    start: int
    end: int


@dataclasses.dataclass
class Property:
    name: str
    value: Value
    line: int
    col: int
    start: int
    end: int


@dataclasses.dataclass
class Module:
    type: str
    properties: dict
    line: int
    col: int
    start: int
    end: int

    @property
    def name(self):
        prop = self.properties.get("name")
        return prop.value.value if prop and prop.value.kind == "string" else None

    def get(self, name):
        """The property at a dotted path (vndk.enabled), or None."""
        props = self.properties
        prop = None
        for part in name.split("."):
            if props is None or part not in props:
                return None
            prop = props[part]
            props = prop.value.value if prop.value.kind == "map" else None
        return prop


@dataclasses.dataclass
class File:
    text: str
    modules: list
    variables: dict

    def module(self, name):
        return next((m for m in self.modules if m.name == name), None)

    def of_type(self, *types):
        return [m for m in self.modules if m.type in types]

    def evaluate(self, value):
        """The plain Python value of a Value: str, bool, int, list or dict."""
        if value.kind == "variable":
            if value.value not in self.variables:
                raise ParseError(value.line, value.col, f"undefined variable {value.value}")
            return self.evaluate(self.variables[value.value])
        if value.kind == "list":
            return [self.evaluate(item) for item in value.value]
        if value.kind == "map":
            return {name: self.evaluate(prop.value) for name, prop in value.value.items()}
        if value.kind == "plus":
            items = [self.evaluate(item) for item in value.value]
            total = items[0]
            for item in items[1:]:
                total = total + item
            return total
        return value.value

    def strings(self, module, name):
        """The strings of a list property (or of a string one), each with the
        Value it comes from where it is written in the module itself."""
        prop = module.get(name)
        if prop is None:
            return []
        found = []

        def walk(value):
            if value.kind == "string":
                found.append((value.value, value))
            elif value.kind in ("list", "plus"):
                for item in value.value:
                    walk(item)
            elif value.kind == "variable":
                for text in _flatten(self.evaluate(value)):
                    found.append((text, value))

        walk(prop.value)
        return found

    def position(self, offset):
        line = self.text.count("\n", 0, offset) + 1
        return line, offset - (self.text.rfind("\n", 0, offset) + 1) + 1


def _flatten(value):
    if isinstance(value, list):
        for item in value:
            yield from _flatten(item)
    elif isinstance(value, str):
        yield value


_TOKEN = re.compile(
    r"""(?P<space>[ \t\r\n]+)
      | (?P<comment>//[^\n]*|/\*.*?\*/)
      | (?P<string>"(?:[^"\\\n]|\\.)*"|`[^`]*`)
      | (?P<int>-?[0-9]+)
      | (?P<ident>[A-Za-z_][A-Za-z0-9_]*)
      | (?P<op>\+=|[{}\[\](),:=+])""",
    re.VERBOSE | re.DOTALL,
)

_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "a": "\a", "b": "\b",
            "f": "\f", "v": "\v"}


def _unquote(text, line, col):
    if text.startswith("`"):
        return text[1:-1]
    out = []
    i = 1
    while i < len(text) - 1:
        c = text[i]
        if c == "\\":
            nxt = text[i + 1]
            if nxt in _ESCAPES:
                out.append(_ESCAPES[nxt])
                i += 2
                continue
            if nxt in "xuU0123":
                width = {"x": 2, "u": 4, "U": 8}.get(nxt)
                digits = text[i + 2:i + 2 + width] if width else text[i + 1:i + 4]
                base = 16 if width else 8
                out.append(chr(int(digits, base)))
                i += 2 + width if width else 4
                continue
            raise ParseError(line, col, f"unknown escape \\{nxt}")
        out.append(c)
        i += 1
    return "".join(out)


class _Parser:
    def __init__(self, text):
        self.text = text
        self.tokens = []
        pos = 0
        line, line_start = 1, 0
        while pos < len(text):
            match = _TOKEN.match(text, pos)
            if not match:
                raise ParseError(line, pos - line_start + 1, f"unexpected {text[pos]!r}")
            kind = match.lastgroup
            if kind not in ("space", "comment"):
                self.tokens.append((kind, match.group(), line, pos - line_start + 1, pos, match.end()))
            chunk = match.group()
            newlines = chunk.count("\n")
            if newlines:
                line += newlines
                line_start = pos + chunk.rfind("\n") + 1
            pos = match.end()
        self.i = 0

    def peek(self):
        return self.tokens[self.i] if self.i < len(self.tokens) else ("eof", "", 0, 0, len(self.text), len(self.text))

    def take(self, kind=None, text=None):
        token = self.peek()
        if (kind and token[0] != kind) or (text and token[1] != text):
            want = text or kind
            raise ParseError(token[2], token[3], f"expected {want}, found {token[1] or 'the end'}")
        self.i += 1
        return token

    def file(self):
        modules, variables = [], {}
        while self.peek()[0] != "eof":
            ident = self.take("ident")
            after = self.peek()
            if after[1] in ("=", "+="):
                self.take()
                value = self.expression()
                if after[1] == "+=" and ident[1] in variables:
                    first = variables[ident[1]]
                    value = Value("plus", [first, value], first.line, first.col, first.start, value.end)
                variables[ident[1]] = value
            else:
                closing = {"{": "}", "(": ")"}.get(after[1])
                if not closing:
                    raise ParseError(after[2], after[3], f"expected {{ after {ident[1]}")
                self.take()
                props = self.properties(closing)
                end = self.take("op", closing)
                modules.append(Module(ident[1], props, ident[2], ident[3], ident[4], end[5]))
        return File(self.text, modules, variables)

    def properties(self, closing):
        props = {}
        while self.peek()[1] != closing:
            name = self.take("ident")
            sep = self.peek()
            if sep[1] not in (":", "="):
                raise ParseError(sep[2], sep[3], f"expected : after {name[1]}")
            self.take()
            value = self.expression()
            if name[1] in props:
                raise ParseError(name[2], name[3], f"property {name[1]} set twice")
            props[name[1]] = Property(name[1], value, name[2], name[3], name[4], value.end)
            if self.peek()[1] == ",":
                self.take()
            elif self.peek()[1] != closing:
                token = self.peek()
                raise ParseError(token[2], token[3], f"expected , or {closing}")
        return props

    def expression(self):
        first = self.value()
        items = [first]
        while self.peek()[1] == "+":
            self.take()
            items.append(self.value())
        if len(items) == 1:
            return first
        return Value("plus", items, first.line, first.col, first.start, items[-1].end)

    def value(self):
        token = self.take()
        kind, text, line, col, start, end = token
        if kind == "string":
            return Value("string", _unquote(text, line, col), line, col, start, end)
        if kind == "int":
            return Value("int", int(text), line, col, start, end)
        if kind == "ident":
            if text in ("true", "false"):
                return Value("bool", text == "true", line, col, start, end)
            return Value("variable", text, line, col, start, end)
        if text == "[":
            items = []
            while self.peek()[1] != "]":
                items.append(self.expression())
                if self.peek()[1] == ",":
                    self.take()
                elif self.peek()[1] != "]":
                    token = self.peek()
                    raise ParseError(token[2], token[3], "expected , or ]")
            close = self.take("op", "]")
            return Value("list", items, line, col, start, close[5])
        if text == "{":
            props = self.properties("}")
            close = self.take("op", "}")
            return Value("map", props, line, col, start, close[5])
        raise ParseError(line, col, f"unexpected {text}")


def parse(text):
    return _Parser(text).file()


def read(path):
    with open(path, encoding="utf-8") as f:
        return parse(f.read())
