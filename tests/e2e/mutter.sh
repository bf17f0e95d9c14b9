# The GNOME tests' session: headless mutter 43 as GNOME Shell's compositor, on a private session
# bus with PipeWire, XWayland started by mutter, and GNOME's settings daemon for X programs.
# Sourced by test_wayland_mutter.sh after lib.sh and e2e_init; desktop.sh has the rest.
#
#   mutter_init                skips (77) as desktop_init does, or without mutter, PipeWire,
#                              WirePlumber, gst-launch-1.0 or gsd-xsettings
#   mutter_start <scale> [xsettings]   the session with one virtual monitor of 1280x800 logical
#                              pixels at that scale (GNOME's own layout: a monitors.xml naming it),
#                              keys and pictures through mutter's remote desktop and screen cast;
#                              with "xsettings", gsd-xsettings publishes the scale to X programs
#                              (Xft.dpi) as in every GNOME session. mutter's pid in $MUTTER_PID
#   desktop_keys <keys...>     keys through the remote desktop's virtual keyboard
#   desktop_shot <ppm>         the monitor through the screen cast, as painted after the call

GSD_XSETTINGS=/usr/libexec/gsd-xsettings

mutter_init() {
	source "$E2E_LIB_DIR/desktop.sh"
	desktop_init mutter mutter pipewire wireplumber gst-launch-1.0 xdotool xprop
	[ -x "$GSD_XSETTINGS" ] || { echo "SKIP: $GSD_XSETTINGS is not installed"; exit 77; }
}

mutter_start() {	# mutter_start <scale> [xsettings]
	local scale=$1 xsettings=${2:-} width=$((1280 * $1)) height=$((800 * $1))
	cat >"$W/config/monitors.xml" <<-EOF
	<monitors version="2">
	  <configuration>
	    <logicalmonitor>
	      <x>0</x><y>0</y><scale>$scale</scale><primary>yes</primary>
	      <monitor>
	        <monitorspec>
	          <connector>Meta-0</connector><vendor>MetaVendor</vendor>
	          <product>MetaVirtualMonitor</product><serial>0x00</serial>
	        </monitorspec>
	        <mode><width>$width</width><height>$height</height><rate>60.000</rate></mode>
	      </monitor>
	    </logicalmonitor>
	  </configuration>
	</monitors>
	EOF
	chmod a+r "$W/config/monitors.xml"
	MUTTER_SIZE=${width}x$height
	desktop_session_bus
	"${as_user[@]}" "${user_env[@]}" DBUS_SESSION_BUS_ADDRESS="$BUS" pipewire >"$W/pipewire.log" 2>&1 &
	e2e_track $!
	"${as_user[@]}" "${user_env[@]}" DBUS_SESSION_BUS_ADDRESS="$BUS" wireplumber \
		>"$W/wireplumber.log" 2>&1 &
	e2e_track $!
	WAYLAND_DISPLAY=pelmora-mutter
	"${as_user[@]}" "${user_env[@]}" DBUS_SESSION_BUS_ADDRESS="$BUS" mutter --headless --wayland --virtual-monitor "$MUTTER_SIZE" \
		--wayland-display="$WAYLAND_DISPLAY" >"$W/mutter.log" 2>&1 &
	e2e_track $!
	MUTTER_PID=$!
	local deadline=$((SECONDS + E2E_TIMEOUT)) number
	until number=$(sed -n 's/.*Using public X11 display :\([0-9]*\).*/\1/p' "$W/mutter.log") \
		&& [ -n "$number" ] && [ -S "$W/run/$WAYLAND_DISPLAY" ]; do
		kill -0 "$MUTTER_PID" 2>/dev/null || { cat "$W/mutter.log" >&2; e2e_fail "mutter did not start"; }
		[ "$SECONDS" -lt "$deadline" ] || { cat "$W/mutter.log" >&2; e2e_fail "mutter does not answer"; }
		sleep 0.1
	done
	X_DISPLAY=:$number
	X_AUTHORITY=$(find "$W/run" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)
	[ -n "$X_AUTHORITY" ] || e2e_fail "mutter gives no X authority file"
	# XWayland starts at mutter's start; X programs can connect once it answers.
	until run_x xprop -root >/dev/null 2>&1; do
		[ "$SECONDS" -lt "$deadline" ] || { cat "$W/mutter.log" >&2; e2e_fail "no XWayland"; }
		sleep 0.1
	done
	if [ "$xsettings" = xsettings ]; then
		"${as_user[@]}" "${user_env[@]}" DBUS_SESSION_BUS_ADDRESS="$BUS" DISPLAY="$X_DISPLAY" \
			XAUTHORITY="$X_AUTHORITY" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" GSETTINGS_BACKEND=memory \
			"$GSD_XSETTINGS" >"$W/gsd-xsettings.log" 2>&1 &
		e2e_track $!
		until run_x xprop -root RESOURCE_MANAGER 2>/dev/null \
			| grep -Eq "Xft\.dpi:(\\\\t|[[:space:]])+$((96 * scale))([^0-9]|\$)"; do
			[ "$SECONDS" -lt "$deadline" ] \
				|| { cat "$W/gsd-xsettings.log" >&2; e2e_fail "gsd-xsettings publishes no Xft.dpi"; }
			sleep 0.1
		done
	fi
	rm -f "$W/run/keys"
	"${as_user[@]}" "${user_env[@]}" DBUS_SESSION_BUS_ADDRESS="$BUS" \
		"$PYTHON" "$W/mutter.py" serve "$W/run/keys" Meta-0 "$MUTTER_SIZE" \
		>"$W/keys.log" 2>&1 &
	e2e_track $!
	local helper=$!
	until [ -S "$W/run/keys" ]; do
		kill -0 "$helper" 2>/dev/null || { cat "$W/keys.log" >&2; e2e_fail "no remote desktop session"; }
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the remote desktop session does not answer"
		sleep 0.1
	done
	e2e_track "$(cat "$W/run/keys.caster")"
	# The virtual keyboard comes with its first key: one that types nothing, before the game.
	desktop_keys Shift_L
}

desktop_keys() {	# desktop_keys <keys...>
	run_user "$PYTHON" "$W/mutter.py" ask "$W/run/keys" key "$@" || e2e_fail "cannot send keys $*"
}

desktop_shot() {	# desktop_shot <ppm>
	local answer
	answer=$(run_user "$PYTHON" "$W/mutter.py" ask "$W/run/keys" shot "$1" 2>&1) && return 0
	echo "$answer" >&2
	# What PipeWire has of the cast (its nodes, their states, the links between them) and what the
	# session manager, which links the reader to mutter's stream, last said.
	run_user pw-dump 2>/dev/null | "$PYTHON" -c '
import json, sys
for o in json.load(sys.stdin):
	info = o.get("info") or {}
	props = info.get("props") or {}
	if o.get("type", "").endswith(":Node"):
		print("node", o["id"], props.get("node.name"), props.get("media.class"), info.get("state"))
	elif o.get("type", "").endswith(":Link"):
		print("link", o["id"], info.get("output-node-id"), "->", info.get("input-node-id"),
			info.get("state"), info.get("error") or "")
' >&2
	pgrep -x wireplumber >/dev/null || echo "wireplumber is not running" >&2
	grep -v '^M ' "$W/wireplumber.log" | tail -n 20 >&2
	return 1
}
