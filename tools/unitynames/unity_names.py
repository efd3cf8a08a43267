#!/usr/bin/env python3
"""Finds the names that would clash when a target's sources are compiled together in one
unity batch (CMake's UNITY_BUILD, -DHOLE_UNITY=ON).

Compiled one at a time, two sources of a target may each keep a helper of the same name
to themselves (an anonymous namespace, `static`, a namespace-scope constant); compiled as
one unit they redefine it, or one file's overload silently serves the other's call. Which
sources share a batch shifts whenever a file is added, so a clash may surface far from
the change that made it; this check looks at every pair of sources of a target instead.

Reported, per target, a name that two or more sources define at namespace scope (the
anonymous namespace counting as its enclosing one):
  - a function of internal linkage (anonymous namespace or `static`), whatever its
    parameters;
  - a variable of internal linkage (anonymous namespace, `static`, `const`, `constexpr`);
  - a class, struct, union or enum defined there, an enumerator of an unscoped enum, and
    an alias (`using` or `typedef`) unless every source aliases the same type;
  - a macro a source defines and does not #undef, when another source of the target
    defines or names it as well.
Member definitions (`Foo::bar`) and functions of external linkage are left to the linker.
What only the compiler sees (names from headers, `using namespace` at file scope) is left
to the unity build itself.

Usage: unity_names.py <list>...   each <list> names one target's sources, one per line;
the target is the file's name without its extension. Exit status 1 on any clash.
"""
import os
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*")
TOKEN = re.compile(r"""
    (?P<id>[A-Za-z_]\w*)
  | (?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<punct>::|->|\.\.\.|.)
""", re.VERBOSE | re.DOTALL)
TYPE_KEYS = {"class", "struct", "union", "enum"}
# Words that may stand before a declared name without being it.
SPECIFIERS = {"static", "inline", "constexpr", "consteval", "constinit", "const", "volatile", "extern",
              "thread_local", "mutable", "virtual", "explicit", "friend", "typename", "unsigned",
              "signed", "long", "short", "int", "char", "bool", "float", "double", "void", "auto"}


def strip(text):
    """The source without comments and literals (a literal becomes one placeholder
    token), and its preprocessor lines apart: (code, directives)."""
    out = []
    directives = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            j = i
            line = []
            while j < n:
                k = text.find("\n", j)
                k = n if k < 0 else k
                part = text[j:k]
                if part.endswith("\\"):
                    line.append(part[:-1])
                    j = k + 1
                    continue
                line.append(part)
                j = k
                break
            directives.append(re.sub(r"/\*.*?\*/|//.*", " ", " ".join(line)))
            i = j
            continue
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
            continue
        if c in " \t\r":
            out.append(c)
            i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            k = text.find("\n", i)
            i = n if k < 0 else k
            continue
        if text.startswith("/*", i):
            k = text.find("*/", i + 2)
            i = n if k < 0 else k + 2
            out.append(" ")
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(', text[i:i + 24])
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + m.group(1) + '"', i + m.end())
            i = n if end < 0 else end + len(m.group(1)) + 2
            out.append(' "" ')
            continue
        if c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append(' "" ' if c == '"' else " 0 ")
            continue
        out.append(c)
        i += 1
    return "".join(out), directives


def tokens(code):
    for m in TOKEN.finditer(code):
        if m.group("id") or m.group("num"):
            yield m.group(0)
        elif not m.group(0).isspace():
            yield m.group(0)


class FileNames:
    """What one source defines at namespace scope, keyed by (namespace, name)."""

    def __init__(self):
        self.internal = set()  # functions and variables of internal linkage
        self.types = set()     # classes, enums, enumerators
        self.aliases = {}      # key -> the aliased tokens
        self.macros = set()    # defined and not #undef'd at the end
        self.words = set()     # every identifier it uses


def skip_balanced(toks, i):
    """Index past the bracket group opening at toks[i]."""
    pairs = {"{": "}", "(": ")", "[": "]"}
    stack = [pairs[toks[i]]]
    i += 1
    while i < len(toks) and stack:
        t = toks[i]
        if t in pairs:
            stack.append(pairs[t])
        elif t == stack[-1]:
            stack.pop()
        i += 1
    return i


def skip_angles(toks, i):
    """Index past the template argument list opening at toks[i] ('<')."""
    depth = 0
    while i < len(toks):
        t = toks[i]
        if t in "([{":
            i = skip_balanced(toks, i)
            continue
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif t == ";":
            return i
        i += 1
    return i


def declared_name(stmt):
    """The unqualified name a declaration's tokens declare (the last identifier that is
    not a specifier), or None for a qualified one."""
    for k in range(len(stmt) - 1, -1, -1):
        t = stmt[k]
        if IDENT.fullmatch(t) and t not in SPECIFIERS:
            if k > 0 and stmt[k - 1] == "::":
                return None
            return t
    return None


def scan(text, names=None):
    """The names one source defines at namespace scope."""
    names = names or FileNames()
    code, directives = strip(text)
    for d in directives:
        m = re.match(r"#\s*(define|undef)\s+([A-Za-z_]\w*)", d.strip())
        if m and m.group(1) == "define":
            names.macros.add(m.group(2))
        elif m:
            names.macros.discard(m.group(2))
    toks = list(tokens(code))
    names.words.update(t for t in toks if IDENT.fullmatch(t))

    # Scope stack: one entry per open namespace-level brace, (namespace path, anonymous).
    scopes = [((), False)]
    i, n = 0, len(toks)
    while i < n:
        if toks[i] == "}":
            if len(scopes) > 1:
                scopes.pop()
            i += 1
            continue
        if toks[i] == ";":
            i += 1
            continue
        path, anonymous = scopes[-1]
        # One declaration: its tokens up to the ';' or the '{' that ends or opens it.
        stmt = []
        initialised = False
        while i < n:
            t = toks[i]
            if t == "template" and i + 1 < n and toks[i + 1] == "<":
                i = skip_angles(toks, i + 1)
                continue
            if t == "[" and i + 1 < n and toks[i + 1] == "[":
                i = skip_balanced(toks, i)  # an attribute
                continue
            if (t == "<" and stmt and IDENT.fullmatch(stmt[-1]) and stmt[-1] != "operator"
                    and not initialised and "(" not in stmt):
                i = skip_angles(toks, i)
                stmt.append("<>")
                continue
            if t == "=":
                initialised = True
            if t in "([":
                end = skip_balanced(toks, i)
                stmt.append(t)
                stmt.extend(toks[i + 1:end])
                i = end
                # A macro call with no ';' after it ends here.
                if (t == "(" and len(stmt) >= 2 and re.fullmatch(r"[A-Z][A-Z0-9_]*", stmt[0]) and stmt[1] == "("
                        and stmt.count("(") >= 1 and i < n and IDENT.fullmatch(toks[i])
                        and toks[i] not in ("const", "noexcept", "override", "final", "try")
                        and skip_balanced(stmt, 1) == len(stmt)):
                    stmt = ["<macro>"]
                    break
                continue
            if t == ";" or t == "}" or t == "{":
                break
            stmt.append(t)
            i += 1
        if stmt == ["<macro>"]:
            continue
        if i >= n or toks[i] in ";}":
            declare(names, path, anonymous, stmt, body=False)
            continue
        # toks[i] == "{"
        if stmt and stmt[0] == "namespace":
            inner = [t for t in stmt[1:] if IDENT.fullmatch(t) and t != "inline"]
            scopes.append((path + tuple(inner), anonymous or not inner))
            i += 1
            continue
        if stmt[:1] == ["extern"] and stmt[1:2] == ['""']:
            scopes.append((path, anonymous))
            i += 1
            continue
        end = skip_balanced(toks, i)
        if initialised or "(" not in stmt and not (set(stmt) & TYPE_KEYS):
            # An initialiser ({...} or = {...}): the declaration goes on to its ';'.
            declare(names, path, anonymous, stmt, body=False)
            while end < n and toks[end] not in ";}":
                end = skip_balanced(toks, end) if toks[end] in "({[" else end + 1
            i = end
            continue
        declare(names, path, anonymous, stmt, body=True, body_tokens=toks[i:end])
        if "(" in stmt and not (set(stmt) & TYPE_KEYS):
            # A constructor's member initialisers may use braces: on to its body.
            while end < n and toks[end] in (",", "{"):
                if toks[end] == ",":
                    end += 1
                    while end < n and toks[end] not in "{;}":
                        end = skip_balanced(toks, end) if toks[end] in "([" else end + 1
                if end < n and toks[end] == "{":
                    end = skip_balanced(toks, end)
        i = end
    return names


def declare(names, path, anonymous, stmt, body, body_tokens=()):
    if not stmt:
        return
    head = stmt[0]
    if head in ("using", "typedef"):
        if head == "using" and len(stmt) > 2 and stmt[2] == "=" and IDENT.fullmatch(stmt[1]):
            names.aliases[(path, stmt[1])] = " ".join(stmt[3:])
        elif head == "typedef" and "(" not in stmt:
            name = declared_name(stmt)
            if name:
                names.aliases[(path, name)] = " ".join(stmt[1:-1])
        return
    if head in ("static_assert", "namespace", "friend", "template"):
        return
    type_at = next((k for k, t in enumerate(stmt) if t in TYPE_KEYS), None)
    paren = stmt.index("(") if "(" in stmt else None
    if type_at is not None and (paren is None or type_at < paren) and "=" not in stmt[:type_at]:
        if not body:
            return  # a forward declaration, or a variable of an elaborated type
        k = type_at + 1
        if stmt[type_at] == "enum" and k < len(stmt) and stmt[k] in ("class", "struct"):
            k += 1
        while k < len(stmt) and stmt[k] == "[":
            k = skip_balanced(stmt, k)
        name = stmt[k] if k < len(stmt) and IDENT.fullmatch(stmt[k]) else None
        if name and not (k + 1 < len(stmt) and stmt[k + 1] in ("::", "<>")):
            names.types.add((path, name))
        if stmt[type_at] == "enum" and stmt[type_at + 1:type_at + 2] not in (["class"], ["struct"]):
            # Unscoped enumerators live in the enclosing namespace.
            for j, t in enumerate(body_tokens):
                if IDENT.fullmatch(t) and body_tokens[j - 1] in ("{", ","):
                    names.types.add((path, t))
        return
    internal = anonymous or "static" in stmt
    if paren is not None and not ("=" in stmt and stmt.index("=") < paren):
        # A function (defined when it has a body), or a variable built by a constructor call.
        name = stmt[paren - 1] if paren > 0 and IDENT.fullmatch(stmt[paren - 1]) else None
        if name is None or (paren > 1 and stmt[paren - 2] == "::") or name in SPECIFIERS:
            return
        if paren == 1:
            return  # NAME(...): a macro's call, not a declaration
        if body and internal:
            names.internal.add((path, name))
        return
    # A variable.
    decl = stmt[:stmt.index("=")] if "=" in stmt else stmt
    if "[" in decl:
        decl = decl[:decl.index("[")]
    if "extern" in decl:
        return
    name = declared_name(decl)
    if name and (internal or "const" in decl or "constexpr" in decl):
        names.internal.add((path, name))


def clashes(files):
    """Clash lines for one target's {path: FileNames}."""
    found = []

    def where(key):
        ns = "::".join(key[0])
        return f"{ns}::{key[1]}" if ns else key[1]

    def report(kind, key, holders):
        if len(holders) > 1:
            found.append(f"{kind} {where(key)}: " + ", ".join(sorted(holders)))

    by_key = {}
    for path, f in files.items():
        for key in f.internal | f.types:
            by_key.setdefault(key, set()).add(path)
    for key, holders in sorted(by_key.items()):
        report("name", key, holders)
    aliases = {}
    for path, f in files.items():
        for key, target in f.aliases.items():
            aliases.setdefault(key, {})[path] = target
    for key, held in sorted(aliases.items()):
        if len(set(held.values())) > 1 or key in by_key:
            report("alias", key, set(held) | by_key.get(key, set()))
    for path, f in sorted(files.items()):
        for macro in sorted(f.macros):
            users = {p for p, g in files.items() if p != path and (macro in g.words or macro in g.macros)}
            if users:
                report("macro", ((), macro), {path + " (defines it)"} | users)
    return found


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    failed = False
    root = os.path.commonpath([os.path.abspath(a) for a in argv[1:]])
    for listing in argv[1:]:
        target = os.path.splitext(os.path.basename(listing))[0]
        with open(listing, encoding="utf-8") as f:
            sources = [line.strip() for line in f if line.strip()]
        files = {}
        for src in sources:
            if not src.endswith((".cpp", ".cc", ".cxx")) or not os.path.exists(src):
                continue
            with open(src, encoding="utf-8", errors="replace") as f:
                files[src] = scan(f.read())
        common = os.path.commonpath(list(files)) if len(files) > 1 else root
        for line in clashes(files):
            failed = True
            print(f"{target}: {line.replace(common + os.sep, '')}")
    if failed:
        print("unity batches: rename the file-local names above (or share one helper in a header) "
              "so the sources of a target can be compiled as one unit", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
