"""The measuring script plays through a Dask cluster on the loopback
address: a scheduler and two workers, one of them killed in the middle of a
game. Every game of the plan ends up in the results file exactly once, and a
second run finds nothing left to play. With --tls the cluster and the script
speak TLS with certificates on both sides, as across machines; without, a
plain tcp:// scheduler is refused unless it is on this machine.

Usage: cluster_test.py <brelo_uci> [--tls]; exit 77 without Stockfish."""
import collections
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
MEASURE = os.path.join(ROOT, "tools", "levels", "measure_levels.py")
sys.path.insert(0, os.path.join(ROOT, "tests", "uci"))
from refereed_game import find_stockfish  # noqa: E402

# Two neighbouring levels at the bottom and the lowest Stockfish on a
# clock of a second: short games, cut off at 40 plies.
PLAN = ["--only", "1-2", "--games", "8", "--anchor-games", "2", "--anchors", "1:1350",
        "--sf-clock", "1+0.02", "--max-plies", "40"]
GAMES = 8 + 2
LIMIT = 240  # seconds: a run that hangs fails instead of holding CI


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def children(pid):
    """Names of the processes whose parent is pid."""
    names = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        if int(stat[stat.rindex(")") + 2:].split()[1]) == pid:
            names.append(name)
    return names


def lines(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [json.loads(l) for l in f if l.strip()]


def wait_for(what, done, process):
    deadline = time.monotonic() + LIMIT
    while not done():
        if process.poll() is not None:
            raise AssertionError("the run ended (exit %d) before %s" % (process.returncode, what))
        if time.monotonic() > deadline:
            raise AssertionError("no %s after %d s" % (what, LIMIT))
        time.sleep(0.05)


def make_certificates(work):
    """A certificate authority and one certificate it signed for 127.0.0.1,
    shared by the scheduler, the workers and the script."""
    def openssl(*argv):
        subprocess.run(["openssl"] + list(argv), cwd=work, check=True, capture_output=True)

    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=ladder test authority")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "node.key", "-out", "node.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(work, "san.txt"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    openssl("x509", "-req", "-in", "node.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
            "node.pem", "-days", "2", "-extfile", "san.txt")
    return [os.path.join(work, n) for n in ("ca.pem", "node.pem", "node.key")]


def main():
    brelo = os.path.abspath(sys.argv[1])
    tls = "--tls" in sys.argv[2:]
    if find_stockfish() is None:
        print("stockfish not found: skipped")
        return 77
    work = tempfile.mkdtemp(prefix="ladder-cluster-")
    results = os.path.join(work, "results.jsonl")
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([os.path.join(ROOT, "tools", "levels"),
                                                       os.path.join(ROOT, "tests", "uci")]))
    python = sys.executable
    port = free_port()
    protocol = "tls" if tls else "tcp"
    address = "%s://127.0.0.1:%d" % (protocol, port)
    # The same options for the scheduler and the workers (dask's own
    # spelling) and for the script.
    cluster_tls, script_tls = [], []
    if tls:
        ca, cert, key = make_certificates(work)
        cluster_tls = ["--protocol", "tls", "--tls-ca-file", ca, "--tls-cert", cert, "--tls-key", key]
        script_tls = ["--tls-ca-file", ca, "--tls-cert", cert, "--tls-key", key]
        env["DASK_DISTRIBUTED__COMM__REQUIRE_ENCRYPTION"] = "True"
    else:
        # Refused before any connection: a plain scheduler off this machine.
        refused = subprocess.run([python, MEASURE, "--brelo", brelo, "--scheduler", "tcp://0.0.0.0:1", "--results",
                                  results] + PLAN, env=env, cwd=work, capture_output=True, text=True, timeout=LIMIT)
        if refused.returncode == 0 or "use tls://" not in refused.stderr + refused.stdout:
            raise AssertionError("a plain tcp:// scheduler off this machine was not refused:\n%s%s"
                                 % (refused.stdout, refused.stderr))
    started = []

    def start(argv, log):
        p = subprocess.Popen(argv, env=env, cwd=work, stdout=open(os.path.join(work, log), "w"),
                             stderr=subprocess.STDOUT, start_new_session=True)
        started.append(p)
        return p

    try:
        start([python, "-m", "distributed.cli.dask_scheduler", "--host", "127.0.0.1", "--port", str(port),
               "--no-dashboard"] + cluster_tls, "scheduler.log")
        # Without a nanny a killed worker stays dead and its task goes to the other.
        workers = [start([python, "-m", "distributed.cli.dask_worker", address, "--host", "127.0.0.1",
                          "--nthreads", "1", "--no-nanny", "--no-dashboard", "--name", name] + cluster_tls,
                         name + ".log")
                   for name in ("a", "b")]
        run = start([python, MEASURE, "--brelo", brelo, "--scheduler", address, "--results", results] + script_tls
                    + PLAN, "run.log")
        # Worker a is killed while it plays a game, once a game is written.
        wait_for("game written with worker a playing", lambda: lines(results) and any(
            n in ("brelo_uci", "stockfish") for n in children(workers[0].pid)), run)
        os.killpg(workers[0].pid, signal.SIGKILL)
        workers[0].wait()
        written_then = len(lines(results))
        deadline = time.monotonic() + LIMIT
        while run.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        with open(os.path.join(work, "run.log")) as f:
            log = f.read()
        if run.poll() is None:
            raise AssertionError("the run did not end within %d s:\n%s" % (LIMIT, log))
        if run.returncode != 0:
            raise AssertionError("the run failed (exit %d):\n%s" % (run.returncode, log))
        ids = collections.Counter(g["id"] for g in lines(results))
        twice = [i for i, n in ids.items() if n > 1]
        if twice or len(ids) != GAMES:
            raise AssertionError("%d games of %d, written twice: %r\n%s" % (len(ids), GAMES, twice, log))
        if written_then >= GAMES:
            raise AssertionError("every game was written before the worker was killed")
        # Stopped or not, a second run plays only what is missing: nothing.
        again = subprocess.run([python, MEASURE, "--brelo", brelo, "--scheduler", address, "--results", results]
                               + script_tls + PLAN, env=env, cwd=work, capture_output=True, text=True, timeout=LIMIT)
        if again.returncode != 0 or "games to play" in again.stdout or len(lines(results)) != GAMES:
            raise AssertionError("the second run played again:\n%s%s" % (again.stdout, again.stderr))
        print("%s: %d games, each written once; worker a killed after %d were written"
              % (protocol, GAMES, written_then))
        return 0
    finally:
        for p in reversed(started):
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
