"""brelo_uci through pipes: the protocol as a GUI speaks it.

Usage: uci_session_test.py <path to brelo_uci>
"""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uci_process import UciProcess  # noqa: E402

BINARY = None
MIDDLEGAME = "position fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"


def bestmove(lines):
    return lines[-1].split()[1]


def depths(lines):
    return [int(l.split()[2]) for l in lines if l.startswith("info depth")]


class Session(unittest.TestCase):
    def setUp(self):
        self.e = UciProcess([BINARY])

    def tearDown(self):
        self.assertEqual(self.e.close(), 0)

    def test_handshake(self):
        out = self.e.ask("uci", "uciok")
        self.assertTrue(any(l.startswith("id name ") for l in out), out)
        self.assertTrue(any(l.startswith("id author ") for l in out), out)
        self.assertIn("option name OwnBook type check default false", out)
        self.assertEqual(self.e.ask("isready", "readyok"), ["readyok"])
        self.e.send("ucinewgame")
        self.assertEqual(self.e.ask("isready", "readyok"), ["readyok"])

    def test_position_with_moves_then_go_depth(self):
        pos = "position startpos moves e2e4 e7e5 g1f3"
        self.e.send(pos)
        out = self.e.ask("d", "Fen:")
        self.assertEqual(out[-1], "Fen: rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2")
        out = self.e.ask("go depth 3", "bestmove")
        self.assertEqual(depths(out), [1, 2, 3])
        info = [l for l in out if l.startswith("info depth 3")][0].split()
        for key in ("score", "nodes", "nps", "time", "pv"):
            self.assertIn(key, info)
        self.assertIn(bestmove(out), self.e.legal_moves(pos))

    def test_go_without_limits_uses_the_games_depth(self):
        self.e.send(MIDDLEGAME)
        out = self.e.ask("go", "bestmove")
        self.assertLessEqual(max(depths(out)), 4)

    def test_movetime_and_clock_give_a_legal_move(self):
        for go in ("go movetime 150", "go wtime 2000 btime 2000 winc 10 binc 10", "go btime 500 wtime 100 movestogo 2"):
            with self.subTest(go=go):
                self.e.send(MIDDLEGAME)
                out = self.e.ask(go, "bestmove", timeout=10)
                self.assertIn(bestmove(out), self.e.legal_moves(MIDDLEGAME))

    def test_isready_and_stop_during_infinite(self):
        self.e.send(MIDDLEGAME)
        self.e.send("go infinite")
        self.e.expect("info depth 2")
        out = self.e.ask("isready", "readyok")
        self.assertFalse(any(l.startswith("bestmove") for l in out), out)
        time.sleep(0.2)
        out = self.e.ask("stop", "bestmove")
        self.assertIn(bestmove(out), self.e.legal_moves(MIDDLEGAME))

    def test_infinite_search_waits_for_stop_even_when_done(self):
        # A mate in one ends the deepening at once; the answer still waits.
        pos = "position fen 6k1/8/6K1/8/8/8/8/1R6 w - - 0 1"
        self.e.send(pos)
        self.e.send("go infinite")
        out = self.e.ask("isready", "readyok")
        time.sleep(0.2)
        out += self.e.ask("isready", "readyok")
        self.assertFalse(any(l.startswith("bestmove") for l in out), out)
        out += self.e.ask("stop", "bestmove")
        self.assertEqual(bestmove(out), "b1b8")
        self.assertTrue(any("score mate 1" in l for l in out), out)

    def test_no_legal_move_answers_0000(self):
        for fen in ("5Q1k/8/6K1/8/8/8/8/8 b - - 0 1", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"):
            with self.subTest(fen=fen):
                self.e.send("position fen " + fen)
                self.assertEqual(self.e.ask("go depth 3", "bestmove")[-1], "bestmove 0000")

    def test_quit_during_a_search(self):
        for go in ("go infinite", "go depth 60"):
            with self.subTest(go=go):
                e = UciProcess([BINARY])
                e.send(MIDDLEGAME)
                e.send(go)
                e.expect("info depth 3")
                e.send("quit")
                self.assertEqual(e.proc.wait(timeout=5), 0)
                e.close()

    def test_perft_answers_isready_and_ends_on_stop_or_quit(self):
        # Depth 7 counts for minutes: every answer here comes during it.
        self.e.send("position startpos")
        self.e.send("go perft 7")
        self.assertEqual(self.e.ask("isready", "readyok"), ["readyok"])
        out = self.e.ask("stop", "info string perft stopped: ")
        self.assertFalse(any(l.startswith("Nodes searched") for l in out), out)
        self.assertEqual(self.e.ask("isready", "readyok")[-1], "readyok")
        e = UciProcess([BINARY])
        e.send("go perft 7")
        e.send("isready")
        e.expect("readyok")
        e.send("quit")
        self.assertEqual(e.proc.wait(timeout=5), 0)
        e.close()


class CommandLine(unittest.TestCase):
    def run_uci(self, *args):
        return subprocess.run([BINARY, *args], input="", capture_output=True, text=True, timeout=10)

    def test_unknown_engine(self):
        for name, text in (("nosuch", "unknown engine"),):
            with self.subTest(engine=name):
                r = self.run_uci("--engine", name)
                self.assertEqual(r.returncode, 2)
                self.assertIn(text, r.stderr)
                self.assertEqual(r.stdout, "")

    def test_piped_perft_counts_to_the_end(self):
        r = subprocess.run([BINARY], input="position startpos\ngo perft 4\n", capture_output=True, text=True,
                           timeout=60)
        self.assertEqual(r.returncode, 0)
        self.assertEqual(r.stdout.splitlines()[-1], "Nodes searched: 197281")

    def test_help_and_explicit_engine(self):
        r = self.run_uci("--help")
        self.assertEqual(r.returncode, 0)
        self.assertIn("--engine", r.stdout)
        self.assertEqual(self.run_uci("--engine=zaz").returncode, 0)
        self.assertEqual(self.run_uci("--engine=tarvo").returncode, 0)
        self.assertEqual(self.run_uci("--engine=gorvel").returncode, 0)
        self.assertEqual(self.run_uci("--bogus").returncode, 2)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main(verbosity=2)
