# The KDE tests' session: headless KWin 5.27 (its virtual backend) on a private session bus, with
# the XWayland it starts. Sourced by test_wayland_kwin*.sh after lib.sh and e2e_init; desktop.sh
# has the rest.
#
#   kwin_init                  skips (77) as desktop_init does, or without kwin_wayland or
#                              kbuildsycoca5
#   kwin_start <scale> [xwayland-scale]   the session with one output of 1280x1000 logical pixels
#                              at that scale; with "xwayland-scale", X programs are shown 1:1 and
#                              scale themselves (kwinrc's [Xwayland] Scale, KDE's "apply scaling
#                              themselves"), else KWin enlarges them. KWin's pid in $KWIN_PID
#   desktop_keys <keys...>     keys through KWin's fake input
#   desktop_shot <ppm>         the output through org.kde.KWin.ScreenShot2, in its own pixels

kwin_init() {
	source "$E2E_LIB_DIR/desktop.sh"
	desktop_init kwin kwin_wayland kbuildsycoca5 xdotool
	# The installed binary carries the file capability cap_sys_resource, which a container may not
	# grant ("Operation not permitted"); a copy has none.
	cp "$(command -v kwin_wayland)" "$W/kwin_wayland" || e2e_fail "cannot copy kwin_wayland"
	# KWin lets a program take pictures when a desktop entry of its executable asks for that
	# interface, as screenshot tools' entries do: the tests' own copy of Python, under a name of
	# its own (the system's Python has an entry already, which KWin would take).
	cp "$(readlink -f "$PYTHON")" "$W/pelmora-e2e-python" || e2e_fail "cannot copy Python"
	chmod a+rx "$W/kwin_wayland" "$W/pelmora-e2e-python"
	mkdir -p "$W/home/.local/share/applications"
	cat >"$W/home/.local/share/applications/pelmora-e2e-screen.desktop" <<-EOF
	[Desktop Entry]
	Type=Application
	Name=Pelmora end-to-end tests
	Exec=$W/pelmora-e2e-python
	NoDisplay=true
	X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
	EOF
	[ ${#as_user[@]} -eq 0 ] || chown -R nobody "$W/home"
	run_user kbuildsycoca5 >"$W/kbuildsycoca5.log" 2>&1 \
		|| { cat "$W/kbuildsycoca5.log" >&2; e2e_fail "kbuildsycoca5 failed"; }
}

kwin_start() {	# kwin_start <scale> [xwayland-scale]
	local scale=$1
	if [ "${2:-}" = xwayland-scale ]; then
		printf '[Xwayland]\nScale=%s\n' "$scale" >"$W/config/kwinrc"
	else
		rm -f "$W/config/kwinrc"
	fi
	[ ${#as_user[@]} -eq 0 ] || chown -R nobody "$W/config"
	desktop_session_bus
	rm -f "$W"/run/pelmora-kwin*
	WAYLAND_DISPLAY=pelmora-kwin
	"${as_user[@]}" "${user_env[@]}" DBUS_SESSION_BUS_ADDRESS="$BUS" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
		"$W/kwin_wayland" --virtual --xwayland --width 1280 --height 1000 --scale "$scale" \
		--socket "$WAYLAND_DISPLAY" --no-lockscreen --no-global-shortcuts >"$W/kwin.log" 2>&1 &
	e2e_track $!
	KWIN_PID=$!
	local deadline=$((SECONDS + E2E_TIMEOUT)) xwayland=""
	# Its XWayland is its child; the display is on its command line.
	until [ -S "$W/run/$WAYLAND_DISPLAY" ] && xwayland=$(pgrep -P "$KWIN_PID" -x Xwayland) \
		&& X_DISPLAY=$(tr '\0' '\n' <"/proc/$xwayland/cmdline" | grep -m 1 '^:[0-9]*$') \
		&& run_x xprop -root >/dev/null 2>&1; do
		kill -0 "$KWIN_PID" 2>/dev/null || { cat "$W/kwin.log" >&2; e2e_fail "KWin did not start"; }
		[ "$SECONDS" -lt "$deadline" ] || { cat "$W/kwin.log" >&2; e2e_fail "KWin does not answer"; }
		sleep 0.1
	done
	X_AUTHORITY=""
	rm -f "$W/run/keys"
	"${as_user[@]}" "${user_env[@]}" DBUS_SESSION_BUS_ADDRESS="$BUS" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
		"$W/pelmora-e2e-python" "$W/kwin.py" serve "$W/run/keys" >"$W/keys.log" 2>&1 &
	e2e_track $!
	local helper=$!
	until [ -S "$W/run/keys" ]; do
		kill -0 "$helper" 2>/dev/null || { cat "$W/keys.log" >&2; e2e_fail "no fake input"; }
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "the fake input does not answer"
		sleep 0.1
	done
	# The fake keyboard comes with its first key: one that types nothing, before the game.
	desktop_keys Shift_L
}

desktop_keys() {	# desktop_keys <keys...>
	run_user "$PYTHON" "$W/kwin.py" ask "$W/run/keys" key "$@" || e2e_fail "cannot send keys $*"
}

desktop_shot() {	# desktop_shot <ppm>
	run_user "$PYTHON" "$W/kwin.py" ask "$W/run/keys" shot "$1"
}
