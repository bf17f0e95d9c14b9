# Keys and pictures under headless mutter, for the mutter tests (mutter.sh), through the interfaces
# GNOME's remote desktop uses: org.gnome.Mutter.RemoteDesktop for the keyboard, its ScreenCast
# stream of the monitor through PipeWire for the screen. Run as the session's user, on its bus.
#   mutter.py serve <socket> <connector> <WxH>   holds a remote-desktop session with a screen
#                                          cast of that monitor of that size in pixels and
#                                          answers on the socket, a line a request
#                                          (the screen cast's reader's pid in <socket>.caster):
#       key <xdotool-style keys...>        presses and releases each ("ctrl+q", "Return", "w")
#       shot <file>                        writes the monitor's last frame as a PPM (P6)
#   mutter.py ask <socket> <request...>    sends a request, prints the answer; fails on "error"
import os, signal, socket, subprocess, sys, threading, time

NAMES = {"ctrl": 0xffe3, "shift": 0xffe1, "alt": 0xffe9, "Return": 0xff0d, "space": 0x20,
	"Escape": 0xff1b, "BackSpace": 0xff08, "Shift_L": 0xffe1, "Left": 0xff51, "Right": 0xff53,
	"Up": 0xff52, "Down": 0xff54}


def keysym(name):
	if name in NAMES:
		return NAMES[name]
	if len(name) == 1 and 0x20 <= ord(name) < 0x7f:
		return ord(name)
	raise ValueError("no key %s" % name)


class Session:
	def __init__(self, connector):
		import dbus
		from dbus.mainloop.glib import DBusGMainLoop
		from gi.repository import GLib
		DBusGMainLoop(set_as_default=True)
		bus = dbus.SessionBus()
		self.dbus = dbus
		desktop = bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
		path = desktop.CreateSession(dbus_interface="org.gnome.Mutter.RemoteDesktop")
		self.desktop = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
			"org.gnome.Mutter.RemoteDesktop.Session")
		session_id = bus.get_object("org.gnome.Mutter.RemoteDesktop", path).Get(
			"org.gnome.Mutter.RemoteDesktop.Session", "SessionId",
			dbus_interface="org.freedesktop.DBus.Properties")
		cast = bus.get_object("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast")
		cast_path = cast.CreateSession({"remote-desktop-session-id": session_id},
			dbus_interface="org.gnome.Mutter.ScreenCast")
		cast_session = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", cast_path),
			"org.gnome.Mutter.ScreenCast.Session")
		stream_path = cast_session.RecordMonitor(connector, {"cursor-mode": dbus.UInt32(0)})
		self.stream_path = stream_path
		stream = bus.get_object("org.gnome.Mutter.ScreenCast", stream_path)
		self.node = None
		loop = GLib.MainLoop()

		def added(node):
			self.node = int(node)
			loop.quit()
		stream.connect_to_signal("PipeWireStreamAdded", added,
			dbus_interface="org.gnome.Mutter.ScreenCast.Stream")
		self.desktop.Start()
		GLib.timeout_add_seconds(20, loop.quit)
		loop.run()
		if self.node is None:
			raise RuntimeError("the screen cast gave no PipeWire stream")

	def press(self, sym, down):
		self.desktop.NotifyKeyboardKeysym(self.dbus.UInt32(sym), down)
		time.sleep(0.02)

	def key(self, chords):
		for chord in chords:
			syms = [keysym(part) for part in chord.split("+")] if chord != "+" else [ord("+")]
			for sym in syms:
				self.press(sym, True)
			for sym in reversed(syms):
				self.press(sym, False)
			time.sleep(0.03)

	def nudge(self):
		# The pointer moved between two pixels of the monitor's bottom right corner, where no
		# window is: mutter paints the screen again, and the stream records the painting; with
		# the cursor hidden, the frame is the windows alone.
		width, height = self.size
		self.nudges += 1
		self.desktop.NotifyPointerMotionAbsolute(self.stream_path,
			self.dbus.Double(width - 1 - self.nudges % 2), self.dbus.Double(height - 1))

	def link(self):
		# The session manager links a new reader to mutter's stream; seen on a busy machine:
		# a reader left unlinked, with no frame ever. The ports linked here then; a link that
		# is there already stays as it is.
		def ports(flag, node):
			listed = subprocess.run(["pw-link", flag], capture_output=True, text=True).stdout
			return [port for port in listed.split() if port.startswith(node + ":")]
		for output, input in zip(ports("-o", "mutter"), ports("-i", "gst-launch-1.0")):
			subprocess.run(["pw-link", output, input], capture_output=True)

	def watch(self, size, pid_file):
		# One consumer for the whole session. mutter sends a frame when it paints the screen, but
		# drops it when the reader has no buffer free for it yet, as on a busy machine when the
		# stream has just started: a still screen then sends nothing more. A picture is
		# therefore always of a frame painted after it was asked for.
		self.size, self.frame, self.frames, self.lock = size, None, 0, threading.Condition()
		self.nudges = 0
		self.pid_file, self.stopping = pid_file, False
		self.start_caster()
		threading.Thread(target=self.read_frames, daemon=True).start()

	def start_caster(self):
		width, height = self.size
		self.caster = subprocess.Popen(["gst-launch-1.0", "-q", "pipewiresrc", "path=%d" % self.node,
			"always-copy=true", "!", "videoconvert", "!", "video/x-raw,format=RGB,width=%d,height=%d" % (width, height), "!",
			"fdsink", "fd=1"], stdout=subprocess.PIPE)
		# The caller ends the reader itself too, should this end without its clean-up.
		with open(self.pid_file + ".new", "w") as f:
			f.write("%d\n" % self.caster.pid)
		os.rename(self.pid_file + ".new", self.pid_file)

	def read_frames(self):
		width, height = self.size
		while True:
			frame = self.caster.stdout.read(width * height * 3)
			if len(frame) == width * height * 3:
				with self.lock:
					self.frames += 1
					self.frame = frame
					self.lock.notify_all()
				continue
			# A stream that mutter gives at another size first, while the monitor's scale is
			# still being applied, ends the pipeline; a new one starts with the current frame.
			status = self.caster.wait()
			if self.stopping:
				return
			print("the screen cast's reader ended (%d); starting it again" % status, file=sys.stderr,
				flush=True)
			time.sleep(0.5)
			self.start_caster()

	def stop(self):
		self.stopping = True
		self.caster.terminate()

	def shot(self, path):
		with self.lock:
			seen = self.frames
		start = time.monotonic()
		restarted = False
		while True:
			self.nudge()
			with self.lock:
				if self.lock.wait_for(lambda: self.frames > seen, timeout=2):
					frame = self.frame
					break
			waited = time.monotonic() - start
			if waited > 4:
				self.link()
			if waited > 40:
				raise RuntimeError("the screen cast gives no frame")
			if waited > 15 and not restarted:
				# A reader that never linked up: a new one is a new stream.
				print("no frame yet; starting the screen cast's reader again", file=sys.stderr,
					flush=True)
				self.caster.kill()
				restarted = True
		with open(path + ".new", "wb") as out:
			out.write(b"P6\n%d %d\n255\n" % self.size)
			out.write(frame)
		os.rename(path + ".new", path)


def serve(path, connector, size):
	session = Session(connector)
	session.watch(tuple(map(int, size.split("x"))), path + ".caster")
	# Ended, it ends its screen cast's reader too.
	signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
	try:
		answer(path, session)
	finally:
		session.stop()


def answer(path, session):
	server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
	if os.path.exists(path):
		os.unlink(path)
	server.bind(path)
	server.listen(4)
	print("ready", flush=True)
	while True:
		client, _ = server.accept()
		with client, client.makefile("rw") as stream:
			words = stream.readline().split()
			try:
				if words and words[0] == "key":
					session.key(words[1:])
				elif len(words) == 2 and words[0] == "shot":
					session.shot(words[1])
				else:
					raise ValueError("no request %s" % " ".join(words))
				stream.write("ok\n")
			except Exception as error:  # the asker reports it; the session goes on
				stream.write("error %s\n" % str(error).replace("\n", " "))


def ask(path, words):
	client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
	client.connect(path)
	with client, client.makefile("rw") as stream:
		stream.write(" ".join(words) + "\n")
		stream.flush()
		answer = stream.readline().strip()
	if answer != "ok":
		print(answer or "no answer", file=sys.stderr)
		return 1
	return 0


def main(argv):
	if len(argv) == 5 and argv[1] == "serve":
		serve(argv[2], argv[3], argv[4])
		return 0
	if len(argv) >= 4 and argv[1] == "ask":
		return ask(argv[2], argv[3:])
	print("usage: mutter.py serve <socket> <connector> <WxH> | ask <socket> <request...>",
		file=sys.stderr)
	return 2


if __name__ == "__main__":
	sys.exit(main(sys.argv))
