"""davazad stats --json against docs/stats.schema.json: on the demo board, on boards
whose charge file holds what is no number, and on boards whose statistics files are
mutated at random (the seed is printed; DAVAZAD_STATS_SEED=N repeats a run,
DAVAZAD_STATS_BOARDS=N sets how many mutated boards are tried). Every output must be
one line of strict UTF-8 JSON (no NaN or Infinity) valid against the schema, in the
C locale as in a UTF-8 one, and its status must say whether it holds findings.

Usage: stats_json_test.py DAVAZAD DAVAZAD_DEMO SCHEMA
"""

import json
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

import jsonschema

DONE, FINDINGS, FAILURE = 0, 1, 74

binary, demo_writer, schema_path = sys.argv[1:4]
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

failures = []


def fail(what, detail):
    failures.append(what)
    print(f"FAIL: {what}: {detail}")


def reject_constant(name):
    raise ValueError(f"{name} is not JSON")


def run(environment, arguments, locale):
    # As cron runs it: a bare environment, no terminal, no HOME.
    env = {"PATH": "/usr/bin:/bin", "LANG": locale}
    env.update(environment)
    return subprocess.run([binary, *arguments], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)


def checked_json(what, environment, locale):
    """The parsed output of stats --json, or None after a failure is noted."""
    done = run(environment, ["stats", "--json"], locale)
    if done.returncode not in (DONE, FINDINGS, FAILURE):
        fail(what, f"status {done.returncode}: {done.stderr!r}")
        return None
    if not done.stdout and done.returncode == FAILURE and done.stderr.count(b"\n") == 1:
        return None  # refused with its one line (no caller log)
    try:
        text = done.stdout.decode("utf-8", errors="strict")
        if text.count("\n") != 1 or not text.endswith("\n"):
            raise ValueError("not one line")
        value = json.loads(text, parse_constant=reject_constant)
        validator.validate(value)
    except (ValueError, jsonschema.ValidationError) as problem:
        fail(what, f"{problem}\n{done.stdout[:2000]!r}")
        return None
    if (done.returncode == FINDINGS) != bool(value["findings"]):
        fail(what, f"status {done.returncode} with findings {value['findings']}")
    if len(value["day_log"]) != value["callers_today"]:
        fail(what, f"{len(value['day_log'])} calls in the day log, callers_today {value['callers_today']}")
    return value


work = tempfile.mkdtemp(prefix="davazad-stats-")
try:
    demo = os.path.join(work, "demo")
    written = subprocess.run([demo_writer, demo], capture_output=True, text=True, check=True)
    environment = dict(line.split("=", 1) for line in written.stdout.splitlines())
    files = {
        "binlog": os.path.join(demo, "c/PB/binlog.pb"),
        "timelog": os.path.join(demo, "c/PB/TIMELOG.PRO"),
        "users": os.path.join(demo, "c/PB/msgbase/users.bbs"),
        "charges": os.path.join(demo, "c/DAVAZAD/zeptele.dat"),
    }
    pristine = {}
    for name, path in files.items():
        with open(path, "rb") as f:
            pristine[name] = f.read()

    def put_back():
        for name, path in files.items():
            with open(path, "wb") as f:
                f.write(pristine[name])

    # The demo board as it is; the day log's calls are the lines of the text form.
    for locale in ("C", "C.UTF-8"):
        value = checked_json(f"demo board, LANG={locale}", environment, locale)
        if value is not None and (value["findings"] or value["charges"] is None or not value["day_log"]):
            fail(f"demo board, LANG={locale}", f"figures missing: {value}")
    text = run(environment, ["stats"], "C.UTF-8").stdout.decode("utf-8")
    lines = text.split("Chronik:\n", 1)[-1].splitlines()
    value = checked_json("demo board", environment, "C.UTF-8") or {"day_log": []}
    for call, line in zip(value["day_log"], lines):
        shown = (f"{call['first_column_number'] % 1000:03} {call['name'][:20]:20} {call['location'][:20]:20} "
                 f"{call['login'].replace(':', '.')}-{call['logout'].replace(':', '.')} {call['last_column_number']:6}")
        if shown != line:
            fail("demo board day log", f"{call} is not the line {line!r}")
    if len(lines) != len(value["day_log"]):
        fail("demo board day log", f"{len(lines)} lines, {len(value['day_log'])} calls")

    # A charge that is no number: null in the JSON, a finding, "ungültig" in the text.
    labels = {0: ("last_call", "Gebühren letzter Anruf"), 8: ("today", "Gebühren heute"), 16: ("total", "Gebühren gesamt")}
    for offset, (key, label) in labels.items():
        for bad in (float("inf"), float("-inf"), float("nan")):
            what = f"{key} = {bad}"
            record = bytearray(pristine["charges"])
            record[offset : offset + 8] = struct.pack("<d", bad)
            with open(files["charges"], "wb") as f:
                f.write(record)
            value = checked_json(what, environment, "C.UTF-8")
            if value is not None:
                if value["charges"][key] is not None or len(value["findings"]) != 1 or label not in value["findings"][0]:
                    fail(what, f"charges {value['charges']}, findings {value['findings']}")
            errors = run(environment, ["stats", "--json", "--quiet"], "C.UTF-8").stderr.decode("utf-8")
            if errors.count("\n") != 1 or not errors.startswith("davazad stats: Gebührendatei ") or label not in errors:
                fail(what + " (standard error)", errors)
            text = run(environment, ["stats"], "C.UTF-8")
            shown = text.stdout.decode("utf-8")
            figures = "".join(line for line in shown.splitlines(True) if not line.startswith("Befund: "))
            if text.returncode != FINDINGS or "inf" in figures or "nan" in figures or label not in figures:
                fail(what + " (text)", f"status {text.returncode}\n{shown}")
            elif f"{label}" not in shown.split("Befund: ")[-1] or "ungültig" not in figures:
                fail(what + " (text)", shown)
    put_back()

    # Mutated boards.
    seed = int(os.environ.get("DAVAZAD_STATS_SEED", random.randrange(1 << 32)))
    boards = int(os.environ.get("DAVAZAD_STATS_BOARDS", "150"))
    print(f"seed {seed}, {boards} mutated boards")
    rng = random.Random(seed)
    specials = [float("inf"), float("-inf"), float("nan"), -0.0, 1e308, -1e308, 5e-324, 0.1]

    def mutate(name, data):
        data = bytearray(data)
        kind = rng.randrange(6)
        if kind == 0 and data:  # bytes flipped anywhere
            for _ in range(rng.randrange(1, 12)):
                data[rng.randrange(len(data))] = rng.randrange(256)
        elif kind == 1:  # cut short, also inside a record
            del data[rng.randrange(len(data) + 1) :]
        elif kind == 2 and name == "charges" and len(data) >= 24:  # special doubles
            offset = rng.choice((0, 8, 16))
            data[offset : offset + 8] = struct.pack("<d", rng.choice(specials))
        elif kind == 3 and name == "binlog" and len(data) >= 200:  # the text fields of the newest call
            start = (len(data) // 200 - 1) * 200
            for at in range(start + 9, start + 71):
                data[at] = rng.choice([0, 7, 10, 13, 27, 34, 92, 127, 129, 148, 225, 255, rng.randrange(256)])
        elif kind == 4 and name == "binlog" and len(data) >= 200:  # times of a day that are none
            start = (len(data) // 200 - 1) * 200
            data[start + rng.randrange(3, 9)] = rng.randrange(24, 256)
        elif kind == 5:  # random bytes of any length
            data = bytearray(rng.randbytes(rng.randrange(0, 420)))
        return bytes(data)

    for board in range(boards):
        put_back()
        for name in rng.sample(sorted(files), rng.randrange(1, 5)):
            if name != "binlog" and rng.random() < 0.15:
                os.remove(files[name])
            else:
                with open(files[name], "wb") as f:
                    f.write(mutate(name, pristine[name]))
        checked_json(f"mutated board {board} (seed {seed})", environment, rng.choice(("C", "C.UTF-8")))
finally:
    subprocess.run(["chmod", "-R", "u+w", work])
    shutil.rmtree(work, ignore_errors=True)

print(f"{len(failures)} failed" if failures else "all outputs valid")
sys.exit(1 if failures else 0)
