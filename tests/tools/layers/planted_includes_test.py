#!/usr/bin/env python3
"""Includes planted in the libraries and compiled with each library's own
include folders and definitions, as the build has them: an include the
wrong way finds no such header, one the right way compiles.

Argument: the cases file the build writes (planted_includes.txt).
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CASES_FILE = None


def read_cases(path):
    setup, cases = {}, []
    for line in pathlib.Path(path).read_text().splitlines():
        key, _, value = line.partition(" ")
        if key == "case":
            name, library, include, expected = value.split()
            cases.append({"name": name, "library": library, "include": include,
                          "compiles": expected == "compiles", "dirs": [], "defines": []})
        elif key in ("dir", "define"):
            cases[-1][key + "s"].append(value)
        elif key:
            setup[key] = value
    return setup, cases


def compile_planted(setup, case, folder):
    source = pathlib.Path(folder) / f"{case['name']}.cpp"
    source.write_text(f'#include "{case["include"]}"\n')
    command = [setup["compiler"], setup["standard"], "-fsyntax-only"]
    command += [f"-I{d}" for d in case["dirs"]] + [f"-D{d}" for d in case["defines"]]
    return subprocess.run(command + [str(source)], capture_output=True, text=True)


class PlantedIncludes(unittest.TestCase):
    def test_each_library_sees_only_what_it_links(self):
        setup, cases = read_cases(CASES_FILE)
        self.assertTrue(cases)
        with tempfile.TemporaryDirectory() as folder:
            for case in cases:
                with self.subTest(case["name"], library=case["library"], include=case["include"]):
                    result = compile_planted(setup, case, folder)
                    if case["compiles"]:
                        self.assertEqual(result.returncode, 0, result.stderr)
                    else:
                        self.assertNotEqual(result.returncode, 0, f"{case['include']} compiled")
                        self.assertIn(f"{case['include']}: No such file or directory", result.stderr)


if __name__ == "__main__":
    CASES_FILE = sys.argv.pop(1)
    unittest.main()
