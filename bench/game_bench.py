#!/usr/bin/env python3
"""Times the game on a long scripted session against the floor program.

Usage: game_bench.py BUILD_DIR [OPERATIONS]

Writes the session (make_session.py), records the game's output once, then
runs the game and the floor (bench/floor.cpp) three times each with their
output going to /dev/null, and reports the best time of each (the game's
whole run; the floor's own clock, which leaves out its preparation),
operations per second, the ratio to the floor and the peak resident memory.
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def session_file(build, operations):
    """Writes the session of `operations` operations; returns its path."""
    path = os.path.join(build, "bench", "game", "session-%d.txt" % operations)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run([sys.executable, os.path.join(HERE, "make_session.py"),
                    str(operations), path], check=True)
    return path


def run(command, session, output):
    """Runs command with the session as input; returns its seconds."""
    with open(session, "rb") as stdin, open(output, "wb") as stdout:
        start = time.perf_counter()
        status = subprocess.run(command, stdin=stdin, stdout=stdout).returncode
        elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit("%s ended with status %d" % (command[0], status))
    return elapsed


def peak_kib(command, session):
    """The peak resident memory of the program itself, in KiB.

    The kernel's high-water mark (VmHWM) is read while the program runs; it
    only grows, so the last reading before the end is the peak. (The rusage
    of a child would include the memory of the Python process it was forked
    from.)
    """
    peak = 0
    with open(session, "rb") as stdin:
        process = subprocess.Popen(command, stdin=stdin,
                                   stdout=subprocess.DEVNULL)
        while process.poll() is None:
            try:
                with open("/proc/%d/status" % process.pid) as status:
                    for line in status:
                        if line.startswith("VmHWM:"):
                            peak = max(peak, int(line.split()[1]))
            except (FileNotFoundError, ProcessLookupError):
                break
            time.sleep(0.002)
    return peak


def best_of(runs, command, session):
    return min(run(command, session, os.devnull) for _ in range(runs))


def floor_seconds(floor, recorded, session):
    """The floor's own time: its writes, flushes and reads, without the
    preparation that it does before it starts its clock."""
    with open(session, "rb") as stdin:
        done = subprocess.run([floor, recorded], stdin=stdin,
                              stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, check=True)
    return float(done.stderr.decode().split(":")[1])


def main():
    build = sys.argv[1]
    operations = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
    session = session_file(build, operations)
    recorded = os.path.join(os.path.dirname(session),
                            "output-%d.txt" % operations)
    game = os.path.join(build, "three-cities")
    floor = os.path.join(build, "bench", "floor")
    run([game], session, recorded)
    game_time = best_of(3, [game], session)
    game_peak = peak_kib([game], session)
    floor_time = min(floor_seconds(floor, recorded, session)
                     for _ in range(3))
    lines = sum(1 for _ in open(recorded, "rb"))
    print("session: %d operations, %d output lines" % (operations, lines))
    print("game:  %.2f s, %.0f operations/s, peak %.1f MiB"
          % (game_time, operations / game_time, game_peak / 1024))
    print("floor: %.2f s, %.0f operations/s"
          % (floor_time, operations / floor_time))
    print("ratio game/floor: %.2f" % (game_time / floor_time))


if __name__ == "__main__":
    main()
