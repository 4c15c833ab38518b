#!/usr/bin/env python3
"""Every writable variable of the program is one the test guard puts back.

Lists the data symbols of the program's libraries (nm) and compares them with
what tests/support/process_guard.cpp saves and restores. A new file-scope or
function-local static variable fails this until the guard covers it (or it is
listed below as a constant built once). Usage: check_process_state.py LIBRARY...
"""
import re
import subprocess
import sys

# Saved and put back by ProcessStateGuard.
GUARDED = {
    "ExpectedFailure", "(anonymous namespace)::g_failure",
    "(anonymous namespace)::g_drives", "(anonymous namespace)::g_work", "(anonymous namespace)::g_journal", "(anonymous namespace)::Slot()::console",
    "TheScreen()::screen", "(anonymous namespace)::g_find", "(anonymous namespace)::g_log",
    "(anonymous namespace)::gHaveReset", "(anonymous namespace)::gReset",
    "gEndSignal", "gStopRequested", "gResized",
}
# Kept on purpose: the SIGBUS handler is installed once per process, as in the
# program.
KEPT = {"(anonymous namespace)::gCaught"}
# Tables built on first use that never change afterwards, and caches that check
# themselves at every use: the DOS names of the last folders read (used only while
# a folder holds the same names).
CONSTANT_CACHES = re.compile(
    r"::(keys|names|controls|digits|texts)$|WithDosNamesReused\(.*\)::kept$"
    # the real place of the work folders' base, kept with the spelling it is for
    r"|InWorkArea\(.*\)::canonicalBase$"
    # the system's random source, which holds no state of the program
    r"|UniqueLetters\(\)::random$")
# Named constants (kName) and what the compiler and the sanitizers add.
IGNORED = re.compile(
    r"(^|::)k[A-Z]\w*$|__asan|__odr_asan|__ubsan|__sancov|^\.L|typeinfo|vtable|guard variable|__ioinit|_GLOBAL__")


def writable_symbols(libraries):
    out = subprocess.run(["nm", "-C", "--defined-only", *libraries], capture_output=True, text=True,
                         check=True).stdout
    symbols = set()
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in "bBdD" and len(parts[1]) == 1:
            name = parts[2]
            if not IGNORED.search(name) and not CONSTANT_CACHES.search(name):
                symbols.add(name)
    return symbols


def main():
    if len(sys.argv) < 2:
        print("usage: check_process_state.py LIBRARY...", file=sys.stderr)
        return 2
    found = writable_symbols(sys.argv[1:])
    unknown = sorted(found - GUARDED - KEPT)
    for name in unknown:
        print(f"not saved by the test guard: {name}")
    return 1 if unknown else 0


if __name__ == "__main__":
    sys.exit(main())
