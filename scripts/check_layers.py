#!/usr/bin/env python3
"""Fails when a source file under src/ includes a header of a module its own may not use.

The layers, bottom to top: platform, core, ui, features, app. A module may include its own
headers and those of the modules the table below gives it; features never include each other.
Includes that break the rule today are listed in scripts/layer-exceptions.txt, one
"file -> header" a line: the list may only shrink, and a line that no longer matches fails too.
"""
import os
import re
import sys

PLATFORM = ["platform/foundation", "platform/kit", "platform/ble", "platform/health", "platform/sdk"]
PLATFORM_NO_WIDGETS = ["platform/foundation", "platform/ble", "platform/health", "platform/sdk"]
CORE = ["body", "store", "api"]
FEATURES = ["scale", "measure", "history", "charts", "reports", "account", "profile", "people",
            "system", "plans", "diet", "diary", "community", "chat", "settings"]

ALLOWED = {
    "platform/foundation": [],
    "platform/kit": ["platform/foundation"],
    "platform/ble": ["platform/foundation"],
    "platform/health": ["platform/foundation"],
    "platform/sdk": ["platform/foundation", "platform/kit"],
    "modules": ["platform/foundation", "platform/kit"],
    "body": ["platform/foundation"],
    "store": PLATFORM_NO_WIDGETS + ["body"],
    "api": PLATFORM_NO_WIDGETS + ["body", "store"],
    "ui": PLATFORM + CORE,
    "app": PLATFORM + CORE + ["ui"] + FEATURES,
    "main": PLATFORM + CORE + ["ui", "app"] + FEATURES,
}
for feature in FEATURES:
    ALLOWED[feature] = PLATFORM + CORE + ["ui"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def module_of(path):
    parts = path.split("/")
    if len(parts) == 1:
        return "main"
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def includes(src):
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as source:
                for line in source:
                    match = INCLUDE.match(line)
                    if match and "/" in match.group(1):
                        yield relative, match.group(1)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src = os.path.join(root, "src")
    exceptions_path = os.path.join(root, "scripts", "layer-exceptions.txt")
    exceptions = set()
    if os.path.exists(exceptions_path):
        with open(exceptions_path, encoding="utf-8") as listed:
            for line in listed:
                line = line.strip()
                if line and not line.startswith("#"):
                    exceptions.add(line)
    unknown, broken, used = [], [], set()
    for path, header in includes(src):
        own, target = module_of(path), module_of(header)
        if own == target:
            continue
        if own not in ALLOWED:
            unknown.append(f"{path}: module '{own}' has no row in the layer table")
            continue
        if target in ALLOWED[own]:
            continue
        pair = f"{path} -> {header}"
        if pair in exceptions:
            used.add(pair)
        else:
            broken.append(f"{pair}  ('{own}' may not include '{target}')")
    stale = sorted(exceptions - used)
    for line in unknown + broken:
        print("layers: " + line)
    for line in stale:
        print(f"layers: {line}  (listed as an exception but no longer there: remove the line)")
    if "--write-exceptions" in sys.argv:
        with open(exceptions_path, "w", encoding="utf-8") as out:
            out.write("# Includes that run upward or across features today; the list only shrinks.\n")
            for pair in sorted(used | {b.split("  (")[0] for b in broken}):
                out.write(pair + "\n")
        return 0
    failed = bool(unknown or broken or stale)
    print(f"layers: {'FAILED' if failed else 'ok'} ({len(used)} listed exceptions left)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
