#!/usr/bin/env python3
"""Lists what would go wrong if the given C++ files were compiled together (a unity build).

  scripts/nomes-locais.py [--chamadas] file.cpp...   (the .cpp files of one target)

In a unity build the files of a batch become one compilation: their anonymous namespaces are one,
their `static` functions and constants share a scope, a `using namespace` or a macro of one file
reaches the files after it. Two files with a file-local name in common either clash (the compiler
says so) or, worse, a helper of one becomes an overload the other file's call may pick. This lists,
per name, the files that define it at file scope with internal linkage (anonymous namespace,
`static`, or a namespace-scope `const`/`constexpr` variable), and each file's file-scope
`using namespace` and macros that it does not #undef. With --chamadas it also lists the file-local
functions whose name another file calls without defining it (a call that could change target).
Exit status 1 when a name is defined by two files.

A reader of declarations, not a compiler: it skips comments, strings and preprocessor lines, keeps
track of braces, and takes the name of each declaration at namespace scope."""
import os
import re
import sys
from collections import defaultdict

TOKEN = re.compile(r"[A-Za-z_]\w*|::|->|\d[\w.']*|\S")
KEYWORDS = {
    "const", "constexpr", "static", "inline", "extern", "volatile", "unsigned", "signed", "long",
    "short", "int", "char", "bool", "double", "float", "void", "auto", "struct", "class", "enum",
    "union", "typename", "template", "operator", "return", "thread_local", "mutable", "constinit",
    "consteval", "noexcept", "override", "final", "decltype", "sizeof", "new", "delete", "using",
    "typedef", "namespace", "friend", "virtual", "explicit", "public", "private", "protected",
    "if", "for", "while", "switch", "do", "else", "case", "default", "try", "catch", "throw",
}


def first_branches(text):
    """The text with the #else/#elif branches of its conditionals blanked: each branch may open a
    brace that the other closes, and reading both would lose count of the scopes."""
    lines, out, skipping = text.split("\n"), [], []
    for line in lines:
        d = re.match(r"\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b", line)
        if d:
            k = d.group(1)
            if k.startswith("if"):
                skipping.append(False)
            elif k in ("elif", "else") and skipping:
                skipping[-1] = True
            elif k == "endif" and skipping:
                skipping.pop()
            out.append(line)
        else:
            out.append("" if any(skipping) else line)
    return "\n".join(out)


def strip(text):
    """Source without comments, literals' contents and preprocessor lines; returns the text and
    the preprocessor lines (continuations joined)."""
    text = first_branches(text)
    out, pre, i, n = [], [], 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if at_line_start and c == "#":
            j = i
            line = []
            while j < n:
                k = text.find("\n", j)
                k = n if k < 0 else k
                seg = text[j:k]
                line.append(seg.rstrip("\\"))
                j = k + 1
                if not seg.endswith("\\"):
                    break
            pre.append(re.sub(r"/\*.*?\*/|//.*", "", " ".join(line)))
            out.append("\n")
            i = j
            continue
        at_line_start = c == "\n"
        if text.startswith("//", i):
            k = text.find("\n", i)
            i = n if k < 0 else k
            continue
        if text.startswith("/*", i):
            k = text.find("*/", i + 2)
            i = n if k < 0 else k + 2
            out.append(" ")
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 40])
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + m.group(1) + '"', i + m.end())
            i = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""')
            continue
        if c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isdigit() and i + 1 < n and text[i + 1].isalnum():
                # a digit separator (1'000), not a character literal
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append('""' if c == '"' else "0")
            continue
        out.append(c)
        i += 1
    return "".join(out), pre


def statements(tokens):
    """Yields (kind, namespace, tokens) for each statement at namespace scope: kind is 'anon' when
    inside an anonymous namespace, 'ns' otherwise, namespace the named namespaces around it joined
    by '::'; bodies of functions and classes are skipped."""
    stack = []  # 'anon', 'ns', 'block'
    names = []  # the name of each entry of stack ('' but for named namespaces)
    cur = []
    i = 0
    while i < len(tokens):
        t = tokens[i]
        in_ns = all(s != "block" for s in stack)
        here = "::".join(n for n in names if n)
        if t == "{":
            if in_ns:
                if cur[:1] == ["namespace"] and all(re.match(r"\w+$|::$|inline$", x) for x in cur[1:]):
                    stack.append("anon" if len(cur) == 1 else "ns")
                    names.append("".join(x for x in cur[1:] if x != "inline"))
                    cur = []
                elif cur[:1] == ["extern"] and len(cur) <= 2:
                    stack.append("ns")
                    names.append("")
                    cur = []
                else:
                    # a definition with a body, or a braced initialiser: the statement is whole
                    yield ("anon" if "anon" in stack else "ns"), here, cur + ["{"]
                    stack.append("block")
                    names.append("")
                    cur = []
            else:
                stack.append("block")
                names.append("")
        elif t == "}":
            if stack:
                stack.pop()
                names.pop()
            if all(s != "block" for s in stack):
                cur = [] if not cur or cur[-1] != "=" else cur
        elif t == ";":
            if in_ns and cur:
                yield ("anon" if "anon" in stack else "ns"), here, cur + [";"]
            if in_ns:
                cur = []
        elif in_ns:
            cur.append(t)
        i += 1


def skip_angles(toks, i):
    depth = 0
    while i < len(toks):
        if toks[i] == "<":
            depth += 1
        elif toks[i] == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif toks[i] == ">>":
            depth -= 2
            if depth <= 0:
                return i + 1
        i += 1
    return i


def declared(kind, st):
    """(name, what, local) declared by one namespace-scope statement, or None."""
    toks = list(st)
    while toks[:1] == ["template"]:
        toks = toks[skip_angles(toks, 1):]
    while toks[:2] == ["[", "["]:
        k = toks.index("]") + 2 if "]" in toks else len(toks)
        toks = toks[k:]
    if not toks or toks[0] in ("using", "namespace", "friend") and toks[:2] != ["using", toks[1:2][0] if len(toks) > 1 else ""]:
        pass
    if not toks:
        return None
    anon = kind == "anon"
    if toks[0] == "using":
        if len(toks) > 2 and toks[1] != "namespace" and toks[2] == "=":
            return toks[1], "tipo", anon
        return None
    if toks[0] == "typedef":
        names = [t for t in toks if re.match(r"[A-Za-z_]\w*$", t) and t not in KEYWORDS]
        return (names[-1], "tipo", anon) if names else None
    if toks[0] == "static_assert":
        return None
    for kw in ("struct", "class", "union", "enum"):
        if kw in toks[:3] and toks[-1] == "{" or (kw in toks[:3] and ":" in toks and toks[-1] == "{"):
            k = toks.index(kw) + 1
            if k < len(toks) and toks[k] in ("class", "struct"):
                k += 1
            while k < len(toks) and toks[k] == "[":
                k = toks.index("]", k) + 2
            if k < len(toks) and re.match(r"[A-Za-z_]\w*$", toks[k]) and toks[k] not in KEYWORDS:
                if "(" not in toks[:k]:
                    return toks[k], "tipo", anon
            return None
    static = "static" in toks[:4]
    # a function: the name before the first '(' at depth 0 (not inside <...>)
    depth = 0
    for k, t in enumerate(toks):
        if t == "<":
            depth += 1
        elif t == ">" and depth:
            depth -= 1
        elif t in ("=", "{") and depth == 0:
            break
        elif t == "(" and depth == 0:
            if k == 1:
                return None  # a macro's use (TEST(...) {), not a declaration
            if k > 0 and re.match(r"[A-Za-z_]\w*$", toks[k - 1]) and toks[k - 1] not in KEYWORDS:
                if k > 1 and toks[k - 2] == "::":
                    return None  # a member or a function of another namespace, defined here
                if k > 1 and toks[k - 2] == "operator":
                    return None
                # `T x(args);` of a class type would read as a function: harmless either way
                return toks[k - 1], "função", anon or static
            return None
    # a variable
    names = []
    depth = 0
    for t in toks:
        if t == "<":
            depth += 1
        elif t == ">" and depth:
            depth -= 1
        elif t in ("=", "{", ";", "[") and depth == 0:
            break
        elif re.match(r"[A-Za-z_]\w*$", t) and t not in KEYWORDS:
            names.append((t, depth))
    names = [n for n, d in names if d == 0]
    if not names or "::" in toks[:toks.index(names[-1])][-1:]:
        return None
    const = ("const" in toks or "constexpr" in toks) and "extern" not in toks and "inline" not in toks
    return names[-1], "variável", anon or static or const


ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
_header_usings = {}


def header_usings(path):
    """File-scope `using namespace` of the project headers a file includes, however deeply: in a
    batch they reach the files after it too."""
    found = []
    for h in sorted(included(path, set())):
        if h not in _header_usings:
            code, _pre = strip(open(h, encoding="utf-8", errors="replace").read())
            _header_usings[h] = [m.group(1) for m in re.finditer(r"\busing\s+namespace\s+([\w:]+)\s*;", code)
                                 if code[:m.start()].count("{") - code[:m.start()].count("}") <= 0]
        found += _header_usings[h]
    return found


_declared = {}


def included(path, seen):
    """The project headers a file includes, however deeply."""
    for inc in re.findall(r'^\s*#\s*include\s+"([^"]+)"', open(path, encoding="utf-8", errors="replace").read(), re.M):
        for base in (os.path.dirname(path), ROOT, os.path.join(ROOT, "tests")):
            h = os.path.normpath(os.path.join(base, inc))
            if os.path.isfile(h):
                break
        else:
            continue
        if h not in seen:
            seen.add(h)
            included(h, seen)
    return seen


def functions_of(h):
    if h not in _declared:
        code, _pre = strip(open(h, encoding="utf-8", errors="replace").read())
        _declared[h] = {d[0] for k, _ns, st in statements(TOKEN.findall(code))
                        for d in [declared(k, st)] if d and d[1] == "função"}
    return _declared[h]


def scan(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    code, pre = strip(text)
    toks = TOKEN.findall(code)
    names = {}
    opened = set()
    # names the file declares in a named namespace of its own, or brings in one by one: its calls
    # of them find these first (an anonymous namespace's names sit beside another file's instead)
    own = set()
    named_funcs = set()  # functions of a named namespace defined here (a header may declare them)
    for kind, ns, st in statements(toks):
        opened.add(ns)
        d = declared(kind, st)
        if d and kind == "ns" and ns:
            own.add(d[0])
            if d[1] == "função" and not d[2]:
                named_funcs.add((ns, d[0]))
        if d and d[2]:
            # in a named namespace the name is its own unless another file opens the same one
            names.setdefault(ns + "::" + d[0] if kind == "ns" and ns else d[0], d[1])
    # the enumerators of an unscoped enum of the anonymous namespace are file-local names too
    for m in re.finditer(r"\benum\s+(?!class\b|struct\b)\w*\s*(?::\s*[\w:]+\s*)?\{([^{}]*)\}", code):
        before = code[:m.start()]
        if re.search(r"namespace\s*\{", before):
            for e in re.findall(r"(?:^|,)\s*([A-Za-z_]\w*)", m.group(1)):
                names.setdefault(e, "variável")
    usings = []
    depth = 0
    # file-scope using-directives: those outside any brace but namespaces are good enough here
    for m in re.finditer(r"\busing\s+namespace\s+([\w:]+)\s*;", code):
        before = code[:m.start()]
        if before.count("{") - before.count("}") <= 2:
            usings.append(m.group(1))
    usings += [u for u in header_usings(path) if u not in usings]
    macros = []
    undefs = set()
    for p in pre:
        m = re.match(r"\s*#\s*define\s+(\w+)", p)
        if m:
            macros.append(m.group(1))
        m = re.match(r"\s*#\s*undef\s+(\w+)", p)
        if m:
            undefs.add(m.group(1))
    mocs = [p.strip() for p in pre if re.match(r'\s*#\s*include\s+"(moc_[^"]*|[^"]*\.moc)"', p)]
    brought = set(re.findall(r"\busing\s+(?!namespace\b)[\w:]*::(\w+)\s*;", code))
    own.update(brought)
    calls = set(re.findall(r"(?<![\w.>:])([A-Za-z_]\w*)\s*\(", code))
    return names, usings, [m for m in macros if m not in undefs], mocs, calls, opened, own, named_funcs, brought


def namespace_functions(root):
    """Function names the project's headers declare, per namespace."""
    funcs = defaultdict(set)
    for dirpath, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build", "var"))]
        for f in files:
            if f.endswith(".h"):
                code, _pre = strip(open(os.path.join(dirpath, f), encoding="utf-8", errors="replace").read())
                for kind, ns, st in statements(TOKEN.findall(code)):
                    d = declared(kind, st)
                    if d and d[1] == "função" and ns:
                        funcs[ns].add(d[0])
    return funcs


def main(argv):
    chamadas = "--chamadas" in argv
    apart = "--apart" in argv
    files = [a for a in argv if not a.startswith("--") and os.path.exists(a)]
    info = {f: scan(f) for f in files}
    owners = defaultdict(list)
    for f, (names, *_rest) in info.items():
        for n in names:
            owners[n].append(f)
    clashes = {n: fs for n, fs in owners.items() if len(fs) > 1}
    for n in sorted(clashes):
        print(f"nome {n} ({info[clashes[n][0]][0][n]}): " + " ".join(clashes[n]))
    for f, (names, usings, macros, mocs, *_r) in info.items():
        if usings:
            print(f"using-namespace {f}: " + " ".join(usings))
        if macros:
            print(f"macro {f}: " + " ".join(macros))
        if mocs:
            print(f"moc {f}: " + " ".join(mocs))
    if chamadas:
        for f, (names, *_r) in info.items():
            for n, what in names.items():
                if what != "função" or n in clashes:
                    continue
                others = [g for g, i in info.items() if g != f and n in i[4] and n not in i[6]]
                if others:
                    print(f"chamada {n} (local a {f}) chamada em: " + " ".join(others))
    funcs = namespace_functions(ROOT)
    # a function of a named namespace that only its .cpp declares is, in a batch, seen by the
    # files after it as well: for the call check it counts as the file's own helper
    declared_in_headers = {x for fs in funcs.values() for x in fs}
    for f, i in info.items():
        for ns, x in i[7]:
            shared = any(g != f and (ns in j[5] or ns in j[1]) for g, j in info.items())
            if shared and x not in declared_in_headers:
                i[0].setdefault(x, "função")

    # a file-scope `using namespace N` reaches the files after it in the batch: a call there to a
    # name N declares, made without N's using-directive, could pick N's function
    leaks = defaultdict(set)
    def sees(i, n):  # the file reaches n's names without the using-directive of another
        return any(u == n or n.endswith("::" + u) for u in i[1]) or any(
            o == n or o.startswith(n + "::") for o in i[5])
    for f, (names, usings, *_r) in info.items():
        for n in usings:
            for g, i in info.items():
                if g != f and not sees(i, n):
                    hit = sorted(x for x in funcs.get(n, ()) if x in i[4] and x not in i[6])
                    if hit:
                        leaks[f].add(g)
                        if chamadas:
                            print(f"using-chamada {n} ({f}) em {g}: " + " ".join(hit))
    # a file's own helper named as a function of a namespace some file of the batch brings in with
    # `using namespace`: once another file has declared that function, the call may pick it
    reach = {n for i in info.values() for n in i[1]}
    forced = set()
    for f, i in info.items():
        hit = sorted(x for n in reach for x in funcs.get(n, ()) if x in i[0] and i[0][x] == "função")
        if hit:
            forced.add(f)
            if chamadas:
                print(f"sombra {f}: " + " ".join(hit))
    # a header another file of the batch includes declares a function under a name the file
    # already calls (its own or another header's): the call may now pick the newcomer
    heads = {f: included(f, set()) for f in info}
    every = set().union(*heads.values()) if heads else set()
    for f, i in info.items():
        known = set().union(*(functions_of(h) for h in heads[f])) | set(i[0]) | i[6]
        hit = sorted({x for h in every - heads[f] for x in functions_of(h)
                      if x in i[4] and x in known and x not in i[6]})
        if hit:
            forced.add(f)
            if chamadas:
                print(f"cabecalho {f}: " + " ".join(hit))
    if apart:
        # the fewest files to compile on their own so that no two files left together share a name
        # or call each other's file-local function: the file in most conflicts first
        edges = defaultdict(set)
        for n, fs in clashes.items():
            for a in fs:
                edges[a].update(g for g in fs if g != a)
        # a name one file keeps to itself and another brings in by a using-declaration
        for f, i in info.items():
            for g, j in info.items():
                if g != f and any(n in j[8] for n in i[0]):
                    edges[f].add(g)
                    edges[g].add(f)
        for f, (names, *_r) in info.items():
            for n, what in names.items():
                if what == "função":
                    for g, i in info.items():
                        if g != f and n in i[4] and n not in i[6]:
                            edges[f].add(g)
                            edges[g].add(f)
        for f, gs in leaks.items():
            for g in gs:
                edges[f].add(g)
                edges[g].add(f)
        fora = sorted(forced)
        for f in forced:
            for g in edges.pop(f, ()):
                edges[g].discard(f)
        while any(edges.values()):
            f = max(sorted(edges), key=lambda k: len(edges[k]))
            fora.append(f)
            for g in edges.pop(f):
                edges[g].discard(f)
        print("apart: " + " ".join(sorted(fora)))
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
