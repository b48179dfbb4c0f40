#!/usr/bin/env python3
"""Writes the SVG sources of the level objects, the kit sprite sheets, the cats and the van into
assets/art/Sprites/. The SVGs are the committed sources; the build only renders them.
Run: python3 tools/artgen/gen_level_art.py
Files that exist without this generator's mark are left alone (the facade art shares names)."""
import sys
import svglib
import objects

def main():
    objects.all_objects()
    try:
        import sheets
        sheets.all_sheets()
    except ImportError:
        pass
    try:
        import van
        van.all_van()
    except ImportError:
        pass
    try:
        import cats
        cats.all_cats()
    except ImportError:
        pass
    print(f"wrote {len(svglib.written)} files")
    for s in svglib.skipped:
        print(f"left alone (not ours): {s}")

if __name__ == "__main__":
    main()
