#!/usr/bin/env bash
# The layers as the build links them: asks CMake for its target graph
# (cmake --graphviz) of a configured build folder and reduces it to our
# libraries, one line per library with the libraries it links, the lowest
# layer first. A link that another link already brings along is left out, so
# what is printed is the drawing of the layers (and what the README shows).
# With --dot the same graph is printed for Graphviz instead.
# Usage: scripts/layer-graph.sh [--dot] [BUILD]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
format=text
if [ "${1:-}" = "--dot" ]; then
  format=dot
  shift
fi
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || { echo "layer-graph: $build is not a configured build folder" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --graphviz="$work/targets.dot" "$build" > /dev/null

python3 - "$work/targets.dot" "$format" <<'PY'
import re, sys

path, fmt = sys.argv[1], sys.argv[2]
# The layer libraries: velmora_<folder> and velmora_<folder>_ui, and the app.
ours = re.compile(r'^velmora_(base|model|documents|styles|html|publish)(_ui)?$|^velmora_app$')
names, links = {}, {}
for line in open(path):
    node = re.match(r'\s*"(node\d+)" \[ label = "([^"]+)"', line)
    if node:
        names[node.group(1)] = node.group(2)
        continue
    edge = re.match(r'\s*"(node\d+)" -> "(node\d+)"', line)
    if edge:
        links.setdefault(edge.group(1), set()).add(edge.group(2))

graph = {}
for node, label in names.items():
    if ours.match(label):
        graph[label] = {names[to] for to in links.get(node, ()) if ours.match(names[to])}

def below(lib, seen=None):
    """Every library `lib` reaches through its links."""
    seen = set() if seen is None else seen
    for dep in graph[lib]:
        if dep not in seen:
            seen.add(dep)
            below(dep, seen)
    return seen

# The layers from the bottom up, the cores before the windows, app last.
folders = ['base', 'model', 'documents', 'styles', 'html', 'publish']
def rank(lib):
    if lib == 'velmora_app':
        return (2, 0)
    folder = lib.removeprefix('velmora_').removesuffix('_ui')
    return (1 if lib.endswith('_ui') else 0, folders.index(folder))
order = sorted(graph, key=rank)
reduced = {lib: sorted(dep for dep in graph[lib]
                       if not any(dep in below(other) for other in graph[lib] if other != dep))
           for lib in graph}
if fmt == 'dot':
    print('digraph layers {\n  rankdir=BT;')
    for lib in order:
        for dep in reduced[lib]:
            print(f'  "{lib}" -> "{dep}";')
    print('}')
else:
    width = max(len(lib) for lib in graph)
    for lib in order:
        print(f'{lib:<{width}}  -> {" ".join(reduced[lib]) or "(Qt and system libraries only)"}')
PY
