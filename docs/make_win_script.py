#!/usr/bin/env python3
"""Writes docs/win.txt: a script that plays level 1 through to the win panel.

The game is driven step by step over `--script -`: each `dump` gives the board, a small path
finder of its own (at most three straight segments through empty cells) picks the next pair,
and every command sent is written to the script, which then replays the same run:

    python3 docs/make_win_script.py build/release/tessit
    build/release/tessit --headless --seed 7 --prefs /tmp/win.prefs --script docs/win.txt
"""
import collections
import json
import os
import subprocess
import sys
import tempfile

SEED = 7


def linkable(faces, a, b):
    rows, cols = len(faces), len(faces[0])
    dirs = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    best = {}
    todo = collections.deque((a[0], a[1], d, 1) for d in range(4))
    while todo:
        r, c, d, s = todo.popleft()
        nr, nc = r + dirs[d][0], c + dirs[d][1]
        if not (0 <= nr < rows and 0 <= nc < cols):
            continue
        if (nr, nc) == b:
            return True
        if faces[nr][nc] >= 0:
            continue
        for nd in range(4):
            ns = s + (0 if nd == d else 1)
            if ns <= 3 and best.get((nr, nc, nd), 9) > ns:
                best[(nr, nc, nd)] = ns
                (todo.appendleft if nd == d else todo.append)((nr, nc, nd, ns))
    return False


def find_pair(faces):
    cells = [(r, c) for r, row in enumerate(faces) for c, f in enumerate(row) if f >= 0]
    for i, a in enumerate(cells):
        for b in cells[i + 1:]:
            if faces[a[0]][a[1]] == faces[b[0]][b[1]] and linkable(faces, a, b):
                return a, b
    return None


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "build/release/tessit"
    here = os.path.dirname(os.path.abspath(__file__))
    prefs = os.path.join(tempfile.mkdtemp(), "win.prefs")
    proc = subprocess.Popen([game, "--headless", "--seed", str(SEED), "--prefs", prefs,
                             "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    sent = []

    def send(line):
        sent.append(line)
        proc.stdin.write(line + "\n")
        proc.stdin.flush()

    def dump():
        proc.stdin.write("dump\n")
        proc.stdin.flush()
        return json.loads(proc.stdout.readline())

    for line in ["wait 2", "tap StartGameScript/StartPlayGame", "wait 45",
                 "tap SelectLevelScript/1", "wait 45"]:
        send(line)
    while not dump()["allowButton"]:
        send("wait 10")
    for _ in range(400):
        state = dump()
        if state["panels"]["win"]:
            break
        pair = find_pair(state["board"]["faces"])
        if pair is None:
            send("wait 30")
            continue
        (r0, c0), (r1, c1) = pair
        for line in [f"press {r0} {c0}", "wait 2", f"press {r1} {c1}", "wait 40"]:
            send(line)
    while not dump()["win"]["allowButton"]:
        send("wait 10")
    send("wait 30")
    send("screenshot docs/win.png")
    proc.stdin.write("quit\n")
    proc.stdin.close()
    proc.wait()
    with open(os.path.join(here, "win.txt"), "w") as out:
        out.write("# Level 1 played through to the win panel (seed %d); made by "
                  "docs/make_win_script.py\n" % SEED)
        out.write("\n".join(sent) + "\n")


if __name__ == "__main__":
    main()
