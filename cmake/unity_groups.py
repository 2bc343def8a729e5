#!/usr/bin/env python3
"""Sorts a target's C++ sources into unity batches whose files can share one translation unit.

    unity_groups.py <batch size> <source>...

Prints one line per source: "<batch number> <source>", in the order the target is to list them
(a batch includes its files in that order).

Two files can go into one batch when they do not declare the same name at namespace scope:
helpers in anonymous namespaces, static functions, namespace-scope constants, types, aliases and
the enumerators of plain enums, and macros. Our files give their helpers short, local names
(mutex(), slot(), kPadding), which would clash if the files were simply concatenated; the names
are read from the source with a small scanner (comments, strings and preprocessor lines are
skipped; names qualified with :: and macro calls written in capitals are not new names). A file
that holds a using-directive at namespace scope is the last of its batch, since the names it
brings in could make a later file's names ambiguous.
"""
import os
import re
import sys

IDENT = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
TOKEN = re.compile(r'[A-Za-z_][A-Za-z0-9_]*|::|->|[0-9][0-9A-Za-z_.\']*|\S')
KEYWORDS = {
    'alignas', 'auto', 'bool', 'char', 'class', 'const', 'consteval', 'constexpr', 'constinit',
    'decltype', 'double', 'enum', 'explicit', 'extern', 'float', 'friend', 'inline', 'int', 'long',
    'mutable', 'namespace', 'noexcept', 'operator', 'override', 'final', 'short', 'signed',
    'static', 'static_assert', 'struct', 'template', 'thread_local', 'typedef', 'typename',
    'union', 'unsigned', 'using', 'virtual', 'void', 'volatile', 'return', 'sizeof', 'new',
    'delete', 'this', 'true', 'false', 'nullptr', 'requires', 'concept',
}


def strip_source(text):
    """The source with comments, string and character literals blanked and preprocessor lines
    removed; also the names of the macros it defines."""
    out = []
    macros = set()
    includes = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in ' \t':
            out.append(c)
            i += 1
            continue
        if line_start and c == '#':
            # A preprocessor line, with its continuations.
            j = i
            while j < n:
                k = text.find('\n', j)
                if k < 0:
                    k = n
                if k > 0 and text[k - 1] == '\\':
                    j = k + 1
                    continue
                break
            directive = text[i:k]
            m = re.match(r'#\s*define\s+([A-Za-z_][A-Za-z0-9_]*)', directive)
            if m:
                macros.add(m.group(1))
            m = re.match(r'#\s*include\s+"([^"]+)"', directive)
            if m:
                includes.append(m.group(1))
            out.append('\n')
            i = k + 1
            line_start = True
            continue
        line_start = False
        if c == '\n':
            line_start = True
            out.append(c)
            i += 1
        elif text.startswith('//', i):
            k = text.find('\n', i)
            i = n if k < 0 else k
        elif text.startswith('/*', i):
            k = text.find('*/', i + 2)
            i = n if k < 0 else k + 2
            out.append(' ')
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(')' + m.group(1) + '"', i)
            i = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""')
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            i = j + 1
            out.append('""')
        else:
            out.append(c)
            i += 1
    return ''.join(out), macros, includes


def skip_template_head(toks):
    """Drops leading template<...> heads."""
    while len(toks) >= 2 and toks[0] == 'template' and toks[1] == '<':
        depth, j = 0, 1
        while j < len(toks):
            if toks[j] == '<':
                depth += 1
            elif toks[j] == '>':
                depth -= 1
                if depth == 0:
                    break
            elif toks[j] == '>>':
                depth -= 2
                if depth <= 0:
                    break
            j += 1
        toks = toks[j + 1:]
    return toks


def is_macro(name):
    return name.isupper() or re.fullmatch(r'[A-Z0-9_]+', name) is not None


def declared_name(toks):
    """The name a namespace-scope declaration (tokens up to its '{', ';' or '=') introduces."""
    toks = skip_template_head(toks)
    toks = [t for t in toks if t not in ('[', ']')] if toks[:2] == ['[', '['] else toks
    if not toks:
        return None
    if toks[0] == 'using':
        if len(toks) > 1 and toks[1] == 'namespace':
            return None
        if '=' in toks:
            return toks[1]
        return toks[-1] if IDENT.fullmatch(toks[-1]) else None
    if toks[0] == 'namespace' and '=' in toks:
        return toks[1]
    if toks[0] == 'typedef':
        idents = [t for t in toks if IDENT.fullmatch(t) and t not in KEYWORDS]
        return idents[-1] if idents else None
    # Types: struct/class/union/enum <name>, unless it is a function returning one (a '(' first).
    paren = toks.index('(') if '(' in toks else len(toks)
    for k, t in enumerate(toks[:paren]):
        if t in ('struct', 'class', 'union', 'enum'):
            rest = [x for x in toks[k + 1:paren] if x not in ('class', 'struct')]
            rest = [x for x in rest if IDENT.fullmatch(x) and x not in KEYWORDS]
            if rest and (k + 2 >= len(toks) or toks[k + 2] != '::'):
                if paren == len(toks) or toks.index(rest[0]) + 1 == paren:
                    return rest[0]
            break
    if paren < len(toks):
        # A function: the name right before the first '('; qualified names are members or
        # definitions of declared functions, capitals are macro calls.
        if paren == 0:
            return None
        name = toks[paren - 1]
        if not IDENT.fullmatch(name) or name in KEYWORDS:
            return None
        if paren >= 2 and toks[paren - 2] in ('::', 'operator', '~'):
            return None
        if is_macro(name):
            return None
        return name
    idents = [k for k, t in enumerate(toks) if IDENT.fullmatch(t) and t not in KEYWORDS]
    if not idents:
        return None
    k = idents[-1]
    if k >= 1 and toks[k - 1] == '::':
        return None
    return toks[k]


def scan(path):
    """(names declared at namespace scope, whether a using-directive is there, the files of
    our own it includes)."""
    with open(path, encoding='utf-8', errors='replace') as f:
        text, macros, includes = strip_source(f.read())
    toks = TOKEN.findall(text)
    names = set(macros)
    using_directive = False
    stack = []            # 'ns' (namespace or extern "C"), 'enum' (a plain enum's body), 'other'
    stmt = []             # the tokens of the current namespace-scope declaration
    named = False         # its name has been taken
    depth = 0             # (), [] nesting inside the statement
    enum_expect = False   # inside a plain enum's body: the next identifier is an enumerator
    for t in toks:
        at_ns = all(s == 'ns' for s in stack)
        if stack and stack[-1] == 'enum':
            if t == '{':
                stack.append('other')
            elif t == '}':
                stack.pop()
                enum_expect = False
            elif t == ',':
                enum_expect = True
            elif enum_expect and IDENT.fullmatch(t):
                names.add(t)
                enum_expect = False
            continue
        if not at_ns:
            if t == '{':
                stack.append('other')
            elif t == '}':
                stack.pop()
                if all(s == 'ns' for s in stack):
                    # A body or initializer closed at namespace scope; a function body ends
                    # the declaration, an initializer is followed by its ';'.
                    if not stmt or stmt[0] not in ('struct', 'class', 'union', 'enum') and '=' not in stmt:
                        stmt, named, depth = [], False, 0
            continue
        if t in '([':
            depth += 1
        elif t in ')]':
            depth -= 1
            if depth == 0 and stmt and is_macro(stmt[0]) and stmt[1:2] == ['(']:
                # A macro call at namespace scope (Q_DECLARE_METATYPE(...), TEST(...) {...})
                stmt.append(t)
                continue
        if depth > 0:
            stmt.append(t)
            continue
        if t == '{':
            if stmt and stmt[-1] == 'namespace':
                stack.append('ns')
            elif len(stmt) >= 2 and 'namespace' in stmt and '=' not in stmt and '(' not in stmt:
                stack.append('ns')
            elif stmt[-2:] == ['extern', '""']:
                stack.append('ns')
            else:
                if not named and stmt and not (is_macro(stmt[0]) and stmt[1:2] == ['(']):
                    name = declared_name(stmt)
                    if name:
                        names.add(name)
                    named = True
                plain_enum = stmt[:1] == ['enum'] and stmt[1:2] not in (['class'], ['struct'])
                if plain_enum:
                    stack.append('enum')
                    enum_expect = True
                else:
                    stack.append('other')
                continue
            stmt, named = [], False
        elif t == '}':
            if stack:
                stack.pop()
            stmt, named = [], False
        elif t == ';':
            if stmt and not named:
                if stmt[:2] == ['using', 'namespace']:
                    using_directive = True
                elif not (is_macro(stmt[0]) and stmt[1:2] == ['(']):
                    name = declared_name(stmt)
                    if name:
                        names.add(name)
            stmt, named = [], False
        elif t == '=' and not named and stmt:
            name = declared_name(stmt)
            if name:
                names.add(name)
            named = True
            stmt.append(t)
        elif t == ',' and not named and stmt:
            stmt.append(t)
        else:
            if stmt and is_macro(stmt[0]) and stmt[1:2] == ['('] and stmt[-1] == ')':
                stmt = []   # a macro call without ';': the next declaration starts here
            stmt.append(t)
    return names, using_directive, resolve(path, includes)


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def resolve(path, includes):
    """Our own headers among a file's includes: looked for beside it and in the folders above."""
    found = []
    for name in includes:
        here = os.path.dirname(os.path.abspath(path))
        while True:
            candidate = os.path.join(here, name)
            if os.path.isfile(candidate):
                found.append(os.path.normpath(candidate))
                break
            if here == ROOT or len(here) <= len(ROOT):
                break
            here = os.path.dirname(here)
    return found


_headers = {}


def header_names(path, seen):
    """The namespace-scope names our headers bring into a file, through every include."""
    names = set()
    for header in scan_cached(path)[2]:
        if header in seen:
            continue
        seen.add(header)
        names |= scan_cached(header)[0]
        names |= header_names(header, seen)
    return names


def scan_cached(path):
    if path not in _headers:
        _headers[path] = scan(path)
    return _headers[path]


def main():
    size = int(sys.argv[1])
    # A batch: the names its files declare, the names their headers declare, its files, and the
    # file with a using-directive (placed last) or None.
    groups = []
    for path in sys.argv[2:]:
        if not path.endswith(('.cpp', '.cc', '.cxx')):
            continue
        names, using_directive, _ = scan_cached(os.path.normpath(os.path.abspath(path)))
        seen = header_names(os.path.normpath(os.path.abspath(path)), set())
        for group in groups:
            # A file's own name clashes with the same name in another file, or in a header that
            # another file includes (the two would be ambiguous where the later one is used).
            if (len(group[2]) + (group[3] is not None) < size
                    and not (group[0] & names) and not (group[1] & names) and not (group[0] & seen)
                    and not (using_directive and group[3] is not None)):
                break
        else:
            group = [set(), set(), [], None]
            groups.append(group)
        group[0] |= names
        group[1] |= seen
        if using_directive:
            group[3] = path
        else:
            group[2].append(path)
    # A using-directive reaches every file after it in the batch: its file comes last. A batch
    # includes its files in the target's order, which follows these lines.
    for number, group in enumerate(groups):
        for path in group[2] + ([group[3]] if group[3] else []):
            print(number, path)


if __name__ == '__main__':
    main()
