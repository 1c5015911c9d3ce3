"""The translation check on small source trees and .ts files made for each fault."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "translations", "check.py")
LUPDATE = os.environ.get("LUMZO_LUPDATE")

SOURCE = textwrap.dedent("""\
    #include "common/Texts.h"
    using QuilmoCore::tx;
    namespace Quilmo {
    void menu() { tx("Capturar tela"); QuilmoCore::txInt("Tela em %lld s", 3); }
    const char* const kName = QT_TRANSLATE_NOOP("Lumzo", "Vermelho");
    }
    """)


def ts(language, messages, context="Lumzo"):
    rows = []
    for source, translation, *kind in messages:
        attr = f' type="{kind[0]}"' if kind else ""
        rows.append(f"<message><source>{source}</source><translation{attr}>{translation}</translation></message>")
    return ('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n'
            f'<TS version="2.1" language="{language}"><context><name>{context}</name>{"".join(rows)}</context></TS>\n')


COMPLETE = {
    "menu_en.ts": ts("en", [("Capturar tela", "Capture Screen"), ("Tela em %lld s", "Screen in %lld s")]),
    "editor_en.ts": ts("en", [("Vermelho", "Red")]),
}


class TranslationCheckTest(unittest.TestCase):
    def run_check(self, files, source=SOURCE, extra=()):
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "src")
            tsdir = os.path.join(tmp, "translations")
            os.makedirs(src)
            os.makedirs(tsdir)
            with open(os.path.join(src, "menu.cpp"), "w") as f:
                f.write(source)
            for name, text in files.items():
                with open(os.path.join(tsdir, name), "w") as f:
                    f.write(text)
            args = [sys.executable, CHECK, "--sources", src, "--translations", tsdir, *extra]
            if LUPDATE:
                args += ["--lupdate", LUPDATE]
            run = subprocess.run(args, capture_output=True, text=True)
            self.written = {n: open(os.path.join(tsdir, n), encoding="utf-8").read() for n in os.listdir(tsdir)}
            return run.returncode, run.stdout + run.stderr

    def test_complete_files_pass_across_areas(self):
        status, output = self.run_check(COMPLETE)
        self.assertEqual(status, 0, output)

    def test_each_fault_fails_with_its_text(self):
        cases = [
            ("a new source text with no English",
             dict(COMPLETE, **{"editor_en.ts": ts("en", [])}), "Vermelho"),
            ("an unfinished English translation",
             dict(COMPLETE, **{"editor_en.ts": ts("en", [("Vermelho", "Red", "unfinished")])}), "no finished"),
            ("an empty English translation",
             dict(COMPLETE, **{"editor_en.ts": ts("en", [("Vermelho", "")])}), "no finished"),
            ("a text the sources dropped",
             dict(COMPLETE, **{"ocr_en.ts": ts("en", [("Texto antigo", "Old text")])}), "no longer in the sources"),
            ("two English wordings of one text",
             dict(COMPLETE, **{"pins_en.ts": ts("en", [("Capturar tela", "Grab Screen")])}), "differently"),
            ("a text in a context the program never reads",
             dict(COMPLETE, **{"editor_en.ts": ts("en", [("Vermelho", "Red")], context="Quilmo::Swatches")}),
             "context"),
            ("a file whose language disagrees with its name",
             dict(COMPLETE, **{"pins_pt_BR.ts": ts("en", [("Capturar tela", "Capturar tela")])}), "language"),
            ("a Portuguese wording naming another platform",
             dict(COMPLETE, **{"menu_pt_BR.ts": ts("pt_BR", [("Capturar tela", "Capturar com o Finder")])}),
             "another platform"),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                status, output = self.run_check(files)
                self.assertEqual(status, 1, output)
                self.assertIn(expected, output)

    def test_source_naming_another_platform_needs_linux_wording(self):
        source = SOURCE.replace('tx("Capturar tela");', 'tx("Capturar tela"); tx("Salvar na Mesa");')
        files = dict(COMPLETE, **{"menu_en.ts": ts("en", [("Capturar tela", "Capture Screen"),
                                                          ("Tela em %lld s", "Screen in %lld s"),
                                                          ("Salvar na Mesa", "Save to the Desktop")])})
        status, output = self.run_check(files, source)
        self.assertEqual(status, 1, output)
        self.assertIn("Linux wording", output)
        files["menu_pt_BR.ts"] = ts("pt_BR", [("Salvar na Mesa", "Salvar na Área de Trabalho")])
        status, output = self.run_check(files, source)
        self.assertEqual(status, 0, output)


    def test_add_to_lists_only_new_texts_for_translation(self):
        files = dict(COMPLETE, **{"editor_en.ts": ts("en", [])})
        status, output = self.run_check(files, extra=["--add-to", "editor"])
        self.assertEqual(status, 0, output)
        added = self.written["editor_en.ts"]
        self.assertIn('<source>Vermelho</source><translation type="unfinished">', added)
        self.assertNotIn("Capturar tela", added)
        # Until someone translates it, the check fails on it; once done, it passes.
        status, output = self.run_check(dict(files, **{"editor_en.ts": added}))
        self.assertIn("no finished", output)
        done = added.replace('<translation type="unfinished"></translation>', "<translation>Red</translation>")
        status, output = self.run_check(dict(files, **{"editor_en.ts": done}))
        self.assertEqual(status, 0, output)


if __name__ == "__main__":
    unittest.main()
