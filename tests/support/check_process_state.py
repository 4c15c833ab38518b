#!/usr/bin/env python3
"""Every writable variable of the program is one the test guard puts back.

Lists the data symbols of the program's libraries (nm) and compares them with
what tests/support/process_guard.cpp saves and restores. A new file-scope or
function-local static variable fails this until the guard covers it (or it is
listed below as a table of constants built once).

The check must see what it checks: every variable it knows of has to be among
the symbols it read, or it fails. Link-time optimised objects hold intermediate
code whose symbol table lists only what is visible outside its file, so the
variables of anonymous namespaces and functions are not there; on such a build
the check says so and ends with status 77 (skipped), never with a pass.
Usage: check_process_state.py LIBRARY...
"""
import re
import subprocess
import sys

# Saved and put back by ProcessStateGuard: the one console, the one screen, the
# terminal reset the SIGBUS handler uses, and the terminal's signal flags.
GUARDED = {
    "(anonymous namespace)::Slot()::console", "TheScreen()::screen",
    "(anonymous namespace)::gHaveReset", "(anonymous namespace)::gReset",
    "gEndSignal", "gStopRequested", "gResized",
}
# Kept on purpose: the SIGBUS handler is installed once per process, as in the
# program.
KEPT = {"(anonymous namespace)::gCaught"}
# Tables of constants built on first use that never change afterwards.
CONSTANT_TABLES = re.compile(r"::(keys|names|controls|digits|texts)$")
# Named constants (kName) and what the compiler and the sanitizers add.
IGNORED = re.compile(
    r"(^|::)k[A-Z]\w*$|__asan|__odr_asan|__ubsan|__sancov|^\.L|typeinfo|vtable|guard variable|__ioinit|_GLOBAL__")
SKIPPED = 77


def link_time_optimised(libraries):
    """The libraries that hold link-time optimised objects (GCC's or LLVM's)."""
    found = []
    for library in libraries:
        run = subprocess.run(["objdump", "-h", library], capture_output=True, text=True)
        if ".gnu.lto_" in run.stdout or "file format not recognized" in run.stderr:
            found.append(library)
    return found


def writable_symbols(libraries):
    out = subprocess.run(["nm", "-C", "--defined-only", *libraries], capture_output=True, text=True,
                         check=True).stdout
    symbols = set()
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in "bBdD" and len(parts[1]) == 1:
            name = parts[2]
            if not IGNORED.search(name) and not CONSTANT_TABLES.search(name):
                symbols.add(name)
    return symbols


def main():
    if len(sys.argv) < 2:
        print("usage: check_process_state.py LIBRARY...", file=sys.stderr)
        return 2
    libraries = sys.argv[1:]
    optimised = link_time_optimised(libraries)
    if optimised:
        print("cannot see the program's variables: link-time optimised objects in " + ", ".join(optimised) +
              " (their symbol tables lack what is local to a file); the build without it checks them")
        return SKIPPED
    found = writable_symbols(libraries)
    unseen = sorted((GUARDED | KEPT) - found)
    for name in unseen:
        print(f"not among the symbols read, so the check sees too little: {name}")
    unknown = sorted(found - GUARDED - KEPT)
    for name in unknown:
        print(f"not saved by the test guard: {name}")
    return 1 if unknown or unseen else 0


if __name__ == "__main__":
    sys.exit(main())
