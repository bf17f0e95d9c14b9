# The well on the screen: its 10 x 20 cells of 19 pixels, read from screenshots, and key presses.
#   screen.py <command> [args]   the commands of e2e_game in tests/e2e/lib.sh, which calls it with
#                                DISPLAY, E2E_WELL_X/Y, E2E_SCALE, E2E_SCREEN and E2E_TIMEOUT set
import ctypes, os, subprocess, sys, time

WIDTH, HEIGHT = map(int, os.environ.get("E2E_SCREEN", "1024x768").split("x")[:2])
SCALE = int(os.environ.get("E2E_SCALE", "1"))
COLUMNS, ROWS, CELL = 10, 20, 19 * SCALE
COLOURS = {(139, 43, 109): "0", (179, 91, 204): "1", (57, 133, 107): "2", (192, 93, 70): "3",
	(166, 192, 72): "4", (151, 62, 162): "5", (61, 89, 133): "6", (128, 128, 128): "d",
	(0, 0, 0): "."}
SHAPES = {"0": [(-1, -1), (0, -1), (-1, 0), (0, 0)], "1": [(-1, 0), (0, 0), (1, 0), (2, 0)],
	"2": [(-1, 0), (0, 0), (0, -1), (1, -1)], "3": [(-1, -1), (0, -1), (0, 0), (1, 0)],
	"4": [(-1, 0), (0, 0), (1, 0), (0, -1)], "5": [(0, 0), (1, 0), (-1, 0), (-1, -1)],
	"6": [(-1, 0), (0, 0), (1, 0), (1, -1)]}
WELL_X, WELL_Y = int(os.environ["E2E_WELL_X"]), int(os.environ["E2E_WELL_Y"])
TIMEOUT = float(os.environ.get("E2E_TIMEOUT", "30"))
GRAVITY = 0.9	# seconds a row at level 1

class _XImage(ctypes.Structure):
	_fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
		("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
		("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
		("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
		("bits_per_pixel", ctypes.c_int)]

class _Screen:
	"""Reads the root window straight from the server. ImageMagick's import grabs the server,
	which the game's window sees as the pointer leaving and coming back."""
	def __init__(self):
		x = ctypes.cdll.LoadLibrary("libX11.so.6")
		x.XOpenDisplay.restype = ctypes.c_void_p
		x.XOpenDisplay.argtypes = [ctypes.c_char_p]
		x.XDefaultRootWindow.restype = ctypes.c_ulong
		x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
		x.XGetImage.restype = ctypes.c_void_p
		x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
			ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
		x.XFree.argtypes = [ctypes.c_void_p]
		self.x = x
		self.display = x.XOpenDisplay(None)
		if not self.display:
			raise SystemExit("cannot open the display")
		self.root = x.XDefaultRootWindow(self.display)

	def rgb(self):
		image = self.x.XGetImage(self.display, self.root, 0, 0, WIDTH, HEIGHT, 0xFFFFFFFF, 2)
		if not image:
			raise SystemExit("cannot read the screen")
		info = ctypes.cast(image, ctypes.POINTER(_XImage)).contents
		if info.bits_per_pixel != 32 or info.byte_order != 0:
			raise SystemExit("a screen of %d bits a pixel" % info.bits_per_pixel)
		raw = ctypes.string_at(info.data, info.bytes_per_line * info.height)
		self.x.XFree(info.data)
		self.x.XFree(image)
		rgb = bytearray(WIDTH * HEIGHT * 3)
		rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]
		return bytes(rgb)

_screen = None

class Shot:
	def __init__(self):
		global _screen
		if _screen is None:
			_screen = _Screen()
		self.wall = time.time()
		self.data = _screen.rgb()
		self.time = time.monotonic()

	def pixel(self, x, y):
		i = (y * WIDTH + x) * 3
		return tuple(self.data[i:i + 3])

	def grid(self):
		return [[COLOURS.get(self.pixel(WELL_X + CELL * c + CELL // 2, WELL_Y + CELL * r + CELL // 2),
			"?")
			for c in range(COLUMNS)] for r in range(ROWS)]

	def well_pixels(self):
		return b"".join(self.data[((WELL_Y + y) * WIDTH + WELL_X) * 3:
			((WELL_Y + y) * WIDTH + WELL_X + CELL * COLUMNS) * 3] for y in range(CELL * ROWS))

	def white(self):
		xs, ys = [], []
		for y in range(CELL * ROWS):
			row = ((WELL_Y + y) * WIDTH + WELL_X) * 3
			for x in range(CELL * COLUMNS):
				if self.data[row + 3 * x:row + 3 * x + 3] == b"\xff\xff\xff":
					xs.append(x)
					ys.append(y)
		return xs, ys

def cells(grid, above=ROWS):
	"""The piece cells by colour: {colour: set of (x, y)} for rows above "above"."""
	out = {}
	for y in range(min(above, ROWS)):
		for x in range(COLUMNS):
			if grid[y][x] in SHAPES:
				out.setdefault(grid[y][x], set()).add((x, y))
	return out

def shift(points, dx, dy):
	return {(x + dx, y + dy) for x, y in points}

def show(grid):
	return "\n".join("".join(row) for row in grid)

def fail(message, grid=None):
	print("FAIL: " + message, file=sys.stderr)
	if grid is not None:
		print(show(grid), file=sys.stderr)
	sys.exit(1)

def poll(test, what, timeout=None):
	deadline = time.monotonic() + (timeout if timeout is not None else TIMEOUT)
	while True:
		shot = Shot()
		result = test(shot)
		if result is not None and result is not False:
			return shot, result
		if shot.time > deadline:
			fail("%s did not happen" % what, shot.grid())
		time.sleep(0.05)

def gravity_steps(seconds):
	"""The whole gravity periods of level 1 in that many seconds."""
	return int(max(0.0, seconds) / GRAVITY)

def press(*keys):
	# "pad:BUTTON" presses a button of the game's virtual controller (PELMORA_TEST_CONTROLLER).
	if keys and all(key.startswith("pad:") for key in keys):
		with open(os.environ["E2E_PAD"], "w") as pad:
			pad.write("".join("press %s\n" % key[4:] for key in keys))
		return
	subprocess.run(["xdotool", "key", "--delay", "30"] + list(keys), check=True)

def falling(shot, above=ROWS):
	"""The falling piece as (colour, cells) when exactly one whole piece shows above the row."""
	found = [(c, p) for c, p in cells(shot.grid(), above).items() if len(p) == 4]
	return found[0] if len(found) == 1 else None

def turn(offsets, ccw):
	return [(y, -x) if ccw else (-y, x) for x, y in offsets]

def origin(offsets, points):
	"""Where a piece with these offsets must stand to cover the points, or None."""
	first = min(points)
	least = min(offsets)
	dx, dy = first[0] - least[0], first[1] - least[1]
	return (dx, dy) if shift(offsets, dx, dy) == set(points) else None

def expect_move(before, key, expected, what, most=2, above=ROWS):
	"""Presses the key; the piece must reach the expected cells, give or take up to "most" rows
	that gravity adds while we look, and a row more for each gravity period that looking takes
	on a loaded machine. Returns the piece after the move and those rows."""
	start = time.monotonic()
	press(key)
	def arrived(shot):
		now = cells(shot.grid(), above).get(before[0], set())
		for dy in range(most + gravity_steps(shot.time - start) + 1):
			if shift(expected, 0, dy) == now:
				return dy
		return None
	shot, dy = poll(arrived, what, timeout=4 * GRAVITY)
	return (before[0], shift(expected, 0, dy)), dy

def keys_test(left, right, fast, drop, ccw, cw):
	shot, piece = poll(lambda s: falling(s), "a whole falling piece")
	colour, points = piece
	offsets = SHAPES[colour]
	if origin(offsets, points) is None:
		fail("the piece %s does not have its shape" % colour, shot.grid())

	# Six soft drops in a row: more rows than gravity can give in the time they take.
	start = time.monotonic()
	press(*([fast] * 6))
	def dropped(s):
		now = cells(s.grid()).get(colour, set())
		for dy in range(6, ROWS):
			if shift(points, 0, dy) == now:
				return dy
		return None
	shot, dy = poll(dropped, "six rows down by %s" % fast, timeout=4)
	elapsed = shot.time - start
	if dy > 6 + gravity_steps(elapsed) + 1 or elapsed >= 6 * GRAVITY:
		fail("%s moved %d rows in %.1f s; gravity alone may have done it" % (fast, dy, elapsed))
	piece = (colour, shift(points, 0, dy))

	piece, _ = expect_move(piece, left, shift(piece[1], -1, 0), "one column left by " + left)
	piece, _ = expect_move(piece, right, shift(piece[1], 1, 0), "one column right by " + right)

	# A hard drop puts the piece on the floor of the empty well at once.
	lowest = max(y for _, y in piece[1])
	landed = shift(piece[1], 0, ROWS - 1 - lowest)
	press(drop)
	poll(lambda s: cells(s.grid()).get(colour, set()) >= landed
		and all(s.grid()[y][x] == colour for x, y in landed), "the hard drop by " + drop,
		timeout=3 * GRAVITY)

	# Turning needs a piece that turns. Squares go to the walls, out of the way, until one comes.
	for attempt in range(6):
		shot, piece = poll(lambda s: falling(s, above=14), "the next falling piece")
		if piece[0] != "0":
			break
		press(*([left if attempt % 2 else right] * 5), drop)
		poll(lambda s: falling(s, above=14) is None, "the square's hard drop")
	else:
		fail("only squares came")
	colour, points = piece
	offsets = SHAPES[colour]
	# Down a little first, so every turned cell is inside the well.
	start = time.monotonic()
	press(fast, fast)
	shot, points = poll(lambda s: next((shift(points, 0, dy)
		for dy in range(2, 5 + gravity_steps(s.time - start))
		if shift(points, 0, dy) == cells(s.grid(), 14).get(colour)), None), "two rows down")
	at = origin(offsets, points)
	turned = shift(turn(offsets, True), *at)
	piece, dy = expect_move((colour, points), ccw, turned, "a turn counter-clockwise by " + ccw,
		above=14)
	# Turning back the other way restores the shape about the same origin.
	expect_move(piece, cw, shift(offsets, at[0], at[1] + dy), "a turn clockwise by " + cw,
		above=14)
	return 0

def move_test(key, dx):
	shot, piece = poll(lambda s: falling(s, above=14), "a whole falling piece")
	if dx != 0:
		expect_move(piece, key, shift(piece[1], dx, 0), "a move of %d by %s" % (dx, key),
			above=14)
		return 0
	press(key)
	# Nothing but gravity for two steps.
	end = time.monotonic() + 2 * GRAVITY
	while time.monotonic() < end:
		now = cells(Shot().grid(), 14).get(piece[0], set())
		if any(shift(piece[1], side, dy) <= now for side in (-1, 1) for dy in range(4)):
			fail("%s moved the piece sideways" % key)
	return 0

# The segment font's digits as (top, middle, bottom, upper left, upper right, lower left, lower
# right) segments, probed at the middle of each. A one is a single stroke down the middle of its
# cell, and a seven a top bar with a stroke slanting to the middle from its right end, so both
# touch the three middle probes only: the left end of the top bar tells them apart. A nine has
# no bottom bar.
DIGITS = {(1, 0, 1, 1, 1, 1, 1): "0", (1, 1, 1, 0, 1, 1, 0): "2", (1, 1, 1, 0, 1, 0, 1): "3",
	(0, 1, 0, 1, 1, 0, 1): "4", (1, 1, 1, 1, 0, 0, 1): "5", (1, 1, 1, 1, 0, 1, 1): "6",
	(1, 1, 1, 1, 1, 1, 1): "8", (1, 1, 0, 1, 1, 0, 1): "9"}

def read_digits(shot, left, top, count, background):
	"""Reads count characters of the segment font from the view whose top left is given."""
	text = ""
	for i in range(count):
		x0, y0 = left + 3 + 15 * i, top + 4
		ink = lambda dx, dy: int(shot.pixel(x0 + dx, y0 + dy) != background)
		segments = (ink(6, 1), ink(6, 11), ink(6, 21), ink(1, 6), ink(11, 6), ink(1, 16),
			ink(11, 16))
		if segments == (1, 1, 1, 0, 0, 0, 0) and ink(1, 1):
			text += "7"
		elif segments == (1, 1, 1, 0, 0, 0, 0) and ink(6, 6) and ink(6, 16):
			text += "1"
		elif not any(segments) and not ink(6, 6):
			text += " "
		else:
			text += DIGITS.get(segments, "?")
	return text

def main(argv):
	command = argv[1]
	if command == "well":
		print(show(Shot().grid()))
	elif command == "wait-piece":
		above = int(argv[2]) if len(argv) > 2 else ROWS
		poll(lambda s: falling(s, above), "a whole falling piece")
	elif command == "wait-any-piece":
		poll(lambda s: cells(s.grid()) != {}, "a piece in the well")
	elif command == "wait-text":
		shot, (xs, ys) = poll(lambda s: (lambda w: w if len(w[0]) >= 100 else None)(s.white()),
			"text over the well")
		print(min(xs), max(xs), min(ys), max(ys))
	elif command == "wait-no-text":
		poll(lambda s: not s.white()[0], "the text going away")
	elif command == "wait-black":
		poll(lambda s: s.well_pixels().count(0) == len(s.well_pixels()), "a black well")
	elif command == "wait-new":
		# a new game's well: black, or black with a whole piece falling (its first comes within
		# two gravity steps, sooner than a loaded machine may take to look)
		def fresh(shot):
			grid = shot.grid()
			used = sum(cell != "." for row in grid for cell in row)
			return used == 0 or (used == 4 and falling(shot) is not None)
		poll(fresh, "the well of a new game")
	elif command == "wait-landed":
		top = ROWS - 1 - max(0, min(ROWS, int(argv[2])))
		poll(lambda s: any(y >= top for p in cells(s.grid()).values() for _, y in p),
			"a piece resting on the floor or the debris")
	elif command == "wait-menu":
		# wait-menu <x> <y> <w> <h>: most of the rectangle is light, as a menu's items are
		x0, y0, w, h = map(int, argv[2:6])
		poll(lambda s: sum(s.pixel(x, y)[0] > 200 for y in range(y0, y0 + h)
			for x in range(x0, x0 + w)) * 2 > w * h, "an open menu")
	elif command == "frozen":
		first = Shot()
		end = first.time + float(argv[2])
		while time.monotonic() < end:
			shot = Shot()
			if shot.well_pixels() != first.well_pixels():
				fail("the well changed", shot.grid())
			time.sleep(0.1)
	elif command == "score":
		# score <left> <top>: the six digits of the score view at that screen position
		print(read_digits(Shot(), int(argv[2]), int(argv[3]), 6, (216, 216, 216)))
	elif command == "wait-score":
		# wait-score <left> <top> <text>
		poll(lambda s: read_digits(s, int(argv[2]), int(argv[3]), 6, (216, 216, 216)) == argv[4],
			"the score %s" % argv[4])
	elif command == "digits":
		# digits <left> <top> <count> <r,g,b>: that many characters of a segment-font view
		# drawn on that background
		background = tuple(map(int, argv[5].split(",")))
		print(read_digits(Shot(), int(argv[2]), int(argv[3]), int(argv[4]), background))
	elif command == "count":
		# count <x> <y> <w> <h> <r,g,b>: pixels of that colour in the rectangle of the screen
		x0, y0, w, h = map(int, argv[2:6])
		colour = tuple(map(int, argv[6].split(",")))
		shot = Shot()
		print(sum(shot.pixel(x, y) == colour for y in range(y0, y0 + h) for x in range(x0, x0 + w)))
	elif command == "colours":
		# colours <left> <top> <width> <height>: the piece colours found in the rectangle
		x0, y0, w, h = map(int, argv[2:6])
		shot = Shot()
		found = {COLOURS[p] for y in range(y0, y0 + h) for x in range(x0, x0 + w)
			for p in [shot.pixel(x, y)] if COLOURS.get(p, ".") in SHAPES}
		print("".join(sorted(found)))
	elif command == "wait-grid":
		# wait-grid <file> <since>: the pieces stand as the grid in the file (as "well" printed
		# it) shows them, or as many rows lower as gravity can have struck since that time (a
		# time.time() value); cells under text are not compared
		saved = [list(line) for line in open(argv[2]).read().split()]
		since = float(argv[3])
		def matches(shot):
			grid = shot.grid()
			most = min(ROWS - 1, 1 + gravity_steps(shot.wall - since))
			for dy in range(most + 1):
				if all(saved[y][x] == "?" or grid[y + dy][x] == "?"
					or (saved[y][x] == grid[y + dy][x]) for y in range(ROWS - dy)
					for x in range(COLUMNS)):
					return True
			return None
		poll(matches, "the well as before")
	elif command == "keys":
		return keys_test(*argv[2:8])
	elif command == "move":
		return move_test(argv[2], int(argv[3]))
	else:
		fail("no command " + command)
	return 0

if __name__ == "__main__":
	sys.exit(main(sys.argv))
