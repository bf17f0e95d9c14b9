#!/usr/bin/env python3
"""Generates the game's built-in pictures as C++ data: the six 24 x 24 action icons of the key
configuration window (app/Icons.cpp) and the 400 x 200 run-length coded splash picture of the about
box (app/Splash.cpp). Pixels are indexes into the 8-bit system colour map.

    tools/make_pictures.py [--palette PATH] [--preview DIR]

--palette names the colour map table ("index red green blue alpha" per line); it defaults to the
shared one beside the repository. --preview writes PPM pictures of the results for looking at.
The output is committed; run this again only to change the pictures.
"""

import argparse
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

ICON_SIZE = 24
ICON_BACKGROUND = 27		# (216, 216, 216), the windows' grey
SPLASH_WIDTH = 400
SPLASH_HEIGHT = 200

# The seven piece colours, in piece id order.
PIECE_COLORS = [
	(139, 43, 109), (179, 91, 204), (57, 133, 107), (192, 93, 70),
	(166, 192, 72), (151, 62, 162), (61, 89, 133),
]


def load_palette(path):
	palette = {}
	with open(path) as table:
		for line in table:
			line = line.strip()
			if not line or line.startswith('#'):
				continue
			index, red, green, blue, _alpha = (int(v) for v in line.split())
			palette[index] = (red, green, blue)
	if sorted(palette) != list(range(256)):
		sys.exit('%s: expected 256 colour map entries' % path)
	return [palette[i] for i in range(256)]


class Nearest:
	"""Nearest colour map entry; 255 is the transparent entry and never chosen."""

	def __init__(self, palette):
		self.palette = palette
		self.cache = {}

	def __call__(self, rgb):
		rgb = tuple(max(0, min(255, int(round(c)))) for c in rgb)
		if rgb not in self.cache:
			best = min(range(255), key=lambda i: sum((a - b) ** 2
				for a, b in zip(self.palette[i], rgb)))
			self.cache[rgb] = best
		return self.cache[rgb]


# --- Icons: shapes as point tests, anti-aliased by supersampling ---------------------------------

def polygon(points):
	def inside(x, y):
		hit = False
		j = len(points) - 1
		for i in range(len(points)):
			xi, yi = points[i]
			xj, yj = points[j]
			if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
				hit = not hit
			j = i
		return hit
	return inside


def rect(left, top, right, bottom):
	return lambda x, y: left <= x <= right and top <= y <= bottom


def arc(cx, cy, inner, outer, start, end):
	"""A ring segment from angle `start` to `end` (degrees, growing clockwise on screen)."""
	def inside(x, y):
		r = math.hypot(x - cx, y - cy)
		if not inner <= r <= outer:
			return False
		a = math.degrees(math.atan2(y - cy, x - cx))
		while a < start:
			a += 360
		return a <= end
	return inside


def union(*shapes):
	return lambda x, y: any(s(x, y) for s in shapes)


def mirrored(shape):
	return lambda x, y: shape(ICON_SIZE - x, y)


def arrow_left():
	head = polygon([(2.5, 12), (11.5, 3.5), (11.5, 20.5)])
	shaft = rect(10, 9.5, 21.5, 14.5)
	return union(head, shaft)


def turn_clockwise():
	cx, cy, inner, outer = 12, 12.5, 5, 8.5
	start, end = -60, 215		# a gap at the top, the head at the upper left
	ring = arc(cx, cy, inner, outer, start, end)
	a = math.radians(end)
	mid = (inner + outer) / 2
	tangent = (-math.sin(a), math.cos(a))
	radial = (math.cos(a), math.sin(a))
	base = (cx + mid * radial[0], cy + mid * radial[1])
	half = 5.0
	tip = (base[0] + tangent[0] * 6.5, base[1] + tangent[1] * 6.5)
	head = polygon([
		(base[0] + radial[0] * half, base[1] + radial[1] * half), tip,
		(base[0] - radial[0] * half, base[1] - radial[1] * half)])
	return union(ring, head)


def arrow_down(shaft_top, tip):
	head_top = tip - 8.5
	head = polygon([(12, tip), (3.5, head_top), (20.5, head_top)])
	shaft = rect(9.5, shaft_top, 14.5, head_top + 0.5)
	return union(head, shaft)


def drop_onto_bar():
	return union(arrow_down(1.5, 15.5), rect(3, 18.5, 21, 21.5))


def render_icon(shape, samples=8):
	pixels = []
	for y in range(ICON_SIZE):
		for x in range(ICON_SIZE):
			covered = 0
			for sy in range(samples):
				for sx in range(samples):
					if shape(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
						covered += 1
			coverage = covered / (samples * samples)
			# The grey ramp of the colour map: index i is (8i, 8i, 8i); 27 is the background.
			pixels.append(int(round(ICON_BACKGROUND * (1 - coverage))))
	return pixels


def icons():
	left = arrow_left()
	cw = turn_clockwise()
	return [
		('left_raw', 'an arrow pointing left', render_icon(left)),
		('right_raw', 'an arrow pointing right', render_icon(mirrored(left))),
		('cw_raw', 'a circular arrow turning clockwise', render_icon(cw)),
		('ccw_raw', 'a circular arrow turning counter-clockwise', render_icon(mirrored(cw))),
		('fast_raw', 'a long arrow pointing down', render_icon(arrow_down(1.5, 22.5))),
		('drop_raw', 'a shorter arrow pointing down onto a bar', render_icon(drop_onto_bar())),
	]


# --- Splash: bevelled blocks --------------------------------------------------------------------

LETTERS = {
	'P': ['####.', '#...#', '#...#', '####.', '#....', '#....', '#....'],
	'E': ['#####', '#....', '#....', '####.', '#....', '#....', '#####'],
	'L': ['#....', '#....', '#....', '#....', '#....', '#....', '#####'],
	'M': ['#...#', '##.##', '#.#.#', '#.#.#', '#...#', '#...#', '#...#'],
	'O': ['.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
	'R': ['####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'],
	'A': ['.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
}

SMALL = {
	'2': ['###', '..#', '###', '#..', '###'],
	'0': ['###', '#.#', '#.#', '#.#', '###'],
	'.': ['.', '.', '.', '.', '#'],
}


class Canvas:
	def __init__(self, width, height, nearest):
		self.width = width
		self.height = height
		self.nearest = nearest
		self.pixels = [0] * (width * height)

	def fill(self, left, top, right, bottom, rgb):
		index = self.nearest(rgb)
		for y in range(max(0, top), min(self.height, bottom + 1)):
			row = y * self.width
			for x in range(max(0, left), min(self.width, right + 1)):
				self.pixels[row + x] = index

	def block(self, left, top, size, rgb):
		"""A cell as the well draws it: lighter top and left edges, darker bottom and right."""
		right, bottom = left + size - 1, top + size - 1
		light = tuple(c + 32 for c in rgb)
		dark = tuple(c - 32 for c in rgb)
		self.fill(left, top, right, bottom, rgb)
		self.fill(left, bottom, right, bottom, dark)
		self.fill(right, top, right, bottom, dark)
		self.fill(left, top, left, bottom, light)
		self.fill(left, top, right, top, light)

	def glyph(self, rows, left, top, size, rgb):
		for gy, line in enumerate(rows):
			for gx, cell in enumerate(line):
				if cell == '#':
					self.block(left + gx * size, top + gy * size, size, rgb)


def splash(nearest):
	canvas = Canvas(SPLASH_WIDTH, SPLASH_HEIGHT, nearest)

	# Dark grey fading to black towards the floor, in bands so the runs stay long.
	for y in range(SPLASH_HEIGHT):
		shade = max(0.0, 1.0 - y / 170.0)
		canvas.fill(0, y, SPLASH_WIDTH - 1, y, (52 * shade,) * 3)

	# The name, one piece colour per letter.
	size = 9
	name = 'PELMORA'
	width = len(name) * 5 * size + (len(name) - 1) * size
	left = (SPLASH_WIDTH - width) // 2
	for i, letter in enumerate(name):
		canvas.glyph(LETTERS[letter], left + i * 6 * size, 28, size, PIECE_COLORS[i])

	# The version below it in grey blocks.
	size = 7
	text = '2.0'
	widths = [len(SMALL[c][0]) for c in text]
	width = (sum(widths) + len(text) - 1) * size
	x = (SPLASH_WIDTH - width) // 2
	for c, w in zip(text, widths):
		canvas.glyph(SMALL[c], x, 108, size, (200, 200, 200))
		x += (w + 1) * size

	# A floor of settled debris with a few holes, and a piece on its way down.
	rng = random.Random(2)
	size = 9
	columns = SPLASH_WIDTH // size
	floor_left = (SPLASH_WIDTH - columns * size) // 2
	rows = 3
	floor_top = SPLASH_HEIGHT - rows * size
	hole = 35		# the T below fits into it
	for row in range(rows):
		for column in range(columns):
			if row == 0 and column == hole:
				continue
			if row == 0 and abs(column - hole) == 1:
				pass
			elif rng.random() < 0.22 - 0.06 * row:
				continue
			canvas.block(floor_left + column * size, floor_top + row * size, size,
				PIECE_COLORS[rng.randrange(7)])
	for dx, dy in ((-1, 0), (0, 0), (1, 0), (0, 1)):	# a T, stem down, above the hole
		canvas.block(floor_left + (hole + dx) * size, floor_top - 4 * size + dy * size, size,
			PIECE_COLORS[4])
	return canvas.pixels


def run_length(pixels):
	pairs = []
	i = 0
	while i < len(pixels):
		n = 1
		while i + n < len(pixels) and n < 256 and pixels[i + n] == pixels[i]:
			n += 1
		pairs += [n - 1, pixels[i]]
		i += n
	return pairs


def expand(pairs):
	out = []
	for n, c in zip(pairs[0::2], pairs[1::2]):
		out += [c] * (n + 1)
	return out


# --- Output -------------------------------------------------------------------------------------

HEADER = '// Generated by tools/make_pictures.py; edit the generator, not this file.\n'


def byte_rows(data, per_line=24):
	lines = []
	for i in range(0, len(data), per_line):
		lines.append('\t' + ', '.join('%d' % b for b in data[i:i + per_line]) + ',')
	return '\n'.join(lines)


def write_icons(path, items):
	with open(path, 'w') as out:
		out.write(HEADER)
		out.write('#include "Icons.h"\n')
		for name, what, pixels in items:
			out.write('\n// %s\n' % what.capitalize())
			out.write('const uchar %s[kIconBytes] = {\n%s\n};\n' % (name, byte_rows(pixels)))


def write_splash(path, pairs):
	with open(path, 'w') as out:
		out.write(HEADER)
		out.write('#include "Splash.h"\n\n')
		out.write('// (run length - 1, colour index) pairs, row after row from the top.\n')
		out.write('const uchar splash_raw[] = {\n%s\n};\n\n' % byte_rows(pairs, 32))
		out.write('const size_t splash_raw_size = sizeof(splash_raw);\n')


def write_ppm(path, pixels, width, height, palette, scale=1):
	with open(path, 'wb') as out:
		out.write(b'P6 %d %d 255\n' % (width * scale, height * scale))
		for y in range(height):
			row = bytearray()
			for x in range(width):
				row += bytes(palette[pixels[y * width + x]]) * scale
			out.write(bytes(row) * scale)


def main():
	parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
	parser.add_argument('--palette', default=os.path.join(ROOT, '..', 'shared', 'system-palette.txt'))
	parser.add_argument('--preview', help='folder for PPM previews')
	args = parser.parse_args()

	palette = load_palette(args.palette)
	nearest = Nearest(palette)

	items = icons()
	picture = splash(nearest)
	pairs = run_length(picture)
	assert expand(pairs) == picture and len(picture) == SPLASH_WIDTH * SPLASH_HEIGHT

	write_icons(os.path.join(ROOT, 'app', 'Icons.cpp'), items)
	write_splash(os.path.join(ROOT, 'app', 'Splash.cpp'), pairs)
	print('icons: %d, splash: %d bytes for %d pixels' % (len(items), len(pairs), len(picture)))

	if args.preview:
		os.makedirs(args.preview, exist_ok=True)
		for name, _what, pixels in items:
			write_ppm(os.path.join(args.preview, name + '.ppm'), pixels, ICON_SIZE, ICON_SIZE,
				palette, 8)
		write_ppm(os.path.join(args.preview, 'splash.ppm'), picture, SPLASH_WIDTH, SPLASH_HEIGHT,
			palette, 2)


if __name__ == '__main__':
	main()
