#!/usr/bin/python3
"""The reference for the page-read figure: the same work in Python with requests and
BeautifulSoup (lxml tree builder, the fastest that BeautifulSoup offers).

From the response body and its Content-Type header: decode the body the way requests
does (a Response whose encoding comes from the header, then .text), parse it, choose
the declension table (not inside #dalsiz, at least 3 rows, two kinds of grammar term,
highest score, earlier on a tie), read its rows and the base form, make the display
texts of the cells the window shows (space normalisation and the 24 glosses) and their
highlight ranges; on a page without a table, read the candidate links.

Usage: reference_pipeline.py [--repetitions N] [--min-time S] [--json] PAGE WORD [PAGE WORD ...]
Prints, per page, the median over repetitions of the mean time of one read (each
repetition runs for at least --min-time seconds), in microseconds of wall time and of
process CPU time.
"""

import argparse
import json
import re
import statistics
import sys
import time
import urllib.parse

import requests
import requests.utils
from bs4 import BeautifulSoup

# BeautifulSoup tree builder; "lxml" unless --parser says otherwise.
PARSER = "lxml"

GRAM_TOKENS = [
    "1. pád", "2. pád", "3. pád", "4. pád", "5. pád", "6. pád", "7. pád",
    "jednotné číslo", "množné číslo", "1. osoba", "2. osoba", "3. osoba",
    "rozkazovací způsob", "příčestí", "přechodník", "verbální",
]

GLOSS_RULES = [
    (r"\bjednotné\s+číslo\b", "単数"),
    (r"\bmnožné\s+číslo\b", "複数"),
    (r"\b1\.\s*pád\b", "１格・主格"),
    (r"\b2\.\s*pád\b", "２格・生格"),
    (r"\b3\.\s*pád\b", "３格・与格"),
    (r"\b4\.\s*pád\b", "４格・対格"),
    (r"\b5\.\s*pád\b", "５格・呼格"),
    (r"\b6\.\s*pád\b", "６格・前置格"),
    (r"\b7\.\s*pád\b", "７格・造格"),
    (r"\b1\.\s*osoba\b", "1人称"),
    (r"\b2\.\s*osoba\b", "2人称"),
    (r"\b3\.\s*osoba\b", "3人称"),
    (r"\brozkazovací\s+způsob\b", "命令形"),
    (r"\bpříčestí\s+činné\b", "能動分詞・過去形"),
    (r"\bpříčestí\s+trpné\b", "受動分詞"),
    (r"\bpřechodník\s+přítomný,\s*m\.", "副動詞現在男性形"),
    (r"\bpřechodník\s+přít\.,\s*m\.", "副動詞現在男性形"),
    (r"\bpřechodník\s+přítomný,\s*ž\.\s*\+\s*s\.", "副動詞現在女性・中性形"),
    (r"\bpřechodník\s+přít\.,\s*ž\.\s*\+\s*s\.", "副動詞現在女性・中性形"),
    (r"\bpřechodník\s+minulý,\s*m\.", "副動詞過去男性形"),
    (r"\bpřechodník\s+min\.,\s*m\.", "副動詞過去男性形"),
    (r"\bpřechodník\s+minulý,\s*ž\.\s*\+\s*s\.", "副動詞過去女性・中性形"),
    (r"\bpřechodník\s+min\.,\s*ž\.\s*\+\s*s\.", "副動詞過去女性・中性形"),
    (r"\bverbální\s+substantivum\b", "動名詞"),
]
COMPILED_RULES = [(re.compile(p, re.IGNORECASE), g) for p, g in GLOSS_RULES]
LEMMA_RE = re.compile(r"dělení:\s*([^\s\d]+)", re.IGNORECASE)
SPACE_VARIANTS_RE = re.compile("[\u00a0\u2009\u202f]")
BLANK_RUN_RE = re.compile(r"[ \t]{2,}")
TRAILING_NUMBER_RE = re.compile(r"\s+\d+$")
MAX_ROWS, MAX_COLS = 10, 3


def normalize_spaces(t):
    if not t:
        return ""
    t = SPACE_VARIANTS_RE.sub(" ", t)
    t = BLANK_RUN_RE.sub(" ", t).strip()
    return TRAILING_NUMBER_RE.sub("", t)


def convert_cz_terms(text):
    text = normalize_spaces(text)
    for rx, gloss in COMPILED_RULES:
        text = rx.sub(lambda m, g=gloss: f"{m.group(0)}({g})", text)
    return text


def highlight_ranges(display, q):
    if not q:
        return []
    s = normalize_spaces(display)
    rx = re.compile(r"(?<!\w)" + re.escape(q) + r"(?!\w)", re.IGNORECASE)
    out = []
    for m in rx.finditer(s):
        a, b = m.start(), m.end()
        line_a = s.count("\n", 0, a) + 1
        col_a = a - (s.rfind("\n", 0, a) + 1)
        line_b = s.count("\n", 0, b) + 1
        col_b = b - (s.rfind("\n", 0, b) + 1)
        out.append((f"{line_a}.{col_a}", f"{line_b}.{col_b}"))
    return out


def table_to_rows(table):
    rows = []
    for tr in table.find_all("tr"):
        cells = [c.get_text(" ", strip=True) for c in tr.find_all(["td", "th"])]
        if cells:
            rows.append(cells)
    return rows


def assess(rows):
    score, kinds = 0, set()
    for row in rows:
        for cell in row:
            low = cell.lower()
            for i, tok in enumerate(GRAM_TOKENS):
                if tok in low:
                    score += 2
                    kinds.add(i)
    return score, len(kinds)


def best_declension_rows(tables):
    best, best_score = None, -1
    for table in tables:
        if table.find_parent(id="dalsiz") is not None:
            continue
        rows = table_to_rows(table)
        if len(rows) < 3:
            continue
        score, kinds = assess(rows)
        if score < 4 or kinds < 2:
            continue
        if score > best_score:
            best, best_score = rows, score
    return best


def extract_lemma(soup):
    p = soup.find("p", class_="polozky")
    if p is None:
        return ""
    m = LEMMA_RE.search(p.get_text(" ", strip=True))
    return m.group(1) if m else ""


def extract_homonyms(soup):
    scopes = []
    dalsiz = soup.find(id="dalsiz")
    if dalsiz is not None:
        scopes.append(dalsiz)
    scopes.extend(soup.select("div.screen"))
    if not scopes:
        scopes = [soup]
    seen, out = set(), []
    for scope in scopes:
        for a in scope.select("a[href]"):
            href = a.get("href", "")
            if "?id=" not in href:
                continue
            text = a.get_text("", strip=True)
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(href).query)
            id_value = (query.get("id") or [""])[0].strip()
            dotaz = (query.get("dotaz") or [""])[0].strip()
            if not text or not id_value or (text, id_value) in seen:
                continue
            seen.add((text, id_value))
            out.append((text, id_value, dotaz))
    return out


def decode(body, content_type):
    r = requests.models.Response()
    r._content = body
    r.headers["Content-Type"] = content_type
    r.encoding = requests.utils.get_encoding_from_headers(r.headers)
    return r.text


def read_page(body, content_type, word):
    soup = BeautifulSoup(decode(body, content_type), PARSER)
    rows = best_declension_rows(soup.find_all("table"))
    result = {"cells": 0, "highlights": 0, "candidates": 0, "lemma": ""}
    if rows is not None:
        q = normalize_spaces(word).casefold()
        for row in rows[:MAX_ROWS]:
            for cell in (row + [""] * MAX_COLS)[:MAX_COLS]:
                display = convert_cz_terms(normalize_spaces(cell))
                result["highlights"] += len(highlight_ranges(display, q))
                result["cells"] += 1
        result["lemma"] = normalize_spaces(extract_lemma(soup))
        return result
    result["candidates"] = len(extract_homonyms(soup))
    return result


def measure(body, word, repetitions, min_time):
    content_type = "text/html; charset=utf-8"
    walls, cpus = [], []
    result = read_page(body, content_type, word)
    for _ in range(repetitions):
        n = 0
        w0, c0 = time.perf_counter(), time.process_time()
        while True:
            read_page(body, content_type, word)
            n += 1
            if time.perf_counter() - w0 >= min_time:
                break
        walls.append((time.perf_counter() - w0) / n * 1e6)
        cpus.append((time.process_time() - c0) / n * 1e6)
    return result, statistics.median(walls), statistics.median(cpus)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--repetitions", type=int, default=10)
    ap.add_argument("--min-time", type=float, default=0.2)
    ap.add_argument("--json", action="store_true")
    ap.add_argument("--parser", default="lxml", help='BeautifulSoup tree builder: "lxml" or "html.parser"')
    ap.add_argument("pages", nargs="+", help="PAGE WORD pairs")
    args = ap.parse_args()
    global PARSER
    PARSER = args.parser
    if len(args.pages) % 2:
        ap.error("pages come as PAGE WORD pairs")
    out = []
    for path, word in zip(args.pages[::2], args.pages[1::2]):
        with open(path, "rb") as f:
            body = f.read()
        result, wall_us, cpu_us = measure(body, word, args.repetitions, args.min_time)
        out.append({"page": path, "bytes": len(body), "wall_us": wall_us, "cpu_us": cpu_us, **result})
    if args.json:
        json.dump(out, sys.stdout)
        print()
    else:
        for r in out:
            print(f"{r['page']}: {r['wall_us']:.0f} us wall, {r['cpu_us']:.0f} us cpu "
                  f"(cells {r['cells']}, highlights {r['highlights']}, candidates {r['candidates']})")


if __name__ == "__main__":
    main()
