#!/usr/bin/env python3
"""Writes the manual page of tvx from the program's own help texts, so the two never disagree.

Usage: tvx_manpage.py TVX OUTPUT
"""
import datetime
import os
import re
import subprocess
import sys


def run(tvx, *args):
    # The help goes to standard output with status 0.
    return subprocess.run([tvx, *args], check=True, capture_output=True, text=True).stdout


def escape(line):
    # troff: a backslash starts an escape, a leading dot or quote a request.
    line = line.replace("\\", "\\e").replace("-", "\\-")
    if line.startswith((".", "'")):
        line = "\\&" + line
    return line


def main():
    tvx, output = sys.argv[1], sys.argv[2]
    overview = run(tvx, "--help").splitlines()
    version = run(tvx, "--version").split()[-1]
    commands = []
    in_list = False
    for line in overview:
        if line.startswith("Commands:"):
            in_list = True
            continue
        if in_list:
            match = re.match(r"^  (\S+)\s+(.*)$", line)
            if not match:
                break
            commands.append((match.group(1), match.group(2)))
    # Reproducible builds set the date; otherwise the page carries the version's own.
    stamp = os.environ.get("SOURCE_DATE_EPOCH")
    date = datetime.datetime.fromtimestamp(int(stamp), datetime.timezone.utc) if stamp else None
    page = [
        '.TH TVX 1 "%s" "tvx %s" "Tarvex"' % (date.strftime("%Y-%m-%d") if date else "", version),
        ".SH NAME",
        "tvx \\- work with the files of the Tarvex toolset from the command line",
        ".SH SYNOPSIS",
        ".B tvx",
        ".I COMMAND",
        "[\\fIARGUMENTS\\fR]",
        ".SH DESCRIPTION",
    ]
    rest = [l for l in overview if l and not l.startswith(("Usage:", "Commands:", "  "))]
    page += [escape(l) for l in rest]
    page.append(".SH COMMANDS")
    for name, summary in commands:
        page += [".SS %s" % escape(name), escape(summary) + ".", ".PP", ".nf"]
        page += [escape(l) for l in run(tvx, name, "--help").rstrip("\n").splitlines()]
        page.append(".fi")
    page += [
        ".SH FILES",
        ".TP",
        ".I ~/.config/Xolt/Tvx3.reg",
        "The settings of Tarvex and its files manager.",
    ]
    with open(output + ".new", "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")
    os.replace(output + ".new", output)


if __name__ == "__main__":
    main()
