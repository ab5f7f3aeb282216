#!/usr/bin/env python3
"""Lists the program's functions that a launch runs into cmake/StartUpFunctions.txt, which the
program's link places side by side: first those that run up to the first window, then those the
rest of a signed-in start runs (its requests, the scale link, the health store, the quit).

The kernel maps a program's pages 64 kB at a time around each page it touches: the few hundred
kilobytes of code that start-up runs, spread over the whole program, made most of its five
megabytes resident. Placed together they take a few dozen pages. A start measured to its end
(the start-up benchmark's whole launches) runs as much code again after its first window; listed
apart, after the first window's, it is kept off the pages the first window maps. A function missing from the
list still runs, only from wherever the linker puts it; names the program no longer has are
skipped. Run it again after larger changes to start-up:

    scripts/start_up_functions.py [build folder]

It launches the built program under valgrind's callgrind, on a new home (the welcome pages), on
later launches of the same home (the sign-in screen: the second keeps its pictures decoded, the
third maps them) and on three launches of a signed-in home (the main tabs), which the build's
bench_signed_in_home program writes; each launch quits at its first window. Then whole starts,
each until its work has ended and it quits: the first after the sign-in (on a copy of the home
as the sign-in left it), two later ones and one over the sign-in screen.
"""

import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIST = os.path.join(ROOT, "cmake", "StartUpFunctions.txt")


def functions_run(program, home, out, until="QUENVAR_QUIT_AT_FIRST_WINDOW"):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QUENVAR_HOME=home)
    env[until] = "1"
    subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no", "--compress-pos=no",
                    "--callgrind-out-file=" + out, program], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    names, current = set(), None
    real = os.path.realpath(program)
    with open(out) as profile:
        for line in profile:
            if line.startswith("ob="):
                current = os.path.realpath(line[3:].strip())
            elif line.startswith("fn=") and current == real:
                name = line[3:].strip().split("'")[0]  # callgrind marks recursion levels as name'2
                if name.startswith("_Z") or name.isidentifier():
                    names.add(name)
    return names


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    program = os.path.join(build, "src", "quenvar")
    names = set()
    with tempfile.TemporaryDirectory() as work:
        home = os.path.join(work, "home")
        for launch in range(4):  # a new home, then later launches over the sign-in screen
            names |= functions_run(program, home, os.path.join(work, "callgrind.%d" % launch))
        signed_in = os.path.join(work, "signed-in")
        subprocess.run([os.path.join(build, "bench", "bench_signed_in_home"), signed_in], check=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        first = os.path.join(work, "first-after-sign-in")
        shutil.copytree(signed_in, first)
        for launch in range(3):  # the main tabs: the list of pictures, then their pixels kept, then mapped
            names |= functions_run(program, signed_in, os.path.join(work, "callgrind.signed-in.%d" % launch))
        whole = set()
        for launch, start in enumerate([first, signed_in, signed_in, home]):
            whole |= functions_run(program, start, os.path.join(work, "callgrind.whole.%d" % launch),
                                   until="QUENVAR_QUIT_WHEN_STARTED")
    names.discard("main")
    later = whole - names - {"main"}
    with open(LIST, "w") as out:
        out.write("# The program's functions that start-up runs, placed together by the link.\n")
        out.write("# Written by scripts/start_up_functions.py; see there.\n")
        out.write("main\n")
        for name in sorted(names):
            out.write(name + "\n")
        for name in sorted(later):
            out.write(name + "\n")
    print("%d functions to the first window and %d after it in %s" % (len(names) + 1, len(later),
                                                                     os.path.relpath(LIST, ROOT)))


if __name__ == "__main__":
    main()
