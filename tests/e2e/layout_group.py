# Locks the keyboard's layout group, as a desktop's layout switcher does.
#   layout_group.py <group>   0 the first layout; status 1 when the display or the lock fails
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
	sys.exit(1)
XKB_USE_CORE_KBD = 0x100
ok = x.XkbLockGroup(display, XKB_USE_CORE_KBD, int(sys.argv[1]))
x.XSync(display, 0)
x.XCloseDisplay(display)
sys.exit(0 if ok else 1)
