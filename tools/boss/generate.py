#!/usr/bin/env python3
"""Designs the boss boards and writes the boss table Resources/boss.csv.

    tools/boss/generate.py            # write Resources/boss.csv and print the board summary
    tools/boss/generate.py --show     # also draw every board as text
    tools/boss/generate.py --out F    # write somewhere else

One line per boss board; line N is used on level 5 x N. A line holds the cells of the board's
lowest rows, left to right and top to bottom, 12 to a board row, separated by semicolons. A cell
is a colour value 1 to 5: values 1 to 4 are the four ordinary colours, 5 is the fifth colour that
only boss boards have (the rising rows never bring it, and the laser never hits it, so it must be
cleared in groups of its own).

Every board is drawn from a pattern and mirrored about the centre, so it is left-right symmetric.
The boards get harder line by line: more rows (less room before the stack reaches the top), more
fifth-colour stars, and fewer stars that can be cleared at once. The program measures each board
and refuses to write a table that breaks these rules or the table's format (see `check`).
"""

import argparse
import math
import os
import random
import sys

COLS = 12
MAX_ROWS = 13
FIFTH = 5


def mirrored(rows, cell):
    """A board of `rows` rows whose left half is cell(row, col) for col 0..5, mirrored."""
    board = []
    for r in range(rows):
        left = [cell(r, c) for c in range(COLS // 2)]
        board.append(left + left[::-1])
    return board


def centre_distance(c):
    """0 for the two middle columns, 5 for the edge columns."""
    return abs(2 * c - (COLS - 1)) // 2


# ---------------------------------------------------------------------------------------------
# The boards, easiest first. Each returns a list of rows (top first) of 12 values.

def bands():
    """Three horizontal bands with a block of the fourth colour in the middle: big easy groups."""
    colours = [1, 2, 3]
    return mirrored(3, lambda r, c: 4 if c >= 4 and r == 1 else colours[r])


def pillars():
    """Vertical pillars two columns wide (the middle one four wide), feet of the fourth colour."""
    def cell(r, c):
        if r == 3 and c // 2 == 1:
            return 4
        return [1, 2, 3][c // 2]
    return mirrored(4, cell)


def chevrons():
    """Nested chevrons pointing down, two cells thick, with the fourth colour at the tip."""
    def cell(r, c):
        band = (centre_distance(c) + (3 - r)) // 2
        return [4, 1, 2, 3][band % 4]
    return mirrored(4, cell)


def diamond():
    """A diamond of rings round a fifth-colour core at the bottom centre."""
    def cell(r, c):
        d = centre_distance(c) + (4 - r)
        if d <= 1:
            return FIFTH
        return [1, 2, 3, 4][(d - 2) // 2 % 4]
    return mirrored(5, cell)


def blocks():
    """A checkerboard of 2 x 2 blocks in four colours with a fifth-colour base in the middle."""
    def cell(r, c):
        if r == 4 and c >= 4:
            return FIFTH
        return [1, 2, 3, 4][((r // 2) + (c // 2)) % 4]
    return mirrored(5, cell)


def frames():
    """Concentric frames one cell wide; fifth-colour corners."""
    rows = 6
    def cell(r, c):
        ring = min(r, rows - 1 - r, c)
        if ring == 0 and (r in (0, rows - 1)) and c == 0:
            return FIFTH
        if r == rows - 1 and c == 1:
            return FIFTH
        return [2, 3, 1][ring % 3]
    return mirrored(rows, cell)


def cross():
    """A fifth-colour X two cells thick over short alternating bars."""
    rows = 7
    def cell(r, c):
        d = centre_distance(c)
        if d in (r - 1, r):
            return FIFTH if 1 <= r <= 5 else [1, 2][r % 2]
        return [1, 2, 3, 4][(r + c // 3) % 4]
    return mirrored(rows, cell)


def waves():
    """Rolling waves: colour bands that rise and fall across the board."""
    rows = 7
    def cell(r, c):
        h = r + 1.6 * math.sin((c + 0.5) * math.pi / 3.0)
        band = int(math.floor(h / 2.0))
        if r == rows - 1 and c % 3 == 2:
            return FIFTH
        return [3, 1, 4, 2][band % 4]
    return mirrored(rows, cell)


def dominoes():
    """Dominoes in a brick bond: mostly pairs that need a neighbour cleared first; fifth-colour
    posts on the edges and in the middle."""
    rows = 7
    def cell(r, c):
        if c == 0 and r >= 2:
            return FIFTH
        if c == 5 and r >= 5:
            return FIFTH
        brick = (c + (r % 2)) // 2
        return [1, 2, 3, 4][(brick + 2 * r) % 4]
    return mirrored(rows, cell)


def twin_rings():
    """Two rings of the fifth colour side by side over a 2 x 2 checker of three colours."""
    rows = 8
    def cell(r, c):
        dist = math.hypot(c - 2.5, (r - 3.5) * 0.9)
        if 1.8 <= dist <= 2.6:
            return FIFTH
        return [1, 2, 3][((r // 2) + (c // 2)) % 3]
    return mirrored(rows, cell)


def zigzag():
    """Two crossing fifth-colour zigzags that touch only at their corners (so they cannot be
    cleared as they stand) running through short bricks of the four colours."""
    rows = 8
    path = [0, 1, 2, 3, 4, 5, 4, 3]
    def cell(r, c):
        if c == path[r] or c == path[(r + 4) % 8]:
            return FIFTH
        brick = (c + (r % 2)) // 2
        return [1, 2, 3, 4][(brick + 3 * r) % 4]
    return mirrored(rows, cell)


STAR_SHAPE = [
    "#.....",
    ".....#",
    "....##",
    "..####",
    "#..###",
    "....##",
    "...#.#",
    "..#...",
    "#.....",
]


def star():
    """A big fifth-colour star in the middle, with twinkles on the edges, on a brick bond of
    pairs."""
    rows = len(STAR_SHAPE)
    def cell(r, c):
        if STAR_SHAPE[r][c] == '#':
            return FIFTH
        brick = (c + (r % 2)) // 2
        return [2, 4, 1, 3][(brick + 3 * r) % 4]
    return mirrored(rows, cell)


def fortress():
    """Battlements of the fifth colour round a keep of alternating pairs."""
    rows = 9
    def cell(r, c):
        if c == 0 and r >= 1:
            return FIFTH
        if r == 0 and c % 2 == 0:
            return FIFTH
        if r == rows - 1 and c >= 3:
            return FIFTH
        if c == 3 and 3 <= r <= 5:
            return FIFTH
        return [1, 3, 2, 4][((c + 1) // 2 + r) % 4]
    return mirrored(rows, cell)


def lattice():
    """A lattice of fifth-colour bars every third row and column around pairs."""
    rows = 10
    def cell(r, c):
        if r % 3 == 2 and c % 3 != 1:
            return FIFTH
        if c % 3 == 0 and r % 3 == 0:
            return FIFTH
        return [1, 2, 3, 4][(r + c) % 4] if c % 3 != 1 else [3, 4, 1, 2][(r // 3 + r) % 4]
    return mirrored(rows, cell)


def storm():
    """A seeded storm: scattered colours with no group larger than the game's minimum of three,
    a fifth of the board in the fifth colour. Drawn cell by cell, refusing any colour that would
    join four or more stars."""
    rows = 10
    rng = random.Random(7577)
    for _attempt in range(1000):
        left = [[0] * (COLS // 2) for _ in range(rows)]
        ok = True
        for r in range(rows):
            for c in range(COLS // 2):
                choices = [FIFTH] * 2 + [1, 2, 3, 4] * 2
                rng.shuffle(choices)
                for v in choices:
                    left[r][c] = v
                    board = [row + row[::-1] for row in left]
                    if largest_group_at(board, r, c, r + 1) <= 3:
                        break
                else:
                    ok = False
                    break
            if not ok:
                break
        if ok:
            return [row + row[::-1] for row in left]
    raise RuntimeError('storm: no board found')


BOARDS = [bands, chevrons, pillars, diamond, blocks, frames, waves, cross, dominoes, twin_rings,
          zigzag, star, fortress, storm, lattice]


# ---------------------------------------------------------------------------------------------
# Measuring.

def groups(board):
    """The edge-connected groups of equal values, as lists of (row, col); zeros are empty."""
    rows = len(board)
    seen = set()
    found = []
    for r in range(rows):
        for c in range(COLS):
            if (r, c) in seen or not board[r][c]:
                continue
            value = board[r][c]
            stack = [(r, c)]
            seen.add((r, c))
            group = []
            while stack:
                y, x = stack.pop()
                group.append((y, x))
                for ny, nx in ((y - 1, x), (y + 1, x), (y, x - 1), (y, x + 1)):
                    if 0 <= ny < rows and 0 <= nx < COLS and (ny, nx) not in seen and board[ny][nx] == value:
                        seen.add((ny, nx))
                        stack.append((ny, nx))
            found.append(group)
    return found


def largest_group_at(board, r, c, filled_rows):
    """Size of the group holding (r, c), looking only at the first `filled_rows` rows and at
    cells already drawn (non-zero)."""
    part = [row[:] for row in board[:filled_rows]]
    for g in groups(part):
        if (r, c) in g:
            return len(g)
    return 0


def measure(board):
    all_groups = groups(board)
    stars = len(board) * COLS
    clearable = sum(len(g) for g in all_groups if len(g) >= 3)
    fifth = sum(row.count(FIFTH) for row in board)
    moves = sum(1 for g in all_groups if len(g) >= 3)
    # Stars that cannot go at once, fifth-colour stars (which only their own groups clear) and
    # the rows the board takes away from the stack's headroom all make a board harder.
    difficulty = (stars - clearable) + 2 * fifth + 6 * len(board)
    return {'rows': len(board), 'stars': stars, 'fifth': fifth, 'moves': moves,
            'clearable': clearable, 'largest': max(len(g) for g in all_groups),
            'difficulty': difficulty}


def check(boards):
    """The rules the table must keep; returns a list of problems (empty when all hold)."""
    problems = []
    previous = None
    for n, board in enumerate(boards, 1):
        fields = len(board) * COLS
        if any(len(row) != COLS for row in board):
            problems.append('board %d: a row is not %d cells wide' % (n, COLS))
        if fields % COLS or not 0 < fields <= COLS * MAX_ROWS:
            problems.append('board %d: %d fields' % (n, fields))
        if any(v not in (1, 2, 3, 4, 5) for row in board for v in row):
            problems.append('board %d: a value outside 1 to 5' % n)
        if any(row != row[::-1] for row in board):
            problems.append('board %d: not symmetric' % n)
        m = measure(board)
        if m['moves'] < 3:
            problems.append('board %d: only %d groups ready to clear' % (n, m['moves']))
        if m['rows'] > MAX_ROWS - 3:
            problems.append('board %d: %d rows leave too little room' % (n, m['rows']))
        if previous is not None:
            if m['rows'] < previous['rows']:
                problems.append('board %d: fewer rows than board %d' % (n, n - 1))
            if m['difficulty'] <= previous['difficulty']:
                problems.append('board %d: not harder than board %d (%d <= %d)'
                                % (n, n - 1, m['difficulty'], previous['difficulty']))
        previous = m
    if len(boards) < 12:
        problems.append('only %d boards' % len(boards))
    return problems


def to_csv(boards):
    return ''.join(';'.join(str(v) for row in board for v in row) + '\n' for board in boards)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--out', default=os.path.join(here, '..', '..', 'Resources', 'boss.csv'))
    parser.add_argument('--show', action='store_true', help='draw every board')
    args = parser.parse_args()

    boards = [make() for make in BOARDS]
    print('%-4s %-5s %-11s %4s %5s %5s %9s %7s %10s' % ('row', 'level', 'board', 'rows', 'stars', 'fifth',
                                                      'groups>=3', 'largest', 'difficulty'))
    for n, (make, board) in enumerate(zip(BOARDS, boards), 1):
        m = measure(board)
        print('%-4d %-5d %-11s %4d %5d %5d %4d (%2d%%) %7d %10d' % (
            n, 5 * n, make.__name__, m['rows'], m['stars'], m['fifth'], m['moves'],
            100 * m['clearable'] // m['stars'], m['largest'], m['difficulty']))
        if args.show:
            for row in board:
                print('      ' + ' '.join('#' if v == FIFTH else str(v) for v in row))
            print()
    problems = check(boards)
    if problems:
        for p in problems:
            print('error: ' + p, file=sys.stderr)
        sys.exit(1)
    with open(args.out, 'w', newline='\n') as f:
        f.write(to_csv(boards))
    print('wrote %d boards to %s' % (len(boards), os.path.relpath(args.out)))


if __name__ == '__main__':
    main()
