#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Report which of the given characters each font maps to a glyph.

Usage: coverage.py CHARS.txt FONT.ttf [FONT.ttf ...]
CHARS.txt is UTF-8 text; every distinct character in it except line breaks is
checked. Prints JSON: {"fonts": {font path: {"missing": [code points], "glyphs": n,
"family": ..., "version": ..., "format": ...}}, "names": {code point: Unicode name}}.
"""
import json
import sys
import unicodedata
from fontTools.ttLib import TTFont


def main(argv):
    chars = sorted({ord(c) for c in open(argv[1], encoding='utf-8').read() if c not in '\r\n'})
    result = {}
    for path in argv[2:]:
        font = TTFont(path, lazy=True)
        cmap = font.getBestCmap()
        result[path] = {
            'missing': [c for c in chars if c not in cmap],
            'glyphs': len(font.getGlyphOrder()),
            'family': font['name'].getDebugName(1),
            'version': font['name'].getDebugName(5),
            'format': 'TrueType' if 'glyf' in font else 'OpenType (CFF)',
        }
    names = {c: unicodedata.name(chr(c), '') for c in chars}
    json.dump({'fonts': result, 'names': names}, sys.stdout)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
