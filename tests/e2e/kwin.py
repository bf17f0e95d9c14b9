# Keys and pictures under headless KWin 5.27, for the KWin tests (kwin.sh): keys through the
# compositor's fake input protocol (org_kde_kwin_fake_input, spoken here on the Wayland socket
# itself), the screen through org.kde.KWin.ScreenShot2 on the session bus, in the output's own
# pixels. KWin lets any client use both when KWIN_WAYLAND_NO_PERMISSION_CHECKS=1. Run as the
# session's user.
#   kwin.py serve <socket>    holds one fake input device and answers the requests of mutter.py
#   kwin.py ask <socket> <request...>   as mutter.py's
import os, socket, struct, sys, time

from mutter import answer, ask

# Linux input codes of the keys the tests press.
CODES = {"ctrl": 29, "shift": 42, "Shift_L": 42, "alt": 56, "Return": 28, "space": 57,
	"Escape": 1, "BackSpace": 14, "Left": 105, "Right": 106, "Up": 103, "Down": 108}
CODES.update(zip("1234567890", range(2, 12)))
CODES.update(zip("qwertyuiop", range(16, 26)))
CODES.update(zip("asdfghjkl", range(30, 39)))
CODES.update(zip("zxcvbnm", range(44, 51)))


class Wayland:
	"""Just enough of the wire protocol: requests out, the registry's globals and sync's done in."""

	def __init__(self):
		self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
		self.sock.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"]))
		self.next_id, self.buffer, self.globals = 2, b"", {}
		self.registry = self.new_id()
		self.send(1, 1, self.uint(self.registry))
		self.roundtrip()

	def new_id(self):
		self.next_id += 1
		return self.next_id - 1

	@staticmethod
	def uint(value):
		return struct.pack("<I", value)

	@staticmethod
	def string(text):
		data = text.encode() + b"\0"
		return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

	def send(self, target, opcode, body=b""):
		self.sock.sendall(struct.pack("<II", target, (8 + len(body)) << 16 | opcode) + body)

	def roundtrip(self):
		callback = self.new_id()
		self.send(1, 0, self.uint(callback))	# wl_display.sync
		while True:
			while len(self.buffer) < 8:
				data = self.sock.recv(65536)
				if not data:
					raise RuntimeError("the compositor closed the connection")
				self.buffer += data
			target, word = struct.unpack("<II", self.buffer[:8])
			size, opcode = word >> 16, word & 0xffff
			while len(self.buffer) < size:
				self.buffer += self.sock.recv(65536)
			body, self.buffer = self.buffer[8:size], self.buffer[size:]
			if target == 1 and opcode == 0:	# wl_display.error
				raise RuntimeError("protocol error: %r" % body)
			if target == self.registry and opcode == 0:	# wl_registry.global
				name, length = struct.unpack("<II", body[:8])
				interface = body[8:8 + length - 1].decode()
				version = struct.unpack("<I", body[8 + length + (-length % 4):][:4])[0]
				self.globals[interface] = (name, version)
			if target == callback and opcode == 0:	# wl_callback.done
				return

	def bind(self, interface, version):
		if interface not in self.globals:
			raise RuntimeError("the compositor has no %s" % interface)
		name, offered = self.globals[interface]
		if offered < version:
			raise RuntimeError("%s is version %d" % (interface, offered))
		new = self.new_id()
		self.send(self.registry, 0, self.uint(name) + self.string(interface) + self.uint(version)
			+ self.uint(new))
		return new


class Session:
	def __init__(self):
		self.wayland = Wayland()
		self.fake = self.wayland.bind("org_kde_kwin_fake_input", 4)
		# authenticate(application, reason)
		self.wayland.send(self.fake, 0, Wayland.string("pelmora-e2e") + Wayland.string("tests"))
		self.wayland.roundtrip()
		import dbus
		self.dbus = dbus
		self.shots = dbus.Interface(dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
			"org.kde.KWin.ScreenShot2")

	def press(self, code, down):
		self.wayland.send(self.fake, 10, Wayland.uint(code) + Wayland.uint(1 if down else 0))
		self.wayland.roundtrip()
		time.sleep(0.02)

	def key(self, chords):
		for chord in chords:
			codes = [CODES[part] for part in chord.split("+")]
			for code in codes:
				self.press(code, True)
			for code in reversed(codes):
				self.press(code, False)
			time.sleep(0.03)

	def shot(self, path):
		read_end, write_end = os.pipe()
		try:
			result = self.shots.CaptureActiveScreen({"native-resolution": True,
				"include-cursor": False}, self.dbus.types.UnixFd(write_end))
		finally:
			os.close(write_end)
		with os.fdopen(read_end, "rb") as pipe:
			data = pipe.read()
		width, height, stride = int(result["width"]), int(result["height"]), int(result["stride"])
		# QImage's ARGB32 (premultiplied) and RGB32: blue, green, red, alpha in memory.
		rows = []
		for row in range(height):
			line = data[row * stride:row * stride + width * 4]
			rgb = bytearray(width * 3)
			rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
			rows.append(bytes(rgb))
		with open(path + ".new", "wb") as out:
			out.write(b"P6\n%d %d\n255\n" % (width, height))
			out.write(b"".join(rows))
		os.rename(path + ".new", path)


def main(argv):
	if len(argv) == 3 and argv[1] == "serve":
		answer(argv[2], Session())
		return 0
	if len(argv) >= 4 and argv[1] == "ask":
		return ask(argv[2], argv[3:])
	print("usage: kwin.py serve <socket> | ask <socket> <request...>", file=sys.stderr)
	return 2


if __name__ == "__main__":
	sys.exit(main(sys.argv))
