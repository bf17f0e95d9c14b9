# Regions of the screen against pictures reviewed by eye and kept beside the tests.
#   picture.py save <x> <y> <w> <h> <file.png>        writes the region as a PNG
#   picture.py wait-match <x> <y> <w> <h> <file.png>  waits until the region is the picture, pixel
#                                                     for pixel; when it never is, writes what it
#                                                     saw to <seen.png> ($E2E_SEEN) and fails
# DISPLAY, E2E_SCREEN and E2E_TIMEOUT as for screen.py.
import os, subprocess, sys, time

os.environ.setdefault("E2E_WELL_X", "0")
os.environ.setdefault("E2E_WELL_Y", "0")
import screen  # noqa: E402  (reads the environment set above)
from pngfile import read_png  # noqa: E402


def region(shot, x, y, w, h):
	return b"".join(shot.data[((y + row) * screen.WIDTH + x) * 3:((y + row) * screen.WIDTH + x + w) * 3]
		for row in range(h))


def write_png(data, w, h, path):
	subprocess.run(["convert", "-size", "%dx%d" % (w, h), "-depth", "8", "rgb:-", path],
		input=data, check=True)


def main(argv):
	command, path = argv[1], argv[6]
	x, y, w, h = map(int, argv[2:6])
	if command == "save":
		write_png(region(screen.Shot(), x, y, w, h), w, h, path)
		return 0
	if command == "wait-match":
		pw, ph, picture = read_png(path)
		if (pw, ph) != (w, h):
			print("the region is %dx%d, the picture %dx%d" % (w, h, pw, ph), file=sys.stderr)
			return 1
		deadline = time.monotonic() + screen.TIMEOUT
		while True:
			seen = region(screen.Shot(), x, y, w, h)
			if seen == picture:
				return 0
			if time.monotonic() > deadline:
				differ = sum(1 for i in range(0, len(seen), 3) if seen[i:i + 3] != picture[i:i + 3])
				out = os.environ.get("E2E_SEEN", "seen.png")
				write_png(seen, w, h, out)
				print("%d pixels differ from %s; what was seen is in %s" % (differ, path, out),
					file=sys.stderr)
				return 1
			time.sleep(0.1)
	print("no command %s" % command, file=sys.stderr)
	return 2


if __name__ == "__main__":
	sys.exit(main(sys.argv))
