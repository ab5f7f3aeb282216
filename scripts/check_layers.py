#!/usr/bin/env python3
"""Fails when the modules under src/ break their layers.

The layers, bottom to top: platform, core, ui, features, app. A module may include its own
headers and those of the modules the table below gives it; features never include each other.
Core is body, store, api and every subsystem's widget-free rules folder (`<subsystem>/rules`);
the core modules include each other without a circle, and none of them includes a Qt Widgets
header or is built against Qt Widgets, neither by its own libraries nor through the public
libraries of a module it links.

Each module of src/CMakeLists.txt declares the modules it links: USES those the table allows,
LAYER_EXCEPTIONS those it reaches only through a listed exception. Both must match what its
files include, so a module links exactly what it uses.

Includes that break the rule today are listed in scripts/layer-exceptions.txt, one
"file -> header" a line: the list may only shrink, and a line that no longer matches fails too.

Inside a module, where the layers say nothing, its folders include each other without a circle:
two folders whose files need each other are one job split in two, or one of them wants a piece
moved down.
"""
import glob
import os
import re
import sys

PLATFORM = ["platform/foundation", "platform/kit", "platform/ble", "platform/health", "platform/sdk",
            "platform/sdkpages"]
PLATFORM_NO_WIDGETS = ["platform/foundation", "platform/ble", "platform/health", "platform/sdk"]
FEATURES = ["scale", "measure", "history", "charts", "reports", "account", "profile", "people",
            "system", "plans", "diet", "diary", "community", "chat", "settings"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>')
MODULE_CALL = re.compile(r'quenvar_module\(([^)]*)\)', re.S)


def rules_modules(src):
    """Every `<subsystem>/rules` folder under src/."""
    return sorted(os.path.relpath(path, src).replace(os.sep, "/")
                  for path in glob.glob(os.path.join(src, "*", "rules")) if os.path.isdir(path))


def layer_table(rules):
    core = ["body", "store", "api"] + rules
    allowed = {
        "platform/foundation": [],
        "platform/kit": ["platform/foundation"],
        "platform/ble": ["platform/foundation"],
        "platform/health": ["platform/foundation"],
        "platform/sdk": ["platform/foundation"],
        "platform/sdkpages": ["platform/foundation", "platform/kit", "platform/sdk"],
        "modules": ["platform/ble", "platform/foundation", "platform/kit", "platform/sdk"],
        "body": ["platform/foundation"],
        # The store keeps the models of the rules folders; the check below keeps it from a circle.
        "store": PLATFORM_NO_WIDGETS + ["body"] + rules,
        "api": PLATFORM_NO_WIDGETS + ["body", "store"] + rules,
        "ui": PLATFORM + core,
        "app": PLATFORM + core + ["ui"] + FEATURES,
        "main": PLATFORM + core + ["ui", "app"] + FEATURES,
    }
    for module in rules:
        allowed[module] = PLATFORM_NO_WIDGETS + ["body", "store", "api"] + [r for r in rules if r != module]
    for feature in FEATURES:
        allowed[feature] = PLATFORM + core + ["ui"]
    return core, allowed


def module_of(path, rules):
    parts = path.split("/")
    if len(parts) == 1:
        return "main"
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    if len(parts) > 2 and f"{parts[0]}/{parts[1]}" in rules:
        return f"{parts[0]}/{parts[1]}"
    return parts[0]


def source_files(src):
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, src).replace(os.sep, "/"), path


def widget_headers(qt_headers):
    """The names a Qt Widgets header is included by: <QWidget>, <QtWidgets/QWidget>, <qwidget.h>."""
    folders = [os.path.join(qt_headers, "QtWidgets")] if qt_headers else []
    folders += glob.glob("/usr/include/*/qt6/QtWidgets") + glob.glob("/usr/include/qt6/QtWidgets")
    names = {"QtWidgets"}
    for folder in folders:
        if os.path.isdir(folder):
            names.update(os.listdir(folder))
            break
    else:
        names.update(["QWidget", "QApplication", "QLabel", "QLayout", "QAbstractButton"])
    return names


def is_widget_include(header, widget_names):
    return header.startswith("QtWidgets/") or header in widget_names


def declared_modules(cmake_path):
    """folder -> {"core": bool, "uses": [...], "exceptions": [...], "libs": [...]}"""
    text = open(cmake_path, encoding="utf-8").read()
    text = "\n".join(line.split("#", 1)[0] for line in text.splitlines())
    modules = {}
    for call in MODULE_CALL.finditer(text):
        words = call.group(1).split()
        if not words:
            continue
        entry = {"core": False, "uses": [], "exceptions": [], "libs": []}
        key = None
        for word in words[1:]:
            if word == "CORE":
                entry["core"] = True
            elif word in ("USES", "LAYER_EXCEPTIONS", "LIBS"):
                key = {"USES": "uses", "LAYER_EXCEPTIONS": "exceptions", "LIBS": "libs"}[word]
            elif key:
                entry[key].append(word)
        modules[words[0]] = entry
    return modules


def find_circle(graph):
    """One circle of the graph as a list of nodes (first == last), or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        for target in sorted(graph.get(node, ())):
            if state.get(target) == "open":
                return path[path.index(target):] + [target]
            if target not in state:
                found = visit(target, path + [target])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def check(root, qt_headers=None, write_exceptions=False):
    """Returns (problems, number of listed exceptions still in use)."""
    src = os.path.join(root, "src")
    exceptions_path = os.path.join(root, "scripts", "layer-exceptions.txt")
    rules = rules_modules(src)
    core, allowed = layer_table(rules)
    widget_names = widget_headers(qt_headers)

    exceptions = set()
    if os.path.exists(exceptions_path):
        with open(exceptions_path, encoding="utf-8") as listed:
            for line in listed:
                line = line.strip()
                if line and not line.startswith("#"):
                    exceptions.add(line)

    # Modules of the platform built without widgets (declared CORE) keep to the same rule.
    declared = declared_modules(os.path.join(src, "CMakeLists.txt"))
    widget_free = set(core) | {module for module, entry in declared.items() if entry["core"]}

    unknown, broken, widgets, used = [], [], [], set()
    built = set()     # modules with sources to compile
    reached = {}      # module -> modules it includes
    folders = {}      # folder -> folders of its own module its files include
    excepted = {}     # module -> modules it includes only through a listed exception
    for path, full in source_files(src):
        own = module_of(path, rules)
        if path.endswith(".cpp"):
            built.add(own)
        with open(full, encoding="utf-8", errors="replace") as source:
            lines = source.readlines()
        if own in widget_free:
            for line in lines:
                match = SYSTEM_INCLUDE.match(line)
                if match and is_widget_include(match.group(1), widget_names):
                    widgets.append(f"{path}: includes <{match.group(1)}>, but '{own}' is built without widgets")
        for line in lines:
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            header = match.group(1)
            target = module_of(header, rules)
            if own == target:
                if os.path.dirname(header) != os.path.dirname(path):
                    folders.setdefault(os.path.dirname(path), set()).add(os.path.dirname(header))
                continue
            if own not in allowed:
                unknown.append(f"{path}: module '{own}' has no row in the layer table")
                continue
            reached.setdefault(own, set()).add(target)
            if target in allowed[own]:
                continue
            pair = f"{path} -> {header}"
            if pair in exceptions:
                used.add(pair)
                excepted.setdefault(own, set()).add(target)
            else:
                broken.append(f"{pair}  ('{own}' may not include '{target}')")

    problems = [f"layers: {line}" for line in sorted(set(unknown)) + broken + widgets]
    for line in sorted(exceptions - used):
        problems.append(f"layers: {line}  (listed as an exception but no longer there: remove the line)")

    core_graph = {module: {t for t in reached.get(module, ()) if t in core} for module in core}
    circle = find_circle(core_graph)
    if circle:
        problems.append("layers: core modules include each other in a circle: " + " -> ".join(circle))
    circle = find_circle(folders)
    if circle:
        problems.append("layers: folders of a module include each other in a circle: " + " -> ".join(circle))

    problems += check_declarations(declared, src, core, allowed, reached, excepted)
    for module in sorted(built - set(declared) - {"main", "modules"}):
        problems.append(f"cmake: '{module}' has sources but no quenvar_module: nothing builds or links them")

    if write_exceptions:
        with open(exceptions_path, "w", encoding="utf-8") as out:
            out.write("# Includes that run upward or across features today; the list only shrinks.\n")
            for pair in sorted(used | {b.split("  (")[0] for b in broken}):
                out.write(pair + "\n")
    return problems, len(used)


def widget_links(module, declared):
    """The chains of linked modules through which `module` gets Qt Widgets, one per module it
    links directly: a module links its USES and LAYER_EXCEPTIONS publicly, so their libraries are
    its own, and one not declared CORE is built against Qt Widgets."""
    def links(name):
        entry = declared.get(name, {})
        return entry.get("uses", []) + entry.get("exceptions", [])

    def brings_widgets(name):
        entry = declared.get(name)
        return entry is not None and (not entry["core"] or any("Widgets" in lib for lib in entry["libs"]))

    chains = []
    for first in sorted(set(links(module))):
        seen, queue = {first}, [[module, first]]
        while queue:
            path = queue.pop(0)
            if brings_widgets(path[-1]):
                chains.append(path)
                break
            for target in sorted(set(links(path[-1])) - seen):
                seen.add(target)
                queue.append(path + [target])
    return chains


def check_declarations(declared, src, core, allowed, reached, excepted):
    """The link declarations of src/CMakeLists.txt against the layers and the includes."""
    problems = []
    for module in core:
        if os.path.isdir(os.path.join(src, module)) and module not in declared:
            problems.append(f"cmake: core module '{module}' is not declared with quenvar_module")
    for module, entry in sorted(declared.items()):
        where = f"cmake: quenvar_module({module})"
        uses, listed = set(entry["uses"]), set(entry["exceptions"])
        if module in core:
            if not entry["core"]:
                problems.append(f"{where} is core and must be declared CORE (no Qt Widgets)")
            for lib in entry["libs"]:
                if "Widgets" in lib:
                    problems.append(f"{where} is core but links {lib}")
        if module in core or entry["core"]:
            kind = "is core" if module in core else "is declared CORE"
            for path in widget_links(module, declared):
                problems.append(f"{where} {kind} but links Qt Widgets through " + " -> ".join(path))
        for target in sorted(uses - set(allowed.get(module, ()))):
            problems.append(f"{where} USES {target}, which its layer may not use")
        for target in sorted(listed & set(allowed.get(module, ()))):
            problems.append(f"{where} lists {target} under LAYER_EXCEPTIONS, but its layer may use it: move it to USES")
        for target in sorted(listed - excepted.get(module, set()) - set(allowed.get(module, ()))):
            problems.append(f"{where} lists {target} under LAYER_EXCEPTIONS, but no listed exception reaches it: remove it")
        for target in sorted(reached.get(module, set()) - uses - listed):
            key = "LAYER_EXCEPTIONS" if target in excepted.get(module, set()) else "USES"
            problems.append(f"{where} includes {target} but does not declare it under {key}")
        for target in sorted(uses - reached.get(module, set())):
            if target in allowed.get(module, ()):
                problems.append(f"{where} USES {target} but includes none of its headers: remove it")
    return problems


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    qt_headers = None
    if "--qt-headers" in sys.argv:
        qt_headers = sys.argv[sys.argv.index("--qt-headers") + 1]
    write = "--write-exceptions" in sys.argv
    problems, left = check(root, qt_headers, write)
    for line in problems:
        print(line)
    if write:
        return 0
    print(f"layers: {'FAILED' if problems else 'ok'} ({left} listed exceptions left)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
