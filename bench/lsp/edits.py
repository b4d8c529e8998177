#!/usr/bin/env python3
"""How fast orth lsp answers an edit, and whether its memory stays flat.

Opens a 1,000-line document (prose with a misspelling every few lines),
then sends edits one at a time and times each from the edit's write to the
diagnostics that answer it: the median and the 90th percentile. Two cases:
the same misspelling typed again and again, and a new word each time (each
word once, so no cache of the server or the engine has seen it). Then
10,000 edits, with the server's resident memory read after the first 1,000
and after the last.

    bench/lsp/edits.py [build/bin/orth]

Prints the build type the orth command says it was built with when it can
tell (from build/CMakeCache.txt beside it).
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ORTH = sys.argv[1] if len(sys.argv) > 1 else "build/bin/orth"
URI = "file:///bench.md"
LINE = "The quick brown fox jumps over the lazy dog, and the mornlng is cold."
CLEAN = "The quick brown fox jumps over the lazy dog, and the morning is cold."


def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


class Server:
    def __init__(self):
        self.home = tempfile.mkdtemp()
        env = dict(os.environ, XDG_CONFIG_HOME=self.home)
        self.process = subprocess.Popen([ORTH, "lsp"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, env=env)

    def send(self, message):
        message["jsonrpc"] = "2.0"
        self.process.stdin.write(frame(message))
        self.process.stdin.flush()

    def read(self):
        length = 0
        while True:
            line = self.process.stdout.readline()
            if line in (b"\r\n", b""):
                break
            if line.lower().startswith(b"content-length:"):
                length = int(line.split(b":")[1])
        return json.loads(self.process.stdout.read(length))

    def diagnostics(self):
        while True:
            message = self.read()
            if message.get("method") == "textDocument/publishDiagnostics":
                return message["params"]

    def rss_kib(self):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return -1

    def close(self):
        self.send({"id": 99, "method": "shutdown"})
        self.send({"method": "exit"})
        self.process.wait()


def edit(server, version, line, text):
    server.send({"method": "textDocument/didChange",
                 "params": {"textDocument": {"uri": URI, "version": version},
                            "contentChanges": [{"range": {"start": {"line": line, "character": 0},
                                                          "end": {"line": line, "character": 5}},
                                                "text": text}]}})


def opened():
    server = Server()
    server.send({"id": 1, "method": "initialize", "params": {"capabilities": {}}})
    server.read()
    server.send({"method": "initialized", "params": {}})
    lines = [LINE if i % 5 == 0 else CLEAN for i in range(1000)]
    server.send({"method": "textDocument/didOpen",
                 "params": {"textDocument": {"uri": URI, "languageId": "markdown", "version": 1,
                                             "text": "\n".join(lines) + "\n"}}})
    server.diagnostics()
    return server


def latencies(word_for):
    server = opened()
    times = []
    for i in range(200):
        started = time.perf_counter()
        edit(server, i + 2, (i * 37) % 1000, word_for(i))
        server.diagnostics()
        times.append((time.perf_counter() - started) * 1000)
    server.close()
    times.sort()
    return statistics.median(times), times[int(len(times) * 0.9)]


def unique_word(i):
    letters = "abcdefghijklmnopqrstuvwxyz"
    word = ""
    n = i + 1000
    while n:
        word += letters[n % 26]
        n //= 26
    return "zq" + word + " "


def build_type():
    cache = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(ORTH))), "CMakeCache.txt")
    try:
        with open(cache) as text:
            for line in text:
                if line.startswith("CMAKE_BUILD_TYPE:"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return "unknown"


def main():
    print("build type:", build_type())
    median, p90 = latencies(lambda i: "wrod ")
    print("edit to diagnostics, 1,000 lines, the same word: median %.1f ms, 90th %.1f ms" % (median, p90))
    median, p90 = latencies(unique_word)
    print("edit to diagnostics, 1,000 lines, each word once: median %.1f ms, 90th %.1f ms" % (median, p90))

    server = opened()
    # The server's output is drained all the while, so that its pipe never fills.
    drain = threading.Thread(target=lambda: server.process.stdout.read(), daemon=True)
    drain.start()
    rss = {}
    for i in range(10000):
        edit(server, i + 2, (i * 37) % 1000, unique_word(i) if i % 2 else "wrod ")
        if i + 1 in (1000, 10000):
            time.sleep(0.5)  # the checks of the edits sent catch up
            rss[i + 1] = server.rss_kib()
    server.close()
    drain.join()
    print("resident memory after 1,000 edits %d KiB, after 10,000 edits %d KiB" % (rss[1000], rss[10000]))


if __name__ == "__main__":
    main()
