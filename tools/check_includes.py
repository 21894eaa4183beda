#!/usr/bin/env python3
"""Lists which game/ folders include which, and fails when the folders include each other in a cycle.

Usage: tools/check_includes.py [--why] [repository root]
--why prints, for every folder-to-folder edge, the files that make it.

Besides cycles it fails on three layer breaks: game/common includes another game folder, a logic
folder includes the shell (app) or the views (ui), or any folder includes the tutorial.
"""
import os
import re
import sys

LOGIC = ("config", "core", "economy", "upgrades", "world")
SHELL_AND_VIEWS = ("app", "ui")
INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^/"]+)/([^"]+)"', re.M)


def folder_graph(root):
    """Returns {folder: {included folder: [(file, included header)]}} for the folders under game/."""
    game = os.path.join(root, "game")
    graph = {}
    for folder in sorted(os.listdir(game)):
        path = os.path.join(game, folder)
        if not os.path.isdir(path):
            continue
        edges = graph.setdefault(folder, {})
        for dirpath, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                file = os.path.join(dirpath, name)
                with open(file, encoding="utf-8") as f:
                    for target, header in INCLUDE.findall(f.read()):
                        if target != folder:
                            edges.setdefault(target, []).append((os.path.relpath(file, root), header))
    return graph


def cycles(graph):
    """Strongly connected components with more than one folder (Tarjan)."""
    index, low, stack, on_stack, result = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in graph.get(node, {}):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                result.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return result


def main(argv):
    why = "--why" in argv
    args = [a for a in argv if a != "--why"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    graph = folder_graph(root)
    for folder, edges in graph.items():
        print(f"{folder} -> {', '.join(sorted(edges)) or '(nothing)'}")
        if why:
            for target in sorted(edges):
                for file, header in edges[target]:
                    print(f"    {file}: {target}/{header}")
    found = cycles(graph)
    for component in found:
        print("cycle: " + " <-> ".join(component))
    # The shared leaf folder must stay a leaf: everyone may include it, it includes no one.
    breaks = [("common", target) for target in sorted(graph.get("common", {}))]
    # Logic tells its views through interfaces and events in common, never by name.
    breaks += [(f, t) for f in LOGIC for t in SHELL_AND_VIEWS if t in graph.get(f, {})]
    # The tutorial follows the game from above; what must know its step reads game/common.
    breaks += [(f, "tutorial") for f in sorted(graph) if "tutorial" in graph.get(f, {})]
    for folder, target in breaks:
        print(f"layer break: {folder} includes {target}")
    return 1 if found or breaks else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
