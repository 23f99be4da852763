#!/usr/bin/env python3
"""Writes Marvelo's icon: a bingo card whose cells hold little pictures, some of them called.

Usage: tools/icon/make_icon.py resources/icons
Writes marvelo.svg and, with rsvg-convert (Debian's librsvg2-bin), PNGs at the hicolor sizes.
"""
import math
import subprocess
import sys
from pathlib import Path

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
X0, Y0, CELL, GAP = 42.5, 64, 31, 4


def cell(c, r):
    return X0 + c * (CELL + GAP), Y0 + r * (CELL + GAP)


def centre(c, r):
    x, y = cell(c, r)
    return x + CELL / 2, y + CELL / 2


def star(cx, cy, outer, inner):
    points = []
    for k in range(10):
        radius = outer if k % 2 == 0 else inner
        angle = -math.pi / 2 + k * math.pi / 5
        points.append(f'{cx + radius * math.cos(angle):.1f},{cy + radius * math.sin(angle):.1f}')
    return f'<polygon points="{" ".join(points)}" fill="#ffb000"/>'


def pictures():
    shapes = []
    cx, cy = centre(0, 0)   # sun
    shapes.append(f'<circle cx="{cx}" cy="{cy}" r="9.5" fill="#ffc233"/>')
    cx, cy = centre(3, 0)   # heart
    shapes.append(f'<path d="M{cx},{cy + 9} C{cx - 15},{cy - 1} {cx - 8},{cy - 13} {cx},{cy - 4.5} '
                  f'C{cx + 8},{cy - 13} {cx + 15},{cy - 1} {cx},{cy + 9} Z" fill="#e8414f"/>')
    cx, cy = centre(1, 1)   # tree
    shapes.append(f'<path d="M{cx},{cy - 11} L{cx + 10},{cy + 6} L{cx - 10},{cy + 6} Z" fill="#3aa655"/>'
                  f'<rect x="{cx - 2.5}" y="{cy + 6}" width="5" height="5" fill="#8a5a2b"/>')
    cx, cy = centre(4, 1)   # fish
    shapes.append(f'<ellipse cx="{cx - 2}" cy="{cy}" rx="9" ry="6" fill="#2f8fd8"/>'
                  f'<path d="M{cx + 5},{cy} L{cx + 12},{cy - 6} L{cx + 12},{cy + 6} Z" fill="#2f8fd8"/>'
                  f'<circle cx="{cx - 6}" cy="{cy - 1.5}" r="1.5" fill="#ffffff"/>')
    shapes.append(star(*centre(2, 2), 11.5, 5))   # the free centre
    cx, cy = centre(0, 3)   # flower
    for k in range(5):
        angle = k * 2 * math.pi / 5
        shapes.append(f'<circle cx="{cx + 5.5 * math.cos(angle):.1f}" cy="{cy + 5.5 * math.sin(angle):.1f}" '
                      f'r="4.5" fill="#c466d6"/>')
    shapes.append(f'<circle cx="{cx}" cy="{cy}" r="3.5" fill="#ffd84d"/>')
    cx, cy = centre(3, 3)   # apple
    shapes.append(f'<circle cx="{cx}" cy="{cy + 2}" r="9" fill="#e8414f"/>'
                  f'<rect x="{cx - 1}" y="{cy - 11}" width="2.5" height="6" fill="#6b4226"/>'
                  f'<ellipse cx="{cx + 4.5}" cy="{cy - 8.5}" rx="4" ry="2.2" fill="#3aa655"/>')
    cx, cy = centre(2, 4)   # house
    shapes.append(f'<path d="M{cx - 10},{cy} L{cx},{cy - 10} L{cx + 10},{cy} Z" fill="#e87a2f"/>'
                  f'<rect x="{cx - 7}" y="{cy}" width="14" height="10" fill="#f3d9a4"/>'
                  f'<rect x="{cx - 2}" y="{cy + 4}" width="4" height="6" fill="#8a5a2b"/>')
    return shapes


def chips():
    marks = []
    for c, r in [(1, 1), (3, 3), (4, 4), (4, 0)]:
        cx, cy = centre(c, r)
        marks.append(f'<circle cx="{cx}" cy="{cy}" r="13.5" fill="#e8414f" fill-opacity="0.3" '
                     f'stroke="#e8414f" stroke-width="2.5"/>')
    return marks


def svg():
    cells = []
    for r in range(5):
        for c in range(5):
            x, y = cell(c, r)
            cells.append(f'<rect x="{x}" y="{y}" width="{CELL}" height="{CELL}" rx="4" '
                         f'fill="#f1f5f9" stroke="#9fb0c2" stroke-width="2"/>')
    balls = ''.join(f'<circle cx="{x}" cy="33" r="11" fill="{colour}"/>'
                    for x, colour in [(72, '#ffc233'), (104, '#e8414f'), (136, '#3aa655'), (168, '#2f8fd8')])
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            '  <rect x="22" y="8" width="212" height="240" rx="24" fill="#ffffff" stroke="#1f4e79" stroke-width="6"/>\n'
            '  <path d="M25,32 a21,21 0 0 1 21,-21 h164 a21,21 0 0 1 21,21 v22 h-206 Z" fill="#1f4e79"/>\n'
            f'  {balls}\n  {"".join(cells)}\n  {"".join(pictures())}\n  {"".join(chips())}\n</svg>\n')


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else 'resources/icons')
    out.mkdir(parents=True, exist_ok=True)
    (out / 'marvelo.svg').write_text(svg())
    for size in SIZES:
        subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), str(out / 'marvelo.svg'),
                        '-o', str(out / f'marvelo-{size}.png')], check=True)


if __name__ == '__main__':
    main()
