#!/usr/bin/env python3
"""Kills the headless game with SIGKILL many times and checks what each kill leaves.

Every run writes the digest of each state it commits to a log (BISTRO_COMMIT_LOG). After each
kill the save is reopened (bistro --export-save, whose checksum is the same digest) and must
  - open as it is: no file SQLite calls damaged, nothing set aside,
  - hold a state that some run committed,
  - play on: a short headless autoplay on it serves customers.
Kills come right after each of the first few hundred commits of a fresh game
(BISTRO_KILL_AFTER_COMMIT=n) and at random moments of a game that goes on from kill to kill.

  tools/kill-test.py --bistro build/release/bistro --kills 1000
"""
import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

EMPTY_DIGEST = "d202ef8d"  # the digest of a store with no entries (one zero byte)


class Worker:
    def __init__(self, bistro, folder, seed):
        self.bistro = bistro
        self.folder = folder
        self.random = random.Random(seed)
        self.lock = threading.Lock()
        self.reopened = set()  # digests of the states found after kills

    @staticmethod
    def log_of(store):
        # Each save has the log of the states committed to it, kept while the save is.
        return store + ".commits"

    def env(self, store, kill_after=None):
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", BISTRO_COMMIT_LOG=self.log_of(store))
        env.pop("BISTRO_KILL_AFTER_COMMIT", None)
        if kill_after:
            env["BISTRO_KILL_AFTER_COMMIT"] = str(kill_after)
        return env

    def committed(self, store):
        digests = {EMPTY_DIGEST}
        if os.path.exists(self.log_of(store)):
            with open(self.log_of(store)) as f:
                for line in f:
                    parts = line.split()
                    if len(parts) == 2 and parts[0] == "commit":
                        digests.add(parts[1])
        return digests

    def fresh(self, store):
        for name in os.listdir(self.folder):
            if name.startswith(os.path.basename(store)):
                path = os.path.join(self.folder, name)
                shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)

    def play(self, store, seconds, kill_after=None, kill_at=None):
        args = [self.bistro, "--headless", "--autoplay", "--seconds", str(seconds), "--store", store]
        proc = subprocess.Popen(args, env=self.env(store, kill_after), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True)
        if kill_at is not None:
            try:
                out, err = proc.communicate(timeout=kill_at)
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
                out, err = proc.communicate()
        else:
            out, err = proc.communicate(timeout=300)
        return proc.returncode, out, err

    def check(self, store):
        """What the kill left: (problem or None)."""
        aside = [n for n in os.listdir(self.folder) if ".corrupt-" in n]
        if aside:
            return "damaged", "set aside: " + ", ".join(aside)
        result = subprocess.run([self.bistro, "--export-save", "--store", store], env=self.env(store),
                                capture_output=True, text=True, timeout=60)
        aside = [n for n in os.listdir(self.folder) if ".corrupt-" in n]
        if result.returncode != 0 or aside or "damaged" in result.stderr:
            return "damaged", f"export exit {result.returncode}: {result.stderr.strip()[:300]} {aside}"
        digest = result.stdout.strip().rsplit(":", 1)[-1]
        self.reopened.add(digest)
        if digest not in self.committed(store):
            return "uncommitted", f"digest {digest} was never committed"
        # Plays on: customers are served on the reopened save. Its commits join the log.
        code, out, err = self.play(store, 120)
        served = re.search(r"^customers served: (\d+)$", out, re.M)
        if code != 0 or not served or int(served.group(1)) == 0:
            return "stuck", f"play-on exit {code}, {served.group(0) if served else 'no summary'}: {err.strip()[-300:]}"
        return None, None


def run(args):
    kills = args.kills
    exact = min(300, kills * 3 // 5)
    # Commits to kill after, spread over the first 300 of a fresh game.
    exact_points = sorted({1 + i * 300 // exact for i in range(exact)}) if exact else []
    random_kills = kills - len(exact_points)
    tasks = [("exact", n) for n in exact_points] + [("random", i) for i in range(random_kills)]

    root = tempfile.mkdtemp(prefix="bistro-kill-")
    workers = []
    for i in range(args.jobs):
        folder = os.path.join(root, f"w{i}")
        os.makedirs(folder)
        workers.append(Worker(args.bistro, folder, args.seed * 1000 + i))

    counts = {"kills": 0, "damaged": 0, "uncommitted": 0, "stuck": 0, "not reached": 0}
    problems = []
    guard = threading.Lock()

    def one(index_task):
        index, (kind, n) = index_task
        w = workers[index % len(workers)]
        with w.lock:
            if kind == "exact":
                store = os.path.join(w.folder, "exact.db")
                w.fresh(store)
                code, _, _ = w.play(store, 3600, kill_after=n)
                killed = code == -signal.SIGKILL
            else:
                store = os.path.join(w.folder, "random.db")
                code, _, _ = w.play(store, 100000, kill_at=w.random.uniform(0.02, 1.5))
                killed = code == -signal.SIGKILL
            problem, detail = w.check(store)
        with guard:
            counts["kills" if killed else "not reached"] += 1
            if problem:
                counts[problem] += 1
                problems.append(f"{kind} {n}: {problem}: {detail}")
                print(f"FAIL {kind} {n}: {problem}: {detail}", flush=True)

    started = time.time()
    with ThreadPoolExecutor(args.jobs) as pool:
        list(pool.map(one, enumerate(tasks)))
    elapsed = time.time() - started
    print(f"kills: {counts['kills']} ({len(exact_points)} right after a commit, {random_kills} at random moments; "
          f"{counts['not reached']} runs ended before their kill)")
    print(f"damaged stores: {counts['damaged']}")
    print(f"reopened states never committed: {counts['uncommitted']}")
    print(f"stores that did not play on: {counts['stuck']}")
    print(f"different states found after kills: {len(set().union(*(w.reopened for w in workers)))}")
    print(f"seconds: {elapsed:.0f}")
    if not args.keep:
        shutil.rmtree(root)
    else:
        print(f"kept: {root}")
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bistro", default="build/release/bistro")
    parser.add_argument("--kills", type=int, default=300, help="number of runs to kill (default 300, under a minute)")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", action="store_true", help="keep the stores and logs")
    args = parser.parse_args()
    if not os.access(args.bistro, os.X_OK):
        sys.exit(f"kill-test: no game at {args.bistro}")
    sys.exit(run(args))


if __name__ == "__main__":
    main()
