#!/usr/bin/env python3
"""Attacks the orth command as whole processes with generated inputs.

Usage (from the top of the tree, after a build):
  fuzz/campaigns/command_campaign.py pipe        --workers 6 --seconds 300
  fuzz/campaigns/command_campaign.py interactive --workers 6 --seconds 300
  fuzz/campaigns/command_campaign.py lexicon     --workers 6 --seconds 300
  fuzz/campaigns/command_campaign.py probe       # kills, planted links, damaged lexicons
  fuzz/campaigns/command_campaign.py smoke       # a few seconds of each
Options: --orth PATH (default build-sanitize/bin/orth when built, else
build/bin/orth), --seed N, --keep DIR (where failing inputs are kept,
default fuzz-failures/).  The probe's planted links need root (it chowns
links to a made-up user in a sticky folder); without root it skips them.

Each run happens in a fresh folder of its own, with HOME and TMPDIR inside
it, and is bounded in time (a timeout) and, for a plain build, in memory
(an address-space limit).  A run fails when the process hangs, ends by a
signal, prints a sanitizer report, exits with a status other than 0, 1 or
2, changes a file outside its folder, leaves a temporary file, or loses a
lexicon entry: a failed add must leave the file byte for byte as it was, a
successful one must keep every entry and hold the new word.  A failing
run's inputs and output are kept under --keep.  The summary line gives the
runs, the CPU time the command took and the failures.
"""

import argparse
import os
import pty
import random
import re
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from multiprocessing import Pool

TIMEOUT = 20  # seconds a run may take
MEMORY = 1 << 30  # address space of a plain build's run
SANITIZER = re.compile(rb"ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer|"
                       rb"ThreadSanitizer|AddressSanitizer:DEADLYSIGNAL")
TEMPORARY = re.compile(r"\.\d+-\d+\.tmp$|^orth-compress-|\.orth-")
OPTIONS = ("ignore-capped-words ignore-mixed-case ignore-mixed-digits ignore-all-caps "
           "report-capitalization report-mixed-case report-mixed-digits spell-check "
           "report-doubled-word case-sensitive split-hyphenated split-contractions run-together "
           "suggest-split-words suggest-phonetic suggest-typographical strip-possessives "
           "ignore-non-alpha ignore-domain-names accented-capitals html backup-lexicons").split()
WORDS = ("hello wrld thier the teh recieve color colour U.S.A. e.g. don't isn't café naïve "
         "Ünïcode x y zz 12abc abc12 http://example.com foo-bar well-known ABC McDonald "
         "TeXt the the").split()


# Text lexicon files hold their words in the engine's character set.
LEXICON_ENCODING = "cp1252"
# Keys a terminal turns into signals or a stop (^C ^Z ^\\ ^Y ^S ^Q): a run
# that gets one ends or waits by the user's wish, not by a fault.
SIGNAL_KEYS = {0x03, 0x1a, 0x1c, 0x19, 0x13, 0x11, 0x0f, 0x16}


class Failure(Exception):
    def __init__(self, reason):
        super().__init__(reason[:300])


# ---------------------------------------------------------------- running


def orth_path(given):
    if given:
        return os.path.abspath(given)
    for candidate in ("build-sanitize/bin/orth", "build/bin/orth"):
        if os.path.exists(candidate):
            return os.path.abspath(candidate)
    sys.exit("no orth binary: build first or give --orth")


def limits(sanitized):
    def apply():
        os.setsid()
        if not sanitized:
            resource.setrlimit(resource.RLIMIT_AS, (MEMORY, MEMORY))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    return apply


def environment(folder):
    env = {"PATH": "/usr/bin:/bin", "HOME": os.path.join(folder, "home"),
           "TMPDIR": os.path.join(folder, "tmp"), "LC_ALL": "C.UTF-8", "TERM": "dumb",
           "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=0:exitcode=99",
           "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1:exitcode=99"}
    os.makedirs(env["HOME"], exist_ok=True)
    os.makedirs(env["TMPDIR"], exist_ok=True)
    return env


def run(ctx, args, folder, stdin=b"", timeout=TIMEOUT):
    """Runs orth; returns (status, stdout, stderr); raises Failure on a broken rule."""
    proc = subprocess.Popen([ctx.orth] + args, cwd=folder, env=environment(folder),
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            preexec_fn=limits(ctx.sanitized))
    try:
        out, err = proc.communicate(stdin, timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        raise Failure("hang: no end within %d s" % timeout)
    except BrokenPipeError:
        out, err = proc.communicate()
    return judge(proc.returncode, out, err)


def judge(status, out, err):
    if SANITIZER.search(err):
        raise Failure("sanitizer report (status %d)" % status)
    if status < 0:
        raise Failure("ended by signal %d" % -status)
    if status not in (0, 1, 2):
        raise Failure("status %d" % status)
    return status, out, err


def snapshot(folder):
    files = {}
    for root, dirs, names in os.walk(folder):
        for name in dirs + names:
            path = os.path.join(root, name)
            st = os.lstat(path)
            data = None
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    data = f.read()
            files[os.path.relpath(path, folder)] = (st.st_mode, st.st_uid, st.st_nlink, data)
    return files


def leftovers(folder):
    found = []
    for root, dirs, names in os.walk(folder):
        found += [os.path.join(root, n) for n in dirs + names if TEMPORARY.search(n)]
    tmp = os.path.join(folder, "tmp")
    if os.path.isdir(tmp):
        found += [os.path.join(tmp, n) for n in os.listdir(tmp)]
    return sorted(set(found))


def entry_map(data):
    """Word -> (action, other) as the engine reads them (lines end at LF or
    CR LF): a line without an
    action is "i", and of two lines for one word the last one counts."""
    found = {}
    lines = data.split(b"\n")
    for n, line in enumerate(lines):
        # A lone CR at the very end (no LF after it) stays in the line.
        if line.endswith(b"\r") and n < len(lines) - 1:
            line = line[:-1]
        if not line or line.startswith(b"#"):
            continue
        word, _, rest = line.partition(b"\t")
        found[word] = (rest[:1] or b"i", rest[1:])
    return found


def words_of(data):
    return set(entry_map(data))


# ---------------------------------------------------------------- inputs


def word(rng):
    if rng.random() < 0.8:
        return rng.choice(WORDS)
    return "".join(rng.choice("abcdefghijklmnopqrstuvwxyzéüß'-.0") for _ in range(rng.randint(1, 12)))


def junk(rng, size):
    pick = rng.random()
    if pick < 0.3:
        return bytes(rng.randrange(256) for _ in range(size))
    if pick < 0.5:
        return b"\0" * size
    if pick < 0.7:
        return "".join(rng.choice("aé\u20ac\U0001f600\r\t ") for _ in range(size)).encode()
    return rng.choice([b"\xff\xfe", b"\xc3", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\r", b"\x1b[2J"])


def text_line(rng):
    parts = [word(rng) for _ in range(rng.randint(0, 8))]
    line = " ".join(parts).encode()
    if rng.random() < 0.2:
        at = rng.randint(0, len(line))
        line = line[:at] + junk(rng, rng.randint(1, 8)) + line[at:]
    return line


def healthy_lexicon(rng):
    lines = [b"#LID 24941"]
    for _ in range(rng.randint(0, 30)):
        action = rng.choice("ieaAcC")
        w = word(rng).encode(LEXICON_ENCODING)
        other = word(rng).encode(LEXICON_ENCODING) if action in "cC" else b""
        lines.append(w + b"\t" + action.encode() + other)
    return b"\r\n".join(lines) + b"\r\n"


def damaged_lexicon(rng):
    data = bytearray(healthy_lexicon(rng))
    for _ in range(rng.randint(1, 4)):
        pick = rng.random()
        at = rng.randint(0, len(data))
        if pick < 0.25:
            data[at:at] = b"\0" * rng.randint(1, 4)
        elif pick < 0.4:
            data[at:at] = bytes([rng.randrange(32)])
        elif pick < 0.5:
            del data[at:]
        elif pick < 0.58:
            data[at:at] = b"x" * rng.choice([1 << 10, 1 << 16, (1 << 20) + 5])
        elif pick < 0.68:
            data[0:10] = rng.choice([b"#LID", b"#LID 99999999999", b"#lid 24941", b"", b"\xef\xbb\xbf#LID 24941"])
        elif pick < 0.76:
            data = bytearray(b"\xff\xfe" + bytes(data).decode("latin-1").encode("utf-16-le"))
        elif pick < 0.84:
            data = bytearray(bytes(data).decode("latin-1").encode("utf-16-le"))
        elif pick < 0.9:
            data = bytearray(bytes(rng.randrange(256) for _ in range(rng.randint(0, 4096))))
        else:
            data = bytearray(bytes(data).replace(b"\r\n", rng.choice([b"\n", b"\r", b"\r\r\n"])))
    return bytes(data)


# ---------------------------------------------------------------- cases


def check_add(before, after, status, new_word):
    if before is None:
        return
    if status != 0:
        if after != before:
            raise Failure("a failed add changed the lexicon")
        return
    if after is None:
        raise Failure("a successful add removed the lexicon")
    old, new = entry_map(before), entry_map(after)
    # The added word's own entry may change (an add replaces it); no other may.
    mine = {new_word, (new_word or b"").rstrip(b"'")}
    lost_words = {w for w in old if w not in mine and new.get(w) != old[w]}
    if lost_words:
        raise Failure("entries lost: %r" % sorted(lost_words)[:5])
    # An add drops an apostrophe that ends the word (om' is stored as om).
    if new_word is not None and new_word.rstrip(b"'") not in words_of(after) | {b""}:
        raise Failure("add reported success, word %r missing" % new_word)


def read_or_none(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def case_pipe(ctx, rng, folder):
    args = []
    flags = ["-m", "-B", "-C", "-S", "--byte-offsets", "-l"]
    args += [f for f in flags if rng.random() < 0.2]
    if rng.random() < 0.1:
        args += ["-d", rng.choice(["en_US", "en_GB", "../../etc/passwd", "", "en_US/../x"])]
    lexicon = None
    if rng.random() < 0.6:
        lexicon = os.path.join(folder, "personal.lex")
        data = healthy_lexicon(rng) if rng.random() < 0.7 else damaged_lexicon(rng)
        with open(lexicon, "wb") as f:
            f.write(data)
        args += ["-p", "personal.lex"]
    if rng.random() < 0.2:
        args += ["-i", rng.choice(["utf-8", "cp1252", "windows-1252"])]
    for _ in range(rng.randint(0, 3)):
        args += [rng.choice(["--set", "--unset"]), rng.choice(OPTIONS)]
    lines = []
    for _ in range(rng.randint(0, 40)):
        pick = rng.random()
        if pick < 0.45:
            lines.append(text_line(rng))
        elif pick < 0.85:
            cmd = rng.choice(["*", "&", "@", "#", "!", "%", "^", "+", "-", "~", "$$cr", "$$ra"])
            arg = b"" if cmd in "#!%+-" and rng.random() < 0.8 else text_line(rng)
            lines.append(cmd.encode() + arg)
        elif pick < 0.93:
            lines.append(b"")
        else:
            lines.append(b"a" * rng.choice([(1 << 20) - 1, 1 << 20, (1 << 20) + 1, 3 << 20]))
    eol = rng.choice([b"\n", b"\r\n", b"\r"])
    stdin = eol.join(lines) + (eol if rng.random() < 0.8 else b"")
    before = read_or_none(lexicon) if lexicon else None
    ctx.keep = {"args": args, "stdin": stdin, "lexicon": before}
    status, out, err = run(ctx, ["-a"] + args if rng.random() < 0.5 else args + ["pipe"], folder, stdin)
    if lexicon:
        after = read_or_none(lexicon)
        if before is not None and after != before:
            gone = words_of(before) - words_of(after)
            if gone:
                raise Failure("pipe lost entries of -p: %r" % sorted(gone)[:5])
    return status


def pty_run(ctx, args, folder, keys, timeout=TIMEOUT):
    pid, fd = pty.fork()
    if pid == 0:
        try:
            os.chdir(folder)
            if not ctx.sanitized:
                resource.setrlimit(resource.RLIMIT_AS, (MEMORY, MEMORY))
            os.execve(ctx.orth, [ctx.orth] + args, environment(folder))
        finally:
            os._exit(127)
    out = b""
    deadline = time.time() + timeout
    pending = list(keys)
    status = None
    while True:
        if time.time() > deadline:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            os.close(fd)
            raise Failure("hang in interactive: no end within %d s" % timeout)
        ready, _, _ = select.select([fd], [], [], 0.01)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                break
            out += chunk
        elif pending:
            try:
                os.write(fd, pending.pop(0))
            except OSError:
                pass
        done, st = os.waitpid(pid, os.WNOHANG)
        if done:
            status = st
            try:
                while True:
                    chunk = os.read(fd, 65536)
                    if not chunk:
                        break
                    out += chunk
            except OSError:
                pass
            break
    if status is None:
        _, status = os.waitpid(pid, 0)
    os.close(fd)
    code = -os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status)
    return judge(code, b"", out)


def case_interactive(ctx, rng, folder):
    docs = []
    for n in range(rng.randint(1, 2)):
        name = "doc%d.txt" % n
        body = b"\n".join(text_line(rng) for _ in range(rng.randint(0, 12)))
        if rng.random() < 0.1:
            body = b"\xff\xfe" + body.decode("utf-8", "replace").encode("utf-16-le")
        with open(os.path.join(folder, name), "wb") as f:
            f.write(body)
        docs.append(name)
    args = ["interactive"] + docs
    if rng.random() < 0.3:
        args.append("--no-backup")
    if rng.random() < 0.3:
        with open(os.path.join(folder, "user.lex"), "wb") as f:
            f.write(healthy_lexicon(rng) if rng.random() < 0.7 else damaged_lexicon(rng))
        args += ["--user", "user.lex"]
    keys = []
    for _ in range(rng.randint(0, 60)):
        pick = rng.random()
        if pick < 0.6:
            keys.append(rng.choice(b"12345riIa q\x7f\x1b\x04\n\t").to_bytes(1, "big"))
        elif pick < 0.8:
            keys.append(b"r" + word(rng).encode() + b"\r")
        else:
            keys.append(bytes([rng.choice([b for b in range(256) if b not in SIGNAL_KEYS])]))
    # Ends a replacement being typed, then quits, however the keys left it.
    keys += [b"\r", b"q"] * 5
    user_before = read_or_none(os.path.join(folder, "user.lex"))
    ctx.keep = {"args": args, "keys": keys}
    status, _, _ = pty_run(ctx, args, folder, keys)
    user_after = read_or_none(os.path.join(folder, "user.lex"))
    if user_before is not None and user_after != user_before:
        gone = words_of(user_before) - words_of(user_after)
        if gone:
            raise Failure("interactive lost entries of the user lexicon: %r" % sorted(gone)[:5])
    return status


def case_lexicon(ctx, rng, folder):
    path = os.path.join(folder, "team.lex")
    data = damaged_lexicon(rng) if rng.random() < 0.85 else healthy_lexicon(rng)
    with open(path, "wb") as f:
        f.write(data)
    ctx.keep = {"lexicon": data}
    statuses = []
    for _ in range(rng.randint(1, 4)):
        op = rng.choice(["add", "add", "verify", "check", "words"])
        before = read_or_none(path)
        if op == "add":
            new = word(rng)
            args = ["add", "team.lex", new]
            if rng.random() < 0.3:
                args += ["--action", rng.choice("ieaAcC")]
                if args[-1] in "cC":
                    args += ["--other", word(rng)]
            status, out, err = run(ctx, args, folder)
            check_add(before, read_or_none(path), status, new.encode(LEXICON_ENCODING))
            if status != 0 and not err.strip():
                raise Failure("add failed with nothing on standard error")
        elif op == "verify":
            status, out, err = run(ctx, ["verify", "team.lex"], folder)
            if b"\0" in (before or b"")[:1 << 16] and status == 0 and before.startswith(b"#LID"):
                raise Failure("verify called a lexicon with a NUL byte sound")
        elif op == "check":
            status, _, _ = run(ctx, ["check", "--user", "team.lex", "-"], folder,
                               b" ".join(w.encode() for w in WORDS))
            if read_or_none(path) != before:
                gone = words_of(before or b"") - words_of(read_or_none(path) or b"")
                if gone:
                    raise Failure("check --user lost entries")
        else:
            status, _, _ = run(ctx, ["words", "team.lex"], folder)
            if read_or_none(path) != before:
                raise Failure("words changed the lexicon")
        statuses.append(status)
    return max(statuses)


CASES = {"pipe": case_pipe, "interactive": case_interactive, "lexicon": case_lexicon}


# ---------------------------------------------------------------- workers


class Context:
    def __init__(self, orth, keep):
        self.orth = orth
        self.sanitized = "sanitize" in orth
        self.keep_dir = keep
        self.keep = {}


def one_run(ctx, case, rng, outside, outside_before):
    folder = tempfile.mkdtemp(prefix="orth-campaign-")
    try:
        try:
            CASES[case](ctx, rng, folder)
            left = leftovers(folder)
            if left:
                raise Failure("temporary files left: %r" % [os.path.relpath(p, folder) for p in left])
            if snapshot(outside) != outside_before:
                raise Failure("a file outside the run's folder changed")
            return None
        except Failure as failure:
            return keep_failure(ctx, case, folder, str(failure))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def keep_failure(ctx, case, folder, reason):
    os.makedirs(ctx.keep_dir, exist_ok=True)
    target = tempfile.mkdtemp(prefix=case + "-", dir=ctx.keep_dir)
    with open(os.path.join(target, "reason.txt"), "w") as f:
        f.write(reason + "\n" + repr(ctx.keep.get("args")) + "\n" + repr(ctx.keep.get("keys")) + "\n")
    for key in ("stdin", "lexicon"):
        if ctx.keep.get(key) is not None:
            with open(os.path.join(target, key), "wb") as f:
                f.write(ctx.keep[key])
    shutil.copytree(folder, os.path.join(target, "folder"), symlinks=True, dirs_exist_ok=True)
    return reason


def worker(job):
    case, seconds, seed, orth, keep, outside = job
    ctx = Context(orth, keep)
    rng = random.Random(seed)
    outside_before = snapshot(outside)
    runs, failures = 0, []
    end = time.time() + seconds
    while time.time() < end:
        reason = one_run(ctx, case, rng, outside, outside_before)
        runs += 1
        if reason:
            failures.append(reason)
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return runs, failures, usage.ru_utime + usage.ru_stime


def campaign(case, args):
    outside = tempfile.mkdtemp(prefix="orth-outside-")
    with open(os.path.join(outside, "sentinel.txt"), "w") as f:
        f.write("must not change\n")
    jobs = [(case, args.seconds, args.seed * 1000 + i, args.orth, args.keep, outside)
            for i in range(args.workers)]
    with Pool(args.workers) as pool:
        results = pool.map(worker, jobs)
    shutil.rmtree(outside, ignore_errors=True)
    runs = sum(r[0] for r in results)
    failures = [f for r in results for f in r[1]]
    cpu = sum(r[2] for r in results)
    print("%s: %d runs, %.1f CPU-minutes of orth, %d failures" % (case, runs, cpu / 60, len(failures)))
    for reason in sorted(set(failures)):
        print("  %4d x %s" % (failures.count(reason), reason))
    return 1 if failures else 0


# ---------------------------------------------------------------- probe


def probe_links(ctx, rng, count):
    """Links of another user in a sticky shared folder, pointing outside it."""
    if os.geteuid() != 0:
        print("links: skipped (needs root to plant another user's links)")
        return 0, 0
    changed = runs = 0
    for n in range(count):
        folder = tempfile.mkdtemp(prefix="orth-probe-")
        outside = tempfile.mkdtemp(prefix="orth-outside-")
        try:
            shared = os.path.join(folder, "shared")
            os.mkdir(shared)
            os.chmod(shared, 0o1777)
            os.chmod(folder, 0o755)
            target = os.path.join(outside, "target")
            with open(target, "wb") as f:
                # Text that a correction would change, were the link followed.
                f.write(b"#LID 24941\r\nsecret\ti\r\n" if n % 5 in (0, 4) else b"teh recieve\n")
            os.chmod(target, 0o600)
            before = snapshot(outside)
            kind = n % 5
            doc = os.path.join(shared, "doc.txt")
            if kind in (2, 3, 4):
                with open(doc, "wb") as f:
                    f.write(b"teh recieve wrld\n")
            if kind == 0:
                planted, cmd, keys = "team.lex", ["add", "shared/team.lex", "hello"], None
            elif kind == 1:
                planted, cmd, keys = "doc.txt", ["correct", "--in-place", "shared/doc.txt"], None
            elif kind == 2:
                planted, cmd, keys = "doc.txt.bak", ["correct", "--in-place", "shared/doc.txt"], None
            elif kind == 3:
                planted, cmd, keys = "doc.txt.bak", ["interactive", "shared/doc.txt"], [b"1", b"a", b" ", b"q"]
            else:
                planted, cmd, keys = "p.lex", ["-a", "-p", "shared/p.lex"], None
            link = os.path.join(shared, planted)
            os.symlink(target, link)
            os.lchown(link, 12345, 12345)
            if keys is not None:
                status, out, err = pty_run(ctx, cmd, folder, keys)
            else:
                status, out, err = run(ctx, cmd, folder, b"*hello\n#\n" if kind == 4 else b"")
            runs += 1
            said = b"will not follow the link" in out + err
            if kind in (0, 1, 4) and not said:
                changed += 1
                print("  link probe %d (%s): the refusal was not reported (status %d)" %
                      (n, " ".join(cmd), status))
            if kind in (0, 1) and status != 2:
                changed += 1
                print("  link probe %d (%s): a refused save reported success" % (n, " ".join(cmd)))
            if kind in (2, 3) and os.path.islink(link):
                changed += 1
                print("  link probe %d (%s): the planted backup link is still there" %
                      (n, " ".join(cmd)))
            if snapshot(outside) != before:
                changed += 1
                print("  link probe %d (%s): the target changed" % (n, " ".join(cmd)))
            left = leftovers(folder)
            if left:
                changed += 1
                print("  link probe %d: temporary files left %r" % (n, left))
        except Failure as failure:
            changed += 1
            print("  link probe %d: %s" % (n, failure))
        finally:
            shutil.rmtree(folder, ignore_errors=True)
            shutil.rmtree(outside, ignore_errors=True)
    print("links: %d planted links, %d targets changed or rules broken" % (runs, changed))
    return runs, changed


def probe_kills(ctx, rng, count, words_file):
    """Commands killed at a random moment, then run again normally."""
    lost = temporary = false_success = outside_changed = other = hit = 0
    spans = {}  # how long a whole run of each kind takes: kills fall within it
    outside = tempfile.mkdtemp(prefix="orth-outside-")
    with open(os.path.join(outside, "sentinel"), "w") as f:
        f.write("x\n")
    outside_before = snapshot(outside)
    text = open(ctx.big_text, "rb").read()
    for n in range(count):
        folder = tempfile.mkdtemp(prefix="orth-probe-")
        try:
            kind = n % 3
            lexicon = os.path.join(folder, "team.lex")
            if kind == 0:
                data = b"#LID 24941\r\n" + b"".join(b"w%06d\ti\r\n" % i for i in range(300000))
                with open(lexicon, "wb") as f:
                    f.write(data)
                cmd = ["add", "team.lex", "killed"]
                again = ["add", "team.lex", "after"]
            elif kind == 1:
                with open(os.path.join(folder, "doc.txt"), "wb") as f:
                    f.write(text)
                with open(os.path.join(folder, "doc.txt.bak"), "wb") as f:
                    f.write(b"previous backup\n")
                cmd = again = ["correct", "--in-place", "doc.txt"]
            else:
                shutil.copy(words_file, os.path.join(folder, "words.txt"))
                cmd = again = ["compress", "-o", "out.clx", "words.txt"]
            if kind not in spans:
                # A whole run first, in a copy of the folder, to time it.
                scratch = folder + "-timed"
                shutil.copytree(folder, scratch)
                start = time.time()
                try:
                    run(ctx, cmd, scratch)
                finally:
                    spans[kind] = time.time() - start
                    shutil.rmtree(scratch, ignore_errors=True)
            env = environment(folder)
            proc = subprocess.Popen([ctx.orth] + cmd, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    preexec_fn=limits(ctx.sanitized))
            time.sleep(rng.uniform(0, spans[kind]))
            if proc.poll() is None:
                hit += 1
            proc.send_signal(rng.choice([signal.SIGKILL, signal.SIGTERM]))
            try:
                proc.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
                other += 1
            if kind == 0:
                mid = read_or_none(lexicon)
                if mid is None or not words_of(data) <= words_of(mid):
                    lost += 1
            if kind == 1:
                doc = read_or_none(os.path.join(folder, "doc.txt"))
                bak = read_or_none(os.path.join(folder, "doc.txt.bak"))
                if doc is None or (doc != text and bak != text):
                    lost += 1  # the document is gone and no backup holds it
            status, out, err = run(ctx, again, folder)
            if status != 0:
                other += 1
                print("  kill probe %d: the next run failed: %r" % (n, err[-200:]))
            if kind == 0:
                after = read_or_none(lexicon)
                if not words_of(data) <= words_of(after or b""):
                    lost += 1
                if status == 0 and b"after" not in words_of(after or b""):
                    false_success += 1
            if kind == 1 and status == 0 and read_or_none(os.path.join(folder, "doc.txt.bak")) is None:
                false_success += 1
            if kind == 2 and status == 0 and not os.path.getsize(os.path.join(folder, "out.clx")):
                false_success += 1
            left = leftovers(folder)
            if left:
                temporary += 1
                print("  kill probe %d (%s): left %r" % (n, " ".join(cmd), left))
            if snapshot(outside) != outside_before:
                outside_changed += 1
        except Failure as failure:
            other += 1
            print("  kill probe %d: %s" % (n, failure))
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(outside, ignore_errors=True)
    print("kills: whole runs took %s s" % ", ".join("%.2f" % spans[k] for k in sorted(spans)))
    print("kills: %d runs signalled, %d of them while running; %d lost data, %d temporary files left after the next run, "
          "%d failures reported as success, %d outside files changed, %d other" %
          (count, hit, lost, temporary, false_success, outside_changed, other))
    return lost + temporary + false_success + outside_changed + other


def probe(args, links, kills, damaged):
    ctx = Context(args.orth, args.keep)
    rng = random.Random(args.seed)
    words_file = os.path.abspath("data/en_US/words.txt")
    small = tempfile.NamedTemporaryFile(delete=False, suffix=".txt")
    with open(words_file, "rb") as f:
        small.write(b"".join(f.readlines()[:60000]))
    small.close()
    with open("data/sample.txt", "rb") as f:
        sample = f.read()
    big = tempfile.NamedTemporaryFile(delete=False, suffix=".txt")
    # Misspellings that the correction changes, so that a rewrite happens.
    sample += b"\nteh recieve thier wrld\n"
    big.write(sample * max(1, (3 << 20) // max(1, len(sample))))
    big.close()
    ctx.big_text = big.name
    bad = 0
    _, changed = probe_links(ctx, rng, links)
    bad += changed
    bad += probe_kills(ctx, rng, kills, small.name)
    outside = tempfile.mkdtemp(prefix="orth-outside-")
    before = snapshot(outside)
    damaged_failures = [one_run(ctx, "lexicon", rng, outside, before) for _ in range(damaged)]
    damaged_failures = [f for f in damaged_failures if f]
    print("damaged lexicons: %d, %d failures %r" % (damaged, len(damaged_failures),
                                                  sorted(set(damaged_failures))))
    bad += len(damaged_failures)
    for path in (small.name, big.name):
        os.unlink(path)
    shutil.rmtree(outside, ignore_errors=True)
    return 1 if bad else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["pipe", "interactive", "lexicon", "probe", "smoke"])
    parser.add_argument("--orth")
    parser.add_argument("--workers", type=int, default=6)
    parser.add_argument("--seconds", type=float, default=300)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--keep", default="fuzz-failures")
    parser.add_argument("--links", type=int, default=60)
    parser.add_argument("--kills", type=int, default=510)
    parser.add_argument("--damaged", type=int, default=120)
    args = parser.parse_args()
    args.orth = orth_path(args.orth)
    args.keep = os.path.abspath(args.keep)
    print("orth: %s, seed %d" % (args.orth, args.seed))
    if args.mode == "smoke":
        args.workers, args.seconds = 2, 3
        status = max(campaign(case, args) for case in CASES)
        return max(status, probe(args, 5, 6, 5))
    if args.mode == "probe":
        return probe(args, args.links, args.kills, args.damaged)
    return campaign(args.mode, args)


if __name__ == "__main__":
    sys.exit(main())
