#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Merge the per-script subsets of Anton (fontsource ships latin, latin-ext and
vietnamese as separate WOFF2 files) back into one TrueType font.

All subsets come from the same Anton build: their hinting programs (fpgm, prep,
cvt) and every glyph they share are identical, so the merge takes the latin file
as the base and adds the glyphs, advance widths and character mappings that only
the other subsets carry. Kerning and substitutions stay those of the latin base.

Usage: merge_anton.py OUT.ttf BASE.woff2 [MORE.woff2 ...]
"""
import sys
from fontTools.ttLib import TTFont


def load(path):
    # recalcTimestamp=False keeps head.modified as shipped, so the output is
    # byte-identical from run to run.
    return TTFont(path, recalcTimestamp=False)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    out_path, base_path, extra_paths = argv[1], argv[2], argv[3:]
    base = load(base_path)
    base.flavor = None
    order = list(base.getGlyphOrder())
    have = set(order)
    glyf, hmtx = base['glyf'], base['hmtx']
    mapping = dict(base.getBestCmap())

    for path in extra_paths:
        extra = load(path)
        for tag in ('fpgm', 'prep', 'cvt '):
            if (tag in extra) != (tag in base) or (
                    tag in base and extra[tag].compile(extra) != base[tag].compile(base)):
                print(f'{path}: {tag} differs from the base; cannot merge hinted glyphs', file=sys.stderr)
                return 1
        eglyf = extra['glyf']
        for name in extra.getGlyphOrder():
            if name in have:
                continue
            glyph = eglyf[name]
            glyph.expand(eglyf)
            glyf.glyphs[name] = glyph
            hmtx.metrics[name] = extra['hmtx'][name]
            order.append(name)
            have.add(name)
        for code, name in sorted(extra.getBestCmap().items()):
            mapping.setdefault(code, name)

    base.setGlyphOrder(order)
    glyf.glyphOrder = order
    for table in base['cmap'].tables:
        if table.isUnicode():
            table.cmap = {c: n for c, n in mapping.items() if table.format != 4 or c <= 0xFFFF}
    os2 = base['OS/2']
    os2.recalcUnicodeRanges(base)
    bmp = [c for c in mapping if c <= 0xFFFF]
    os2.usFirstCharIndex = min(bmp)
    os2.usLastCharIndex = max(bmp)
    base.save(out_path, reorderTables=True)
    print(f'{out_path}: {len(order)} glyphs, {len(mapping)} characters')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
