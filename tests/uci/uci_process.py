"""A UCI engine process driven through pipes, for the scripted tests."""
import queue
import subprocess
import threading
import time


class UciProcess:
    def __init__(self, argv, stderr=subprocess.DEVNULL):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=stderr, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)  # end of output

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def read_until(self, done, timeout=10.0):
        """Lines up to and including the first for which done(line) holds."""
        got = []
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no answer after %.1f s; got %r" % (timeout, got[-5:]))
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if line is None:
                raise EOFError("engine output ended; got %r" % got[-5:])
            got.append(line)
            if done(line):
                return got

    def expect(self, prefix, timeout=10.0):
        return self.read_until(lambda l: l.startswith(prefix), timeout)

    def ask(self, line, prefix, timeout=10.0):
        self.send(line)
        return self.expect(prefix, timeout)

    def legal_moves(self, position):
        """The engine's own legal moves of a position command, via go perft 1."""
        self.send(position)
        out = self.ask("go perft 1", "Nodes searched:")
        return {l.split(":")[0] for l in out if l.endswith(": 1")}

    def close(self, timeout=10.0):
        if self.proc.poll() is None:
            try:
                self.send("quit")
            except BrokenPipeError:
                pass
        try:
            return self.proc.wait(timeout=timeout)
        finally:
            if self.proc.poll() is None:
                self.proc.kill()
                self.proc.wait()
            self.reader.join(timeout=timeout)
            for pipe in (self.proc.stdin, self.proc.stdout):
                try:
                    pipe.close()
                except BrokenPipeError:
                    pass
