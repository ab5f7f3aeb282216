#!/usr/bin/env python3
"""Checks that every loadable module finds each name it needs when the program loads it.

A module (build/modules/*.so) links only Qt's libraries; the app's classes it derives from or
calls (HttpReply, BleCentral, AtomicFile, ...) it takes from the program, which exports only the
names src/CMakeLists.txt lists. A name left off that list links fine and fails only when the
module is loaded, or later still, at the first call through it (the loader binds calls lazily).
This looks every name a module leaves undefined up where the loader would: in the program's
exports, the libraries the program loads, and the libraries the module itself needs.

    scripts/check_module_symbols.py PROGRAM MODULE_FOLDER
"""

import glob
import os
import re
import subprocess
import sys


def dynamic_symbols(path, defined):
    option = "--defined-only" if defined else "--undefined-only"
    out = subprocess.run(["nm", "-D", option, path], capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if not parts:
            continue
        kind, name = parts[-2], parts[-1]
        # Weak references ("w", "v") may stay unresolved: the loader leaves them null.
        if not defined and kind != "U":
            continue
        names.add(re.sub(r"@.*$", "", name))
    return names


def libraries_needed(path):
    out = subprocess.run(["ldd", path], capture_output=True, text=True, check=True).stdout
    found = []
    for line in out.splitlines():
        match = re.search(r"=>\s*(/\S+)", line)
        if match:
            found.append(match.group(1))
        elif "not found" in line:
            sys.exit("%s: %s" % (path, line.strip()))
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, folder = sys.argv[1], sys.argv[2]
    modules = sorted(glob.glob(os.path.join(folder, "*.so")))
    if not modules:
        sys.exit("no modules in %s" % folder)
    cache = {}

    def defined_in(path):
        if path not in cache:
            cache[path] = dynamic_symbols(path, defined=True)
        return cache[path]

    global_scope = set(defined_in(program))
    for library in libraries_needed(program):
        global_scope |= defined_in(library)
    failed = False
    for module in modules:
        found = global_scope | defined_in(module)
        for library in libraries_needed(module):
            found |= defined_in(library)
        missing = sorted(dynamic_symbols(module, defined=False) - found)
        if missing:
            failed = True
            names = subprocess.run(["c++filt"], input="\n".join(missing), capture_output=True, text=True).stdout
            print("%s needs names that neither the program exports nor a library defines:" % os.path.basename(module))
            for name in names.splitlines():
                print("    " + name)
    if failed:
        print("Export them from the program with an --export-dynamic-symbol line in src/CMakeLists.txt.")
        return 1
    print("%d modules find every name they need" % len(modules))
    return 0


if __name__ == "__main__":
    sys.exit(main())
