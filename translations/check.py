#!/usr/bin/env python3
"""Checks the translation files against the program's sources.

Every text the sources hand to tx()/txInt()/txStr() or mark with QT_TRANSLATE_NOOP is found by
lupdate run into a temporary file. Then, over all translations/*.ts together:
  - every source text has a finished English translation in some *_en.ts file;
  - no .ts file holds a text the sources no longer have (it is out of date);
  - no translation is unfinished or empty, and no text is translated twice differently;
  - a source text that names another platform's things has its Linux wording in a *_pt_BR.ts
    file, and no Brazilian Portuguese translation names them.
Exit status 0 when all hold, 1 with one line per fault.

  translations/check.py [--lupdate PATH] [--sources DIR] [--translations DIR]
  translations/check.py --add-to AREA   lists every text that no *_en.ts file has yet into
                                        translations/AREA_en.ts, unfinished, to be translated
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
# tx() and its two variants take the Portuguese text as their key; lupdate reads them as tr().
ALIASES = "tr+=tx,tr+=txInt,tr+=txStr"
# The one context every text is looked up in (QuilmoCore::kTextContext).
CONTEXT = "Lumzo"
# Words of another desktop that a Linux user must never read in the Portuguese interface.
FOREIGN_WORDS = re.compile(r"(?<!\w)(Mac|macOS|Finder|Dock|Ajustes|Mesa|Itens de Início|barra de menus|⌘)(?!\w)",
                           re.IGNORECASE)


def find_lupdate():
    for candidate in ("/usr/lib/qt6/bin/lupdate", "lupdate6", "lupdate"):
        if os.path.isabs(candidate) and os.access(candidate, os.X_OK):
            return candidate
        for folder in os.environ.get("PATH", "").split(os.pathsep):
            path = os.path.join(folder, candidate)
            if os.access(path, os.X_OK):
                return path
    return None


def source_texts(lupdate, sources):
    """The texts lupdate finds in the sources."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "sources.ts")
        run = subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none",
                              "-tr-function-alias", ALIASES, "-recursive", sources, "-ts", out],
                             capture_output=True, text=True)
        if run.returncode != 0 or not os.path.exists(out):
            raise RuntimeError(f"lupdate failed ({run.returncode}): {run.stderr.strip()}")
        return {m.findtext("source") for m in ET.parse(out).getroot().iter("message")}


def read_ts(path):
    """(language, [(context, source, translation, finished)]) of one .ts file."""
    root = ET.parse(path).getroot()
    messages = []
    for c in root.iter("context"):
        for m in c.iter("message"):
            t = m.find("translation")
            text = "" if t is None or t.text is None else t.text
            finished = t is not None and t.get("type") not in ("unfinished", "obsolete", "vanished")
            messages.append((c.findtext("name"), m.findtext("source"), text, finished))
    return root.get("language", ""), messages


def check(sources_found, ts_files):
    faults = []
    english = {}
    portuguese = set()
    for path in sorted(ts_files):
        name = os.path.basename(path)
        try:
            language, messages = read_ts(path)
        except ET.ParseError as e:
            faults.append(f"{name}: not a readable .ts file ({e})")
            continue
        expected = "en" if name.endswith("_en.ts") else "pt_BR" if name.endswith("_pt_BR.ts") else None
        if expected is None:
            faults.append(f"{name}: the file name must end in _en.ts or _pt_BR.ts")
            continue
        if language != expected:
            faults.append(f"{name}: says language \"{language}\", its name says \"{expected}\"")
        for context, source, text, finished in messages:
            if context != CONTEXT:
                faults.append(f"{name}: \"{source}\" is in context \"{context}\", the program reads \"{CONTEXT}\"")
            if source not in sources_found:
                faults.append(f"{name}: \"{source}\" is no longer in the sources (run lupdate)")
            if not finished or not text.strip():
                faults.append(f"{name}: \"{source}\" has no finished translation")
            if expected == "en" and finished and text.strip():
                if source in english and english[source][1] != text:
                    faults.append(f"{name}: \"{source}\" is translated differently in {english[source][0]}")
                english.setdefault(source, (name, text))
            if expected == "pt_BR":
                portuguese.add(source)
                if FOREIGN_WORDS.search(text):
                    faults.append(f"{name}: \"{text}\" names another platform's things")
    for source in sorted(sources_found - set(english)):
        faults.append(f"no *_en.ts file has a finished English translation of \"{source}\"")
    for source in sorted(sources_found - portuguese):
        if FOREIGN_WORDS.search(source):
            faults.append(f"no *_pt_BR.ts file gives the Linux wording of \"{source}\"")
    return faults


def add_to(area, sources_found, ts_files, folder):
    """Writes the texts no English file has yet into AREA_en.ts (added to what it holds)."""
    known = set()
    for path in ts_files:
        if path.endswith("_en.ts"):
            known |= {source for _c, source, _t, _f in read_ts(path)[1]}
    path = os.path.join(folder, f"{area}_en.ts")
    rows = []
    if os.path.exists(path):
        rows = [(source, text, finished) for _c, source, text, finished in read_ts(path)[1]]
    rows += [(source, "", False) for source in sorted(sources_found - known)]
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="en">\n')
        f.write(f"<context>\n    <name>{CONTEXT}</name>\n")
        for source, text, finished in rows:
            kind = "" if finished else ' type="unfinished"'
            f.write(f"    <message><source>{escape(source)}</source><translation{kind}>{escape(text)}</translation></message>\n")
        f.write("</context>\n</TS>\n")
    return len(sources_found - known)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lupdate", default=None)
    parser.add_argument("--sources", default=os.path.join(HERE, "..", "src"))
    parser.add_argument("--translations", default=HERE)
    parser.add_argument("--add-to", metavar="AREA", default=None)
    args = parser.parse_args(argv)
    lupdate = args.lupdate or find_lupdate()
    if not lupdate:
        print("translations: lupdate not found (install qt6-l10n-tools)", file=sys.stderr)
        return 1
    ts_files = [os.path.join(args.translations, f) for f in os.listdir(args.translations) if f.endswith(".ts")]
    found = source_texts(lupdate, args.sources)
    if args.add_to:
        added = add_to(args.add_to, found, ts_files, args.translations)
        print(f"translations: {added} new texts in {args.add_to}_en.ts, to be translated")
        return 0
    faults = check(found, ts_files)
    for fault in faults:
        print(fault)
    if not faults:
        print(f"translations: {len(ts_files)} files agree with the sources")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
