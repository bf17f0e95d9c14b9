# The settings file: a flattened message, BeOS R5 format, little-endian. The end-to-end tests' own
# reader and writer, independent of the game's, so that a fault in one shows against the other.
#   settings_file.py write <file> [name:TYPE=value | name:DEL]...  the fresh store with changes
#   settings_file.py check <file>                the file loads and holds every key with its type
#   settings_file.py get <file> <name> [index]   the field's values, one a line
#   settings_file.py dump <file>                 every field
# (tests/e2e/lib.sh calls it as e2e_prefs, and says more.)
import struct, sys

MAGIC = b"1BOF"
FIXED = {"BOOL": ("<?", 1), "BYTE": ("<b", 1), "SHRT": ("<h", 2), "LONG": ("<i", 4),
	"LLNG": ("<q", 8), "FLOT": ("<f", 4), "DBLE": ("<d", 8)}
KEYS = [("score", "LONG", 10), ("name", "CSTR", 10), ("number_of_scores", "LONG", 1),
	("left", "BYTE", 1), ("right", "BYTE", 1), ("fast", "BYTE", 1), ("drop", "BYTE", 1),
	("ccw", "BYTE", 1), ("cw", "BYTE", 1), ("show_next", "BOOL", 1), ("sounds_on", "BOOL", 1),
	("start_level", "LONG", 1), ("rows_of_debris", "LONG", 1), ("version", "CSTR", 1)]
DEFAULTS = {"score": [0] * 10, "name": ["--"] * 10, "number_of_scores": [10], "left": [74],
	"right": [76], "fast": [75], "drop": [32], "ccw": [85], "cw": [79], "show_next": [True],
	"sounds_on": [True], "start_level": [1], "rows_of_debris": [0], "version": ["2.0"]}

def code(text):
	return struct.unpack(">I", text.encode("latin-1"))[0]

def checksum(head):
	return (struct.unpack(">I", head[0:4])[0] + struct.unpack(">I", head[4:8])[0] + head[8]) \
		& 0xFFFFFFFF

def flatten(fields):
	body = b""
	for name, type_name, values in fields:
		type_name, _, width = type_name.partition("/")
		if width:
			# TYPE/N: every item N bytes, texts padded with NULs, as files written elsewhere can be
			width = int(width)
			data = b"".join(v.to_bytes(width, "little", signed=True) if isinstance(v, int)
				else (v.encode("latin-1")[:width - 1] + b"\0" * width)[:width] for v in values)
			fixed = True
		elif type_name in FIXED:
			data = b"".join(struct.pack(FIXED[type_name][0], v) for v in values)
			fixed = True
		else:
			data, fixed = b"", False
			for value in values:
				item = (value.encode("latin-1") if isinstance(value, str) else bytes(value)) + b"\0"
				record = struct.pack("<i", len(item)) + item
				data += record + b"\0" * (-len(record) % 8)
		count = len(values)
		mini = len(data) <= 255 and count <= 255
		flags = 0x01 | (0x02 if mini else 0) | (0x04 if fixed else 0) | (0x08 if count == 1 else 0)
		number = (lambda v: struct.pack("<B", v)) if mini else (lambda v: struct.pack("<i", v))
		record = struct.pack("<BI", flags, code(type_name))
		if count != 1:
			record += number(count)
		record += number(len(data)) + struct.pack("<B", len(name)) + name.encode() + data
		body += record
	head = struct.pack("<iIB", 17 + len(body) + 1, code("pref"), 1)
	return MAGIC + struct.pack("<I", checksum(head)) + head + body + b"\0"

def unflatten(blob):
	if blob[:4] != MAGIC:
		raise ValueError("not a little-endian R5 message")
	total, what, _ = struct.unpack_from("<iIB", blob, 8)
	if what != code("pref"):
		raise ValueError("what code %08x, not pref" % what)
	if total > len(blob):
		raise ValueError("the message claims %d bytes, the file has %d" % (total, len(blob)))
	if struct.unpack_from("<I", blob, 4)[0] != checksum(blob[8:17]):
		raise ValueError("bad header checksum")
	at, fields = 17, []
	while True:
		flags = blob[at]
		at += 1
		if not flags & 0x01:
			break
		type_name = struct.pack(">I", struct.unpack_from("<I", blob, at)[0]).decode("latin-1")
		at += 4
		def number():
			nonlocal at
			if flags & 0x02:
				at += 1
				return blob[at - 1]
			at += 4
			return struct.unpack_from("<i", blob, at - 4)[0]
		count = 1 if flags & 0x08 else number()
		size = number()
		length = blob[at]
		name = blob[at + 1:at + 1 + length].decode("latin-1")
		at += 1 + length
		data = blob[at:at + size]
		at += size
		if len(data) != size or count < 1:
			raise ValueError("field %s is damaged" % name)
		if flags & 0x04:
			fmt, width = FIXED.get(type_name, (None, size // count))
			if fmt is None:
				values = [data[i * width:(i + 1) * width] for i in range(count)]
			else:
				values = [struct.unpack_from(fmt, data, i * width)[0] for i in range(count)]
		else:
			values, off = [], 0
			for _ in range(count):
				n = struct.unpack_from("<i", data, off)[0]
				item = data[off + 4:off + 4 + n]
				if n < 1 or len(item) != n:
					raise ValueError("item of %s is damaged" % name)
				values.append(item[:-1].decode("latin-1") if type_name == "CSTR" else item)
				off += 4 + n
				off += -off % 8
		if name in (f[0] for f in fields):
			raise ValueError("field %s twice" % name)
		fields.append((name, type_name, values))
	if at != total:
		raise ValueError("the message ends at %d, its header says %d" % (at, total))
	return fields

def problems(fields):
	found = {name: (t, v) for name, t, v in fields}
	out = []
	for name, type_name, count in KEYS:
		if name not in found:
			out.append("no %s" % name)
			continue
		t, v = found[name]
		# The two arrays have ten entries at least; a longer one is harmless.
		if t != type_name or len(v) < count or (count == 1 and len(v) != 1):
			out.append("%s is %s x %d, expected %s x %d" % (name, t, len(v), type_name, count))
	return out

def changed(args):
	fields = [[name, t, list(DEFAULTS[name])] for name, t, _ in KEYS]
	for arg in args:
		target, _, expression = arg.partition("=")
		name, _, type_name = target.partition(":")
		at = [i for i, f in enumerate(fields) if f[0] == name]
		if type_name == "DEL":
			fields = [f for f in fields if f[0] != name]
			continue
		value = eval(expression, {"__builtins__": {}}, {"range": range, "list": list})
		field = [name, type_name, value if isinstance(value, list) else [value]]
		if at:
			fields[at[0]] = field
		else:
			fields.append(field)
	return fields

def main(argv):
	command, path = argv[1], argv[2]
	if command == "write":
		with open(path, "wb") as f:
			f.write(flatten(changed(argv[3:])))
		return 0
	try:
		with open(path, "rb") as f:
			fields = unflatten(f.read())
	except (OSError, ValueError, struct.error, IndexError) as error:
		print("%s: %s" % (path, error))
		return 1
	if command == "check":
		for problem in problems(fields):
			print(problem)
		return 1 if problems(fields) else 0
	if command == "get":
		for name, _, values in fields:
			if name == argv[3]:
				for value in (values if len(argv) < 5 else [values[int(argv[4])]]):
					print(int(value) if isinstance(value, bool) else value)
				return 0
		print("no field %s" % argv[3])
		return 1
	if command == "dump":
		for field in fields:
			print(*field)
		return 0
	return 2

if __name__ == "__main__":
	sys.exit(main(sys.argv))
