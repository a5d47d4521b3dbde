#!/usr/bin/env python3
"""bench_startup [--rounds N] [--build BUILD_DIR] [--quick]

Time from starting a process to its first painted page, under one Xvfb display
started here, for three programs run in interleaved rounds:
  floor    an empty Qt main window with a menu bar and a tool bar
  example  tolvane on the example hypertext
  large    tolvane on the 10,000-page document of bench_document
and the open time of that large document (bench_document --open-only, fresh
processes), measured in the same run. Each program prints CLOCK_MONOTONIC at
its first paint (TOLVANE_REPORT_FIRST_PAINT); this script stamps the same clock
just before it starts the process. Medians are reported.

Targets: example within 1.3x the floor; large within the floor plus 2x its
open time.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

EXAMPLE_TARGET = 1.3
LARGE_OPEN_FACTOR = 2.0


def start_display():
    for number in range(90, 130):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = f"/tmp/.X11-unix/X{number}"
        for _ in range(100):
            if os.path.exists(socket) or xvfb.poll() is not None:
                break
            time.sleep(0.05)
        if xvfb.poll() is None and os.path.exists(socket):
            return xvfb, f":{number}"
        xvfb.kill()
    sys.exit("bench_startup: no Xvfb display could be started (apt-get install xvfb)")


def warm_up(seconds=0.2):
    """Keeps a core busy for a moment. This machine's cores run faster right
    after work than after a pause, so a start that followed a heavy process
    (the open of the large document) ran a third faster than the same start
    after an idle moment; each start is preceded by the same busy moment."""
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        pass


def first_paint_ms(command, env, timeout=120):
    """Milliseconds from the start of `command` to the first paint it reports."""
    warm_up()
    start = time.monotonic_ns()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    painted = None
    deadline = time.monotonic() + timeout
    try:
        for line in process.stderr:
            if line.startswith("first-paint-monotonic-ns "):
                painted = int(line.split()[1])
                break
            if time.monotonic() > deadline:
                break
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    if painted is None:
        sys.exit(f"bench_startup: {command[0]} reported no first paint")
    return (painted - start) / 1e6


def open_ms(bench_document, path):
    out = subprocess.run([bench_document, "--open-only", path], check=True, capture_output=True, text=True).stdout
    for field in out.split():
        if field.startswith("ms="):
            return float(field[3:])
    sys.exit("bench_startup: bench_document --open-only printed no time")


def main():
    parser = argparse.ArgumentParser(description="Time to the first painted page.")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build"))
    parser.add_argument("--quick", action="store_true", help="3 rounds")
    args = parser.parse_args()
    rounds = 3 if args.quick else args.rounds
    build = os.path.abspath(args.build)
    tolvane = os.path.join(build, "src", "app", "tolvane")
    cli = os.path.join(build, "src", "cli", "tolvane-cli")
    floor = os.path.join(build, "bench", "startup_floor")
    bench_document = os.path.join(build, "bench", "bench_document")
    example = os.path.join(build, "examples", "demo.yka")
    for needed in (tolvane, cli, floor, bench_document, example):
        if not os.path.exists(needed):
            sys.exit(f"bench_startup: {needed} is missing (build the targets tolvane, tolvane-cli, "
                     "startup_floor, bench_document and the example first)")

    work = tempfile.mkdtemp(prefix="tolvane-startup-")
    xvfb = None
    try:
        large = os.path.join(work, "large.yka")
        print("building the 10,000-page document ...", flush=True)
        subprocess.run([bench_document, "--build-only", large], check=True, stdout=subprocess.DEVNULL)
        example_copy = os.path.join(work, "example.yka")
        shutil.copyfile(example, example_copy)

        # A profile that has seen the presentation and keeps the tip window
        # away, so that nothing modal stands before the first page.
        settings = os.path.join(work, "settings.ini")
        options = "\\SOFTWARE\\Kelmori\\Tolvane3.0F\\options"
        for name, value in (("demoShown", "1"), ("TipOfTheDay", "0"), ("AutoHideTip", "1")):
            subprocess.run([cli, "--settings", settings, "settings", "set", options, name, value],
                           check=True, stdout=subprocess.DEVNULL)

        xvfb, display = start_display()
        env = dict(os.environ, DISPLAY=display, TOLVANE_REPORT_FIRST_PAINT="1", TOLVANE_SETTINGS=settings,
                   QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=work, XDG_DATA_HOME=work)
        env.pop("WAYLAND_DISPLAY", None)

        runs = {"floor": [], "example": [], "large": [], "open": []}
        # One unmeasured round warms the file cache and the font cache.
        first_paint_ms([floor], env)
        first_paint_ms([tolvane, example_copy], env)
        first_paint_ms([tolvane, large], env)
        for _ in range(rounds):
            runs["floor"].append(first_paint_ms([floor], env))
            runs["example"].append(first_paint_ms([tolvane, example_copy], env))
            runs["large"].append(first_paint_ms([tolvane, large], env))
            runs["open"].append(open_ms(bench_document, large))

        median = {name: statistics.median(values) for name, values in runs.items()}
        print(f"rounds: {rounds} (median; all runs in ms below)")
        for name, values in runs.items():
            print(f"  {name:8s} " + " ".join(f"{v:.1f}" for v in values))
        f, e, l, o = median["floor"], median["example"], median["large"], median["open"]
        example_ratio = e / f
        large_limit = f + LARGE_OPEN_FACTOR * o
        print(f"floor (empty main window, menu bar, tool bar): {f:.1f} ms")
        print(f"example hypertext:  {e:.1f} ms = {example_ratio:.2f}x the floor "
              f"(target <= {EXAMPLE_TARGET}x: {'met' if example_ratio <= EXAMPLE_TARGET else 'NOT met'})")
        print(f"10,000 pages:       {l:.1f} ms; open alone {o:.1f} ms; floor + {LARGE_OPEN_FACTOR:g}x open = "
              f"{large_limit:.1f} ms (target: {'met' if l <= large_limit else 'NOT met'}; "
              f"{(l - f) / o:.2f}x the open time above the floor)")
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
