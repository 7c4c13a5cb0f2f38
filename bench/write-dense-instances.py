#!/usr/bin/env python3
"""Writes KiCad designs whose instance data dwarfs everything else, for measuring the memory the
KiCad 6+ reader needs for it (the files run to hundreds of MB at a million uses: never commit them).

  write-dense-instances.py kicad8 FOLDER USES [SYMBOLS]
      a sub-sheet of SYMBOLS symbols (2 unless given) used USES times: the root holds USES/1000
      blocks of a middle sheet, which holds 1000 blocks of the leaf, so each of the leaf's symbols
      carries USES instance paths and each of the middle sheet's blocks USES/1000, as KiCad 8
      writes them. Above 100,000 uses the run stops at the program's limit of sheet instances,
      after reading the files.
  write-dense-instances.py kicad6 FOLDER ENTRIES
      a KiCad 6 root whose symbol_instances table has ENTRIES entries: sqrt(ENTRIES) blocks of one
      sub-sheet of sqrt(ENTRIES) symbols

Each prints the root file's path; run korvinta-cli on it (with /usr/bin/time -v for the peak).
"""

import math
import os
import sys

PROJECT = "dense"


def uuid(kind, serial):
    return "%08x-0000-4000-8000-%012x" % (kind, serial)


def property8(out, name, value, indent="\t\t"):
    out.write('%s(property "%s" "%s"\n%s\t(at 0 0 0)\n%s\t(effects\n%s\t\t(font\n'
              '%s\t\t\t(size 1.27 1.27)\n%s\t\t)\n%s\t)\n%s)\n'
              % (indent, name, value, indent, indent, indent, indent, indent, indent, indent))


def header8(out, own):
    out.write('(kicad_sch\n\t(version 20231120)\n\t(generator "eeschema")\n'
              '\t(generator_version "8.0")\n\t(uuid "%s")\n\t(paper "A4")\n'
              '\t(lib_symbols)\n' % own)


def sheet_block8(out, block_uuid, serial, file, paths):
    out.write('\t(sheet\n\t\t(at 10 10)\n\t\t(size 20 20)\n\t\t(uuid "%s")\n' % block_uuid)
    property8(out, "Sheetname", "S%d" % serial)
    property8(out, "Sheetfile", file)
    out.write('\t\t(instances\n\t\t\t(project "%s"\n' % PROJECT)
    for n, path in enumerate(paths):
        out.write('\t\t\t\t(path "%s"\n\t\t\t\t\t(page "%d")\n\t\t\t\t)\n' % (path, n + 2))
    out.write('\t\t\t)\n\t\t)\n\t)\n')


def kicad8(folder, uses, symbols):
    root_uuid = uuid(0x10000000, 1)
    mid_blocks = [uuid(0x5d000000, i) for i in range(max(1, uses // 1000))]
    leaf_blocks = [uuid(0x5e000000, i) for i in range(min(uses, 1000))]
    with open(os.path.join(folder, "dense.kicad_sch"), "w", encoding="utf-8") as out:
        header8(out, root_uuid)
        for i, block in enumerate(mid_blocks):
            sheet_block8(out, block, i, "middle.kicad_sch", ["/" + root_uuid])
        out.write(")\n")
    mid_paths = ["/%s/%s" % (root_uuid, block) for block in mid_blocks]
    with open(os.path.join(folder, "middle.kicad_sch"), "w", encoding="utf-8") as out:
        header8(out, uuid(0x20000000, 0))
        for i, block in enumerate(leaf_blocks):
            sheet_block8(out, block, i, "leaf.kicad_sch", mid_paths)
        out.write(")\n")
    with open(os.path.join(folder, "leaf.kicad_sch"), "w", encoding="utf-8") as out:
        header8(out, uuid(0x30000000, 0))
        for s in range(symbols):
            letter, value = ("R", "%dk" % (s + 1)) if s % 2 == 0 else ("C", "%dn" % (s + 1))
            out.write('\t(symbol\n\t\t(lib_id "Device:%s")\n\t\t(at 10 10 0)\n\t\t(unit 1)\n'
                      '\t\t(in_bom yes)\n\t\t(on_board yes)\n\t\t(dnp no)\n\t\t(uuid "%s")\n'
                      % (letter, uuid(0x5c000000, s)))
            property8(out, "Reference", letter + "?")
            property8(out, "Value", value)
            property8(out, "Footprint", "Resistor_SMD:R_0603_1608Metric")
            out.write('\t\t(instances\n\t\t\t(project "%s"\n' % PROJECT)
            n = 0
            for mid in mid_paths:
                for leaf in leaf_blocks:
                    n += 1
                    out.write('\t\t\t\t(path "%s/%s"\n\t\t\t\t\t(reference "%s%d")\n'
                              '\t\t\t\t\t(unit 1)\n\t\t\t\t)\n'
                              % (mid, leaf, letter, s * len(mid_paths) * len(leaf_blocks) + n))
            out.write('\t\t\t)\n\t\t)\n\t)\n')
        out.write(")\n")
    return os.path.join(folder, "dense.kicad_sch")


def kicad6(folder, entries):
    side = max(1, math.isqrt(entries))
    blocks = [uuid(0x5d000000, i) for i in range(side)]
    symbols = [uuid(0x5c000000, i) for i in range(side)]
    with open(os.path.join(folder, "sub.kicad_sch"), "w", encoding="utf-8") as out:
        out.write('(kicad_sch (version 20211123) (generator eeschema)\n\n'
                  '  (uuid %s)\n\n  (paper "A4")\n\n  (lib_symbols)\n\n' % uuid(0x20000000, 0))
        for s, symbol in enumerate(symbols):
            out.write('  (symbol (lib_id "Device:R") (at 10 10 0) (unit 1)\n'
                      '    (in_bom yes) (on_board yes)\n    (uuid %s)\n'
                      '    (property "Reference" "R%d" (id 0) (at 0 0 0)\n'
                      '      (effects (font (size 1.27 1.27)))\n    )\n'
                      '    (property "Value" "%dk" (id 1) (at 0 0 0)\n'
                      '      (effects (font (size 1.27 1.27)))\n    )\n'
                      '    (pin "1" (uuid %s))\n  )\n\n'
                      % (symbol, s, s % 100, uuid(0x6d000000, s)))
        out.write(')\n')
    with open(os.path.join(folder, "dense.kicad_sch"), "w", encoding="utf-8") as out:
        out.write('(kicad_sch (version 20211123) (generator eeschema)\n\n'
                  '  (uuid %s)\n\n  (paper "A4")\n\n  (lib_symbols)\n\n' % uuid(0x10000000, 1))
        for i, block in enumerate(blocks):
            out.write('  (sheet (at 10 10) (size 20 20)\n    (uuid %s)\n'
                      '    (property "Sheet name" "S%d" (id 0) (at 0 0 0)\n'
                      '      (effects (font (size 1.27 1.27)))\n    )\n'
                      '    (property "Sheet file" "sub.kicad_sch" (id 1) (at 0 0 0)\n'
                      '      (effects (font (size 1.27 1.27)))\n    )\n  )\n\n' % (block, i))
        out.write('  (sheet_instances\n    (path "/" (page "1"))\n')
        for i, block in enumerate(blocks):
            out.write('    (path "/%s" (page "%d"))\n' % (block, i + 2))
        out.write('  )\n\n  (symbol_instances\n')
        n = 0
        for block in blocks:
            for s, symbol in enumerate(symbols):
                n += 1
                out.write('    (path "/%s/%s"\n      (reference "R%d") (unit 1) (value "%dk") '
                          '(footprint "Resistor_SMD:R_0603_1608Metric")\n    )\n'
                          % (block, symbol, n, s % 100))
        out.write('  )\n)\n')
    return os.path.join(folder, "dense.kicad_sch")


def main():
    kind = sys.argv[1] if len(sys.argv) > 1 else ""
    if not (kind == "kicad8" and len(sys.argv) in (4, 5) or kind == "kicad6" and len(sys.argv) == 4):
        sys.exit(__doc__)
    folder, count = sys.argv[2], int(sys.argv[3])
    os.makedirs(folder, exist_ok=True)
    if kind == "kicad8":
        print(kicad8(folder, count, int(sys.argv[4]) if len(sys.argv) == 5 else 2))
    else:
        print(kicad6(folder, count))


if __name__ == "__main__":
    main()
