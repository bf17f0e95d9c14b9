#!/usr/bin/env python3
"""Draws the desktop icons (16 to 256 pixels) from the game's own bevelled blocks.

Writes data/icons/pelmora-<size>.png. Run from anywhere; the output is committed.
"""
import os
import struct
import zlib

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# Piece colours of the game, and the cells of a 4 x 4 picture: a bent piece, a square and the bar.
COLORS = {
	"bent": (192, 93, 70),
	"square": (61, 89, 133),
	"bar": (179, 91, 204),
}
CELLS = {
	(0, 1): "bent", (0, 2): "bent", (0, 3): "bent", (1, 1): "bent",
	(1, 2): "square", (2, 2): "square", (1, 3): "square", (2, 3): "square",
	(3, 0): "bar", (3, 1): "bar", (3, 2): "bar", (3, 3): "bar",
}
BEVEL = 32


def clamp(v):
	return max(0, min(255, v))


def render(size):
	"""RGBA rows of one icon: each cell a square of its colour, lit from the top left."""
	pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
	cell = size / 4.0
	edge = max(1, round(size / 32))
	for (cx, cy), name in CELLS.items():
		r, g, b = COLORS[name]
		x0, y0 = round(cx * cell), round(cy * cell)
		x1, y1 = round((cx + 1) * cell) - 1, round((cy + 1) * cell) - 1
		for y in range(y0, y1 + 1):
			for x in range(x0, x1 + 1):
				d = 0
				if x - x0 < edge or y - y0 < edge:
					d += BEVEL
				if x1 - x < edge or y1 - y < edge:
					d -= BEVEL
				pixels[y][x] = (clamp(r + d), clamp(g + d), clamp(b + d), 255)
	return pixels


def png(pixels):
	height, width = len(pixels), len(pixels[0])
	raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

	def chunk(kind, data):
		body = kind + data
		return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

	header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
	return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
		+ chunk(b"IEND", b""))


def main():
	out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")
	os.makedirs(out, exist_ok=True)
	for size in SIZES:
		with open(os.path.join(out, "pelmora-%d.png" % size), "wb") as f:
			f.write(png(render(size)))


if __name__ == "__main__":
	main()
