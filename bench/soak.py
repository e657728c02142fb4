#!/usr/bin/env python3
"""Plays a long scripted session to its end and checks that nothing drifts.

Usage: soak.py SANITIZER_BUILD_DIR RELEASE_BUILD_DIR [OPERATIONS]

- The sanitizer build plays the session (1,000,000 operations by default)
  twice: both runs must end with status 0, write nothing to standard error
  (no sanitizer report) and give byte-identical output.
- The release build's peak memory on that session must stay within 10% of
  its peak on a session of 10,000 operations.
"""
import hashlib
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_bench  # noqa: E402



def play(program, session):
    """Returns the SHA-256 of the output; fails on a report or bad status."""
    digest = hashlib.sha256()
    with open(session, "rb") as stdin:
        process = subprocess.Popen([program], stdin=stdin,
                                   stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        for chunk in iter(lambda: process.stdout.read(1 << 20), b""):
            digest.update(chunk)
        errors = process.stderr.read()
        status = process.wait()
    if status != 0 or errors:
        sys.exit("%s: status %d\n%s" % (program, status, errors.decode()))
    return digest.hexdigest()


def main():
    sanitized, release = sys.argv[1], sys.argv[2]
    operations = int(sys.argv[3]) if len(sys.argv) > 3 else 1000000
    long_session = game_bench.session_file(release, operations)
    short_session = game_bench.session_file(release, 10000)

    program = os.path.join(sanitized, "three-cities")
    first, second = play(program, long_session), play(program, long_session)
    print("sanitizer build, %d operations: %s" % (operations, first))
    if first != second:
        sys.exit("the two runs wrote different output")
    print("second run: byte-identical, no report")

    game = os.path.join(release, "three-cities")
    short_peak = game_bench.peak_kib([game], short_session)
    long_peak = game_bench.peak_kib([game], long_session)
    print("peak memory: %d KiB at 10,000 operations, %d KiB at %d"
          % (short_peak, long_peak, operations))
    if long_peak > short_peak * 1.1:
        sys.exit("memory grew by more than 10%")
    print("soak passed")


if __name__ == "__main__":
    main()
