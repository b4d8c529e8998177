"""The package's modules import one another in one direction: no circle,
also through imports made inside functions."""

import ast
import pathlib

PACKAGE = pathlib.Path(__file__).resolve().parent.parent / "orth"


def imports_between_modules():
    """Each module of the package with the modules of the package it imports."""
    graph = {}
    for path in PACKAGE.glob("*.py"):
        imported = set()
        for node in ast.walk(ast.parse(path.read_text(encoding="utf-8"))):
            if isinstance(node, ast.ImportFrom) and node.level == 1:
                if node.module:
                    imported.add(node.module.split(".")[0])
                else:
                    imported.update(alias.name for alias in node.names)
            elif isinstance(node, ast.Import):
                imported.update(a.name.split(".")[1] for a in node.names
                                if a.name.startswith("orth."))
        graph[path.stem] = imported - {path.stem}
    return graph


def circle_from(graph, module, path):
    if module in path:
        return path[path.index(module):] + [module]
    for imported in sorted(graph.get(module, ())):
        found = circle_from(graph, imported, path + [module])
        if found:
            return found
    return None


def test_no_module_imports_one_that_imports_it_back():
    graph = imports_between_modules()
    assert {"session", "correct", "text"} <= graph.keys()
    assert [circle_from(graph, module, []) for module in sorted(graph)] == [None] * len(graph)
