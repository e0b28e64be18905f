#!/usr/bin/env python3
"""The layer check on small trees: each wrong-way include is refused with
its file and line, however it is spelled, the allowed ones pass, and the
real tree passes."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]
CHECK = ROOT / "tools" / "layers" / "check_layers.py"

# (file, include as written, allowed)
CASES = [
    # Between the rooms.
    ("engines/zaz/zaz_engine.h", '"engines/contracts/engine_adapter.h"', True),
    ("engines/zaz/zaz_engine.h", '"engines/common/fen_position.h"', True),
    ("engines/zaz/zaz_engine.h", '"app/painter_helper.h"', False),
    ("engines/zaz/zaz_facade.h", '"uci/uci_session.h"', False),
    ("engines/tarvo/tarvo_engine.cpp", '"engines/zaz/zazchess/zaz.h"', False),
    ("engines/contracts/engine_facade.h", '"uci/engine_registry.h"', False),
    ("engines/common/fen_position.cpp", '"engines/zaz/zazchess/zaz.h"', False),
    ("toolkit/canvas.h", '"host/sdl/sdl_canvas.h"', False),
    ("app/painter_helper.h", '"engines/zaz/zaz_engine.h"', True),
    ("app/painter_helper.h", '"toolkit/canvas.h"', True),
    ("app/main.cpp", '"host/common/host_platform.h"', False),
    ("app/main.cpp", '"uci/uci_session.h"', False),
    ("uci/uci_session.cpp", '"engines/contracts/engine_facade.h"', True),
    ("uci/uci_session.cpp", '"app/painter_helper.h"', False),
    ("host/sdl/main.cpp", '"host/common/app_library.h"', True),
    ("host/sdl/main.cpp", '"host/win32/theme.h"', False),
    ("host/common/app_library.cpp", '"app/main.h"', False),
    ("host/win32/main.cpp", '"engines/zaz/zaz_engine.h"', False),
    ("tests/app/painter_helper_test.cpp", '"host/common/tap_detector.h"', True),
    # The rules: their own folder and the engines' shared helpers, nothing
    # of an engine, the contracts, the controller or the toolkit.
    ("app/rules/position.h", '"app/rules/move.h"', True),
    ("app/rules/position.h", '"engines/common/fen_position.h"', True),
    ("app/rules/san.cpp", '"engines/zaz/zazchess/zaz.h"', False),
    ("app/rules/game.h", '"engines/contracts/engine_adapter.h"', False),
    ("app/rules/game.cpp", '"app/painter_helper.h"', False),
    ("app/rules/game.cpp", '"app/chess_game.h"', False),
    ("app/rules/game.cpp", '"toolkit/canvas.h"', False),
    # The review: the game, the rules and the engines, not the controller.
    ("app/review/game_review.h", '"app/chess_game.h"', True),
    ("app/review/review_runner.cpp", '"engines/tarvo/tarvo_facade.h"', True),
    ("app/review/game_review.cpp", '"app/painter_helper.h"', False),
    ("app/review/winning_chance.cpp", '"toolkit/canvas.h"', False),
    # Files directly under engines/ and host/ belong to no engine or host.
    ("engines/shared.h", '"engines/common/square_name.h"', True),
    ("engines/shared.h", '"engines/zaz/zaz_engine.h"', False),
    ("engines/shared.h", '"app/main.h"', False),
    ("host/shared.h", '"host/common/app_library.h"', True),
    ("host/shared.h", '"host/sdl/sdl_platform.h"', False),
    # Paths with "." and "..", resolved from the file's folder.
    ("engines/zaz/zaz_engine.cpp", '"../../app/main.h"', False),
    ("engines/zaz/zaz_engine.cpp", '"engines/zaz/../../app/main.h"', False),
    ("engines/zaz/zaz_engine.cpp", '"./../tarvo/tarvo_engine.h"', False),
    ("engines/zaz/zaz_engine.cpp", '"../common/square_name.h"', True),
    ("engines/zaz/zaz_engine.cpp", '"engines/zaz/../common/./square_name.h"', True),
    ("toolkit/canvas.h", '"../../outside.h"', False),
    ("tests/app/main_test.cpp", '"../../app/main.h"', True),
    # Angle brackets name the same files.
    ("engines/zaz/zaz_engine.h", "<app/painter_helper.h>", False),
    ("host/common/app_library.cpp", "<engines/zaz/../zaz/zaz_engine.h>", False),
    ("app/main.cpp", "<engines/zaz/zaz_engine.h>", True),
    # The platform's headers only under host/; the standard library anywhere.
    ("engines/zaz/zaz_engine.cpp", "<unistd.h>", False),
    ("app/main.cpp", "<SDL.h>", False),
    ("toolkit/canvas.h", "<windows.h>", False),
    ("app/rules/pgn_writer.cpp", "<sys/stat.h>", False),
    ("uci/main.cpp", '"unistd.h"', False),
    ("engines/zaz/zaz_engine.cpp", "<cstdio>", True),
    ("app/rules/game.h", "<vector>", True),
    ("host/sdl/sdl_platform.h", "<SDL.h>", True),
    ("host/common/safe_files.cpp", "<unistd.h>", True),
    ("host/win32/main.cpp", "<windows.h>", True),
    ("tests/host/sdl/posix_safe_files_test.cpp", "<unistd.h>", True),
]


def run(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    def test_each_include_is_judged_by_its_folder(self):
        for source, include, allowed in CASES:
            with self.subTest(source=source, include=include), tempfile.TemporaryDirectory() as tmp:
                path = pathlib.Path(tmp) / source
                path.parent.mkdir(parents=True)
                path.write_text(f"// x\n#include <vector>\n#include {include}\n")
                result = run(tmp)
                if allowed:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn(f"{source}:3: includes {include}", result.stderr)

    def test_a_quoted_name_is_found_beside_the_file_first(self):
        with tempfile.TemporaryDirectory() as tmp:
            folder = pathlib.Path(tmp) / "engines" / "tarvo" / "tarvochess"
            folder.mkdir(parents=True)
            (folder / "board.h").write_text("#pragma once\n")
            (folder / "board.cpp").write_text('#include "board.h"\n#  include"../tarvo_engine.h"\n')
            self.assertEqual(run(tmp).returncode, 0, run(tmp).stderr)
            (folder / "board.cpp").write_text('#include "board.h"\n#  include"../../../app/main.h"\n')
            result = run(tmp)
            self.assertEqual(result.returncode, 1)
            self.assertIn('engines/tarvo/tarvochess/board.cpp:2: includes "../../../app/main.h"; app/main.h:',
                          result.stderr)

    def test_the_source_tree_keeps_its_layers(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
