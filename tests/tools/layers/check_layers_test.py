#!/usr/bin/env python3
"""The layer check on small trees: each wrong-way include is refused with
its file and line, the allowed ones pass, and the real tree passes."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]
CHECK = ROOT / "tools" / "layers" / "check_layers.py"

# (file, include, allowed)
CASES = [
    ("engines/zaz/zaz_engine.h", "engines/contracts/engine_adapter.h", True),
    ("engines/zaz/zaz_engine.h", "engines/common/fen_position.h", True),
    ("engines/zaz/zaz_engine.h", "app/painter_helper.h", False),
    ("engines/zaz/zaz_facade.h", "uci/uci_session.h", False),
    ("engines/tarvo/tarvo_engine.cpp", "engines/zaz/zazchess/zaz.h", False),
    ("engines/contracts/engine_facade.h", "uci/engine_registry.h", False),
    ("engines/common/fen_position.cpp", "engines/zaz/zazchess/zaz.h", False),
    ("toolkit/canvas.h", "host/sdl/sdl_canvas.h", False),
    ("app/painter_helper.h", "engines/zaz/zaz_engine.h", True),
    ("app/painter_helper.h", "toolkit/canvas.h", True),
    ("app/main.cpp", "host/common/host_platform.h", False),
    ("app/main.cpp", "uci/uci_session.h", False),
    ("uci/uci_session.cpp", "engines/contracts/engine_facade.h", True),
    ("uci/uci_session.cpp", "app/painter_helper.h", False),
    ("host/sdl/main.cpp", "host/common/app_library.h", True),
    ("host/sdl/main.cpp", "host/win32/theme.h", False),
    ("host/common/app_library.cpp", "app/main.h", False),
    ("host/win32/main.cpp", "engines/zaz/zaz_engine.h", False),
    ("tests/app/painter_helper_test.cpp", "host/common/tap_detector.h", True),
]


def run(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def test_each_include_is_judged_by_its_folder(self):
        for source, target, allowed in CASES:
            with self.subTest(source=source, include=target), tempfile.TemporaryDirectory() as tmp:
                path = pathlib.Path(tmp) / source
                path.parent.mkdir(parents=True)
                path.write_text(f'// x\n#include <vector>\n#include "{target}"\n')
                result = run(tmp)
                if allowed:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(f"{source}:3: includes {target}", result.stderr)

    def test_the_source_tree_keeps_its_layers(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
