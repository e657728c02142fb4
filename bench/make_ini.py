#!/usr/bin/env python3
"""Writes a realistic INI file of about the given size, the same every time.

Usage: make_ini.py SIZE_IN_MB OUTPUT
       make_ini.py small OUTPUT
       make_ini.py repeated OUTPUT

Sections of 5 to 40 entries with names, numbers, paths, flags and short
sentences as values, comment lines and blank lines between sections. Every
line has the form that all compared readers accept: no duplicate keys, every
entry with an "=", comments starting with ";".

The repeated file is 16 MB of one entry line, again and again: one entry
for all of its lines, which a reader should hold in little memory.
"""
import random
import sys

WORDS = ("alpha beta gamma delta server client port host path user name "
         "timeout retry level cache size limit mode color width height "
         "enabled verbose format source target backup log file queue").split()


def value(rng):
    kind = rng.randrange(6)
    if kind == 0:
        return str(rng.randrange(100000))
    if kind == 1:
        return "%.*f" % (rng.randrange(1, 6), rng.uniform(-1000, 1000))
    if kind == 2:
        return rng.choice(("true", "false", "yes", "no", "on", "off"))
    if kind == 3:
        return "/" + "/".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 5)))
    if kind == 4:
        return " ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 8)))
    return rng.choice(WORDS) + "." + rng.choice(WORDS) + ".example"


def repeated(output):
    line = "name = the same value on every line of this file\n"
    with open(output, "w", newline="\n") as out:
        out.write("[settings]\n")
        out.write(line * (16 * 1024 * 1024 // len(line)))


def main():
    if sys.argv[1] == "repeated":
        repeated(sys.argv[2])
        return
    small = sys.argv[1] == "small"
    size = 0 if small else int(float(sys.argv[1]) * 1024 * 1024)
    rng = random.Random(20261215)
    written = 0
    section = 0
    with open(sys.argv[2], "w", newline="\n") as out:
        while section < 8 if small else written < size:
            lines = []
            if rng.random() < (0.75 if small else 0.3):
                lines.append("; " + " ".join(rng.sample(WORDS, 5)))
            lines.append("[%s_%d]" % (rng.choice(WORDS), section))
            entries = rng.randrange(10, 16) if small else rng.randrange(5, 41)
            for entry in range(entries):
                name = "%s_%s%d" % (rng.choice(WORDS), rng.choice(WORDS), entry)
                spacing = rng.choice((" = ", "=", "  =  ", " =\t"))
                lines.append(name + spacing + value(rng))
            lines.append("")
            text = "\n".join(lines) + "\n"
            out.write(text)
            written += len(text)
            section += 1


if __name__ == "__main__":
    main()
