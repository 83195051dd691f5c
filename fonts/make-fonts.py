#!/usr/bin/python3
"""Makes the program's Persian faces from the FarsiWeb fonts (fonts-farsiweb).

The item texts, captions and stored data use the Arabic letters yeh (U+064A)
and kaf (U+0643).  The FarsiWeb faces draw them the Arabic way (a final yeh
with two dots, a kaf with its inner stroke), which a Persian reader takes for
Arabic.  These faces draw U+064A and U+0643, and their presentation forms,
with the glyphs of Farsi yeh (U+06CC) and keheh (U+06A9); every other glyph
and every stored text stays as it is.

Run with Debian's python3 and python3-fonttools:
    fonts/make-fonts.py [FARSIWEB_DIR]
"""
import os
import sys

from fontTools.ttLib import TTFont

SOURCE = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/fonts/truetype/farsiweb"
HERE = os.path.dirname(os.path.abspath(__file__))

# (source file, family, style, output file)
FACES = [
    ("nazli.ttf", "Pallora Nazli", "Regular", "PalloraNazli-Regular.ttf"),
    ("nazlib.ttf", "Pallora Nazli", "Bold", "PalloraNazli-Bold.ttf"),
    ("titr.ttf", "Pallora Titr", "Bold", "PalloraTitr-Bold.ttf"),
]

# Code point -> the code point whose glyph it takes.
PERSIAN_FORMS = {
    0x064A: 0x06CC,  # yeh -> Farsi yeh
    0xFEF1: 0xFBFC, 0xFEF2: 0xFBFD, 0xFEF3: 0xFBFE, 0xFEF4: 0xFBFF,
    0x0643: 0x06A9,  # kaf -> keheh
    0xFED9: 0xFB8E, 0xFEDA: 0xFB8F, 0xFEDB: 0xFB90, 0xFEDC: 0xFB91,
}

NOTE = ("Modified for Pallora: U+064A and U+0643 are drawn with the Persian forms "
        "of U+06CC and U+06A9. Licensed under the GNU General Public License, version 2 or later.")


def make(src, family, style, out):
    font = TTFont(os.path.join(SOURCE, src))
    for table in font["cmap"].tables:
        if not table.isUnicode():
            continue
        for cp, target in PERSIAN_FORMS.items():
            if target in table.cmap:
                table.cmap[cp] = table.cmap[target]
    full = family if style == "Regular" else f"{family} {style}"
    postscript = family.replace(" ", "") + "-" + style
    names = font["name"]
    for rec in list(names.names):
        if rec.nameID in (16, 17, 18, 21, 22):
            names.removeNames(nameID=rec.nameID)
    for nameID, text in ((1, family), (2, style), (3, f"Pallora: {full}"), (4, full), (6, postscript)):
        names.setName(text, nameID, 3, 1, 0x409)
        names.setName(text, nameID, 1, 0, 0)
    for platform, enc, lang in ((3, 1, 0x409), (1, 0, 0)):
        old = names.getName(0, platform, enc, lang)
        names.setName((old.toUnicode() if old else "") + "\n" + NOTE, 0, platform, enc, lang)
    font.save(os.path.join(HERE, out))


if __name__ == "__main__":
    for face in FACES:
        make(*face)
        print("wrote", face[3])
