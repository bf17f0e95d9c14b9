# What sway shows, for the native Wayland test (test_wayland_sway.sh).
#   sway.py window <title> < tree   the first window of that title in `swaymsg -t get_tree`:
#                                   "floating|tiled focused|- x y width height buffer_w buffer_h",
#                                   x, y the content's top left on the screen; the window's size
#                                   as sway lays it out, then the size the program drew it at
#   sway.py colours <ppm> <x> <y> <w> <h>   the piece colours (0-6) in that rectangle of a grim
#                                   screenshot (grim -t ppm), as one string
#   sway.py shell <title> < tree    how that window reached sway: xdg_shell (native) or xwayland
#   sway.py compare <ppm> <x> <y> <w> <h> <scale> <picture.png> <rows>   the window at x, y
#                                   (w x h, logical units) in a grim picture taken at that scale,
#                                   against the picture: its size in the output's pixels, then
#                                   the top rows pixel for pixel; prints what differs and fails,
#                                   or prints "match"
import json, sys

from pngfile import read_png

PIECES = {(139, 43, 109): "0", (179, 91, 204): "1", (57, 133, 107): "2", (192, 93, 70): "3",
	(166, 192, 72): "4", (151, 62, 162): "5", (61, 89, 133): "6"}


def find(node, title, floating=False):
	if node.get("name") == title and node.get("type") in ("con", "floating_con"):
		return node, floating
	for child in node.get("nodes", []):
		found = find(child, title, floating)
		if found:
			return found
	for child in node.get("floating_nodes", []):
		found = find(child, title, True)
		if found:
			return found
	return None


def window(title):
	found = find(json.load(sys.stdin), title)
	if not found:
		return 1
	node, floating = found
	rect, inner, drawn = node["rect"], node["window_rect"], node.get("geometry", {})
	print("floating" if floating else "tiled", "focused" if node.get("focused") else "-",
		rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"], inner["height"],
		drawn.get("width", 0), drawn.get("height", 0))
	return 0


def read_ppm(path):
	with open(path, "rb") as f:
		data = f.read()
	# P6, width, height, maxval, then the pixels; no comments from grim.
	fields, at = [], 0
	while len(fields) < 4:
		while data[at:at + 1].isspace():
			at += 1
		start = at
		while not data[at:at + 1].isspace():
			at += 1
		fields.append(data[start:at])
	if fields[0] != b"P6" or fields[3] != b"255":
		raise ValueError("not an 8-bit PPM")
	return int(fields[1]), int(fields[2]), data[at + 1:]


def colours(path, x, y, w, h):
	width, height, pixels = read_ppm(path)
	seen = set()
	for row in range(max(0, y), min(height, y + h)):
		for column in range(max(0, x), min(width, x + w)):
			at = (row * width + column) * 3
			colour = PIECES.get(tuple(pixels[at:at + 3]))
			if colour:
				seen.add(colour)
	print("".join(sorted(seen)))
	return 0


def shell(title):
	found = find(json.load(sys.stdin), title)
	if not found:
		return 1
	print(found[0].get("shell", "?"))
	return 0


def compare(path, x, y, w, h, scale, picture, rows):
	width, height, pixels = read_ppm(path)
	pw, ph, expected = read_png(picture)
	x, y, w, h = x * scale, y * scale, w * scale, h * scale
	problems = []
	if (w, h) != (pw, ph):
		problems.append("the window is %dx%d pixels, the picture %dx%d" % (w, h, pw, ph))
	differ = 0
	for row in range(min(rows, ph)):
		for column in range(pw):
			sx, sy = x + column, y + row
			at = (row * pw + column) * 3
			if not (0 <= sx < width and 0 <= sy < height) or column >= w \
					or pixels[(sy * width + sx) * 3:(sy * width + sx) * 3 + 3] != expected[at:at + 3]:
				differ += 1
	if differ:
		problems.append("%d pixels of the top %d rows differ" % (differ, rows))
	print("; ".join(problems) if problems else "match")
	return 1 if problems else 0


def main(argv):
	if len(argv) == 3 and argv[1] == "shell":
		return shell(argv[2])
	if len(argv) == 10 and argv[1] == "compare":
		return compare(argv[2], *map(int, argv[3:8]), argv[8], int(argv[9]))
	if len(argv) == 3 and argv[1] == "window":
		return window(argv[2])
	if len(argv) == 7 and argv[1] == "colours":
		return colours(argv[2], *map(int, argv[3:]))
	print("usage: sway.py window <title> | colours <ppm> <x> <y> <w> <h>", file=sys.stderr)
	return 2


if __name__ == "__main__":
	sys.exit(main(sys.argv))
