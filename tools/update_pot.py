#!/usr/bin/env python3
"""Writes the translation template: every text the game's sources mark, with its context, and the
desktop entry's and the AppStream metadata's texts.

    tools/update_pot.py SOURCE_DIR OUTPUT.pot
    tools/update_pot.py --check SOURCE_DIR TEMPLATE.pot   fails when the template is out of date

xgettext cannot see the context a file defines with B_TRANSLATION_CONTEXT, so each marked text is
rewritten into B_TRANSLATE_CONTEXT(text, context) in a copy of the file, line for line, and the
copies are read instead. An existing template whose only difference is its creation date is kept.
"""
import difflib
import os
import re
import subprocess
import sys
import tempfile

LAYERS = ["app", "game", "views", "store", "platform"]
DATA = ["data/com.vorlund.Pelmora.desktop", "data/com.vorlund.Pelmora.metainfo.xml"]
STRING = r'"(?:[^"\\\n]|\\.)*"'
CONTEXT_DEFINE = re.compile(r'^#define\s+B_TRANSLATION_CONTEXT\s+(' + STRING + r')', re.M)
MARKED = re.compile(r'\bB_TRANSLATE(?:_MARK)?\(\s*(' + STRING + r')\s*\)')
LINE_COMMENT = re.compile(r"//.*")
HEADER = re.compile(r"\A(?:#.*\n)*?#\n")
TITLE = ("# The texts of Pelmora, for its translators.\n"
         "# Made by tools/update_pot.py (the build target pelmora_pot) from the sources; not edited.\n"
         "#\n")
DATE = re.compile(r'^"POT-Creation-Date: .*\\n"\n', re.M)


def sources(root):
    for layer in LAYERS:
        for folder, _, files in sorted(os.walk(os.path.join(root, layer))):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.relpath(os.path.join(folder, name), root)


def rewrite(text, path):
    # Marks in comments (the macros' own documentation) are no text to translate.
    if MARKED.search(LINE_COMMENT.sub("", text)) is None:
        return None
    found = CONTEXT_DEFINE.search(text)
    if found is None:
        sys.exit(f"{path}: marks text but defines no B_TRANSLATION_CONTEXT")
    context = found.group(1)
    return MARKED.sub(lambda m: f"B_TRANSLATE_CONTEXT({m.group(1)}, {context})", text)


def xgettext(work, output, files, *options):
    if os.path.exists(output):
        options = options + ("--join-existing",)
    subprocess.run(["xgettext", "--from-code=UTF-8", "--package-name=pelmora",
                    "--msgid-bugs-address=developers@pelmora.example", "--add-comments=TRANSLATORS:",
                    # Files without line numbers: the template changes only with the texts.
                    "--add-location=file",
                    "--output", output, *options, *files], cwd=work, check=True)


def main():
    arguments = sys.argv[1:]
    check = arguments[:1] == ["--check"]
    if check:
        arguments = arguments[1:]
    if len(arguments) != 2:
        sys.exit(__doc__)
    root, output = arguments[0], os.path.abspath(arguments[1])
    with tempfile.TemporaryDirectory() as work:
        marked = []
        for path in sources(root):
            with open(os.path.join(root, path), encoding="utf-8") as f:
                text = rewrite(f.read(), path)
            if text is None:
                continue
            os.makedirs(os.path.join(work, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(work, path), "w", encoding="utf-8") as f:
                f.write(text)
            marked.append(path)
        for path in DATA:
            os.makedirs(os.path.join(work, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), encoding="utf-8") as f, \
                    open(os.path.join(work, path), "w", encoding="utf-8") as g:
                g.write(f.read())
        template = os.path.join(work, "pelmora.pot")
        xgettext(work, template, marked, "--language=C++", "--keyword=",
                 "--keyword=B_TRANSLATE_CONTEXT:1,2c")
        xgettext(work, template, DATA[:1], "--language=Desktop")
        xgettext(work, template, DATA[1:])
        with open(template, encoding="utf-8") as f:
            fresh = f.read()
    # xgettext leaves the charset for the translator to fill in; the sources are UTF-8.
    fresh = fresh.replace("charset=CHARSET", "charset=UTF-8")
    fresh = HEADER.sub(TITLE, fresh, count=1)
    old = ""
    if os.path.exists(output):
        with open(output, encoding="utf-8") as f:
            old = f.read()
    if DATE.sub("", old) == DATE.sub("", fresh):
        return
    if check:
        sys.stdout.writelines(difflib.unified_diff(
            DATE.sub("", old).splitlines(True), DATE.sub("", fresh).splitlines(True),
            output, "from the sources"))
        sys.exit(f"{output} is out of date: cmake --build build --target pelmora_pot")
    with open(output, "w", encoding="utf-8") as f:
        f.write(fresh)


if __name__ == "__main__":
    main()
