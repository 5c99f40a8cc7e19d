#!/usr/bin/env python3
"""Checks the direction of the code's dependencies.

Includes run host/tools -> shell -> pages -> shared -> documents -> store -> common, never back;
a page never names another page, in C++ (includes) or in QML (HotelApp.<page>, another page's
QML types); shared QML names no page; page numbers are written only in the page table.

Usage: check_layout.py <source dir>. Prints every broken rule and exits 1 when there is one.
"""

import re
import sys
from pathlib import Path

# Rank of each layer: a file may include its own layer and the ones below.
LAYERS = [
    ("app/common", 0),
    ("app/store", 1),
    ("app/documents", 2),
    ("app/ui/shared", 3),
    ("app/ui/pages", 4),
    ("app/ui/shell", 5),
    ("host", 6),
    ("tools", 6),
]
# The property of HotelApp that holds each page, by the page's folder.
PAGE_OBJECTS = {"dashboard": "dashboard", "reservations": "reservations", "rooms": "rooms",
                "settings": "settings", "about": "about"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
PAGE_NUMBER_CPP = re.compile(r'(navigate\(\s*\d|page\(\)\s*[!=]=\s*\d|m_page\s*[!=]=\s*\d)')
PAGE_NUMBER_QML = re.compile(r'(\.page\s*[!=]==?\s*\d|navigate\(\s*\d)')
PAGE_TABLE = "app/ui/shared/page_table.cpp"


def layer_of(rel):
    """(rank, page folder or None) of a path relative to the source dir, or None outside the layers."""
    for prefix, rank in LAYERS:
        if rel == prefix or rel.startswith(prefix + "/"):
            page = None
            if prefix == "app/ui/pages":
                parts = rel.split("/")
                page = parts[3] if len(parts) > 4 else ""
            return rank, page
    if rel.startswith("app/ui/"):
        return "flat", None
    return None


def resolve(root, source, name):
    """The included file relative to the source dir, or None for generated and system headers."""
    beside = source.parent / name
    if beside.is_file():
        return beside.relative_to(root).as_posix()
    for base in (root / "app", root):
        candidate = base / name
        if candidate.is_file():
            return candidate.relative_to(root).as_posix()
    return None


def check_cpp(root, problems):
    for top in ("app", "host", "tools"):
        for source in sorted((root / top).rglob("*")):
            if source.suffix not in (".h", ".cpp") or not source.is_file():
                continue
            rel = source.relative_to(root).as_posix()
            here = layer_of(rel)
            if here is None:
                continue
            if here[0] == "flat":
                problems.append(f"{rel}: app/ui code belongs in shell/, shared/ or pages/<page>/")
                continue
            text = source.read_text(encoding="utf-8")
            for name in INCLUDE.findall(text):
                target = resolve(root, source, name)
                there = layer_of(target) if target else None
                if there is None or there[0] == "flat":
                    continue
                if there[0] > here[0]:
                    problems.append(f"{rel}: includes {target}, a layer above it")
                elif here[1] and there[1] and here[1] != there[1]:
                    problems.append(f"{rel}: page '{here[1]}' includes page '{there[1]}' ({target})")
            if rel != PAGE_TABLE and rel.startswith("app/"):
                for line_no, line in enumerate(text.splitlines(), 1):
                    if PAGE_NUMBER_CPP.search(line):
                        problems.append(f"{rel}:{line_no}: a page number outside the page table")


def check_qml(root, problems):
    ui = root / "app/ui"
    files = sorted(ui.rglob("*.qml"))
    # QML types are named by their files; those in a page folder belong to that page.
    page_types = {}
    for qml in files:
        here = layer_of(qml.relative_to(root).as_posix())
        if here and here[1]:
            page_types[qml.stem] = here[1]
    for qml in files:
        rel = qml.relative_to(root).as_posix()
        here = layer_of(rel)
        if here is None or here[0] == "flat":
            problems.append(f"{rel}: QML belongs in shell/, shared/ or pages/<page>/")
            continue
        code = re.sub(r"//[^\n]*", "", qml.read_text(encoding="utf-8"))
        for line_no, line in enumerate(code.splitlines(), 1):
            if PAGE_NUMBER_QML.search(line):
                problems.append(f"{rel}:{line_no}: a page number outside the page table")
        if here[0] == LAYERS[5][1]:
            continue  # the frame builds every page
        for folder, name in PAGE_OBJECTS.items():
            if re.search(r"\bHotelApp\s*\.\s*" + name + r"\b", code) and here[1] != folder:
                problems.append(f"{rel}: names the {folder} page (HotelApp.{name})")
        for type_name, folder in page_types.items():
            if folder != here[1] and re.search(r"(^|[^\w.])" + type_name + r"\s*\{", code, re.M):
                problems.append(f"{rel}: uses {type_name}, a part of the {folder} page")


def main():
    root = Path(sys.argv[1]).resolve()
    problems = []
    check_cpp(root, problems)
    check_qml(root, problems)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
