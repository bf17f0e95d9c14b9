# What a Wayland desktop shows the game and what the game was told, for the mutter and KWin tests
# (desktop.sh). Screen pictures are PPMs (P6) as the compositors' screen casts give them.
#   desktop.py focus <trace> <title>   from the game's WAYLAND_DEBUG=client trace: exits 0 when the
#                                      keyboard is on its window of that title, 1 otherwise; 3 when
#                                      no window of that title is shown
#   desktop.py find <ppm> <png> [rows] where the picture's top <rows> (all by default) lie in the
#                                      screen pixel for pixel: prints "x y", or exits 1
#   desktop.py colours <ppm> <x> <y> <w> <h>   the piece colours in that rectangle (see sway.py)
#   desktop.py rejects <png> <rows> <scale-1 png>   the comparison's own check: it finds the
#                                      picture on a screen, and finds none of the wrong ones drawn
#                                      there instead (the scale-1 picture enlarged, the picture
#                                      at half size and doubled)
import re, sys

import sway
from pngfile import read_png

SETS = re.compile(r"-> (\w+)@(\d+)\.(get_xdg_surface|get_toplevel|set_title|destroy)\((.*)\)$")
ATTACH = re.compile(r"-> wl_surface@(\d+)\.attach\((nil|wl_buffer)")
KEYBOARD = re.compile(r"\] wl_keyboard@\d+\.(enter|leave)\(\d+, wl_surface@(\d+)")


def focus(path, title):
	toplevel_surface, xdg_surface, titles, focused, shown = {}, {}, {}, None, {}
	with open(path, errors="replace") as f:
		for line in f:
			line = line.rstrip()
			# A window is hidden by taking its buffer away, and shown again with one.
			match = ATTACH.search(line)
			if match:
				shown[match.group(1)] = match.group(2) != "nil"
				continue
			match = KEYBOARD.search(line)
			if match:
				focused = match.group(2) if match.group(1) == "enter" else None
				continue
			match = SETS.search(line)
			if not match:
				continue
			kind, number, request, args = match.groups()
			if kind == "xdg_wm_base" and request == "get_xdg_surface":
				ids = re.findall(r"@(\d+)", args)
				xdg_surface[ids[0]] = ids[1]
			elif kind == "xdg_surface" and request == "get_toplevel":
				toplevel = re.search(r"@(\d+)", args).group(1)
				toplevel_surface[toplevel] = xdg_surface.get(number)
			elif kind == "xdg_toplevel" and request == "set_title":
				titles[number] = args.strip('"')
			elif kind == "xdg_toplevel" and request == "destroy":
				titles.pop(number, None)
	surfaces = [toplevel_surface.get(t) for t, name in titles.items()
		if name == title and shown.get(toplevel_surface.get(t))]
	if not surfaces:
		return 3
	return 0 if focused in surfaces else 1


def locate(screen, picture):
	"""The top left of every place the picture lies in the screen, pixel for pixel."""
	width, height, pixels = screen
	pw, ph, data = picture
	rows = [data[r * pw * 3:(r + 1) * pw * 3] for r in range(ph)]
	# The row with the most changes of colour anchors the search: a plain one matches anywhere.
	anchor = max(range(ph), key=lambda r: sum(rows[r][i:i + 3] != rows[r][i + 3:i + 6]
		for i in range(0, pw * 3 - 3, 3)))
	found = []
	for y in range(anchor, height - ph + anchor + 1):
		line = pixels[y * width * 3:(y + 1) * width * 3]
		at = line.find(rows[anchor])
		while at >= 0:
			if at % 3 == 0:
				x, top = at // 3, y - anchor
				if all(pixels[((top + r) * width + x) * 3:((top + r) * width + x + pw) * 3] == rows[r]
						for r in range(ph)):
					found.append((x, top))
			at = line.find(rows[anchor], at + 1)
	return found


def top_rows(picture, rows):
	pw, ph, data = picture
	rows = min(rows or ph, ph)
	return pw, rows, data[:pw * rows * 3]


def find(ppm, png, rows):
	found = locate(sway.read_ppm(ppm), top_rows(read_png(png), rows))
	if not found:
		return 1
	print(*found[0])
	return 0


def enlarged(picture, factor):
	pw, ph, data = picture
	out = bytearray()
	for r in range(ph):
		row = b"".join(data[i:i + 3] * factor for i in range(r * pw * 3, (r + 1) * pw * 3, 3))
		out += row * factor
	return pw * factor, ph * factor, bytes(out)


def screen_with(picture, at=(37, 21), size=(1400, 900)):
	width, height = size
	pixels = bytearray(b"\x20\x40\x60" * width * height)
	pw, ph, data = picture
	for r in range(ph):
		start = ((at[1] + r) * width + at[0]) * 3
		pixels[start:start + pw * 3] = data[r * pw * 3:(r + 1) * pw * 3]
	return width, height, bytes(pixels)


def rejects(png, rows, small_png):
	picture = read_png(png)
	small = read_png(small_png)
	wanted = top_rows(picture, rows)
	if locate(screen_with(wanted), wanted) != [(37, 21)]:
		print("the comparison does not find the picture itself", file=sys.stderr)
		return 1
	wrong = {"the scale-1 picture enlarged": top_rows(enlarged(small, 2), rows),
		"the picture at half size": top_rows(small, rows // 2),
		"the picture doubled": top_rows(enlarged(picture, 2), rows * 2)}
	for name, seen in wrong.items():
		if locate(screen_with(seen), wanted):
			print("the comparison takes %s for the picture" % name, file=sys.stderr)
			return 1
	return 0


def main(argv):
	if len(argv) == 4 and argv[1] == "focus":
		return focus(argv[2], argv[3])
	if len(argv) in (4, 5) and argv[1] == "find":
		return find(argv[2], argv[3], int(argv[4]) if len(argv) == 5 else 0)
	if len(argv) == 7 and argv[1] == "colours":
		return sway.colours(argv[2], *map(int, argv[3:]))
	if len(argv) == 5 and argv[1] == "rejects":
		return rejects(argv[2], int(argv[3]), argv[4])
	print("usage: desktop.py focus <trace> <title> | find <ppm> <png> [rows] | "
		"colours <ppm> <x> <y> <w> <h> | rejects <png> <rows> <scale-1 png>", file=sys.stderr)
	return 2


if __name__ == "__main__":
	sys.exit(main(sys.argv))
