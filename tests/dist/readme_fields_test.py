#!/usr/bin/env python3
"""The README documents every key of the events command's JSON and every
column of its CSV: each one is named in backticks in its quillfin-report
section, so a key added to the output and not to the README fails here.

readme_fields_test.py README QUILLFIN_REPORT"""
import json
import os
import re
import subprocess
import sys
import tempfile

readme, report = sys.argv[1], os.path.abspath(sys.argv[2])
with open(readme, encoding="utf-8") as f:
    text = f.read()
section = text[text.index("## quillfin-report"):]
section = section[:section.index("\n## ", 1)]
documented = set(re.findall(r"`(?:days\[\]\.)?([a-z_]+)`", section))


def run(fmt):
    # A directory of its own: no profile of the caller's names the place.
    with tempfile.TemporaryDirectory() as scratch:
        return subprocess.run([report, "events", "--place", "Pierre", "--date", "1994-06-15", "--format", fmt],
                              check=True, capture_output=True, text=True, cwd=scratch).stdout


doc = json.loads(run("json"))
keys = set(doc) | set(doc["days"][0])
columns = set(run("csv").splitlines()[0].split(","))
missing = sorted((keys | columns) - documented)
if missing:
    print("FAIL: the README does not name these events fields: " + ", ".join(missing))
    sys.exit(1)
