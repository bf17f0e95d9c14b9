#!/usr/bin/env bash
# The parts of the Debian 13 pass that run inside its root (see debian13.sh, which starts this
# in the chroot): inside.sh <part> <build tree> <folder of the package>.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sources=$(cd "$here/../.." && pwd)
part=$1 build=$2 packages=$3

release=$(. /etc/os-release && echo "$VERSION_ID $VERSION_CODENAME")
[ "$release" = "13 trixie" ] || { echo "FAIL: this root is Debian \"$release\"" >&2; exit 1; }

apt_get() {
	apt-get -q -y -o DPkg::Lock::Timeout=300 "$@"
}

# The SDL the game runs on here and what it does about the older SDL's ways, in the line that
# PELMORA_SDL_DEBUG=1 makes it print ("SDL 2.32.4, built with 2.26.5: ...").
check_sdl_line() {	# check_sdl_line <stderr file> <what the line must say...>
	local line
	line=$(grep '^pelmora: SDL ' "$1")
	local running
	running=$(dpkg-query -W -f='${Version}' libsdl2-2.0-0 | sed 's/[+~-].*//')
	[[ "$line" == "pelmora: SDL $running, "* ]] \
		|| e2e_fail "the game does not say it runs on SDL $running: ${line:-nothing}"
	shift
	local said
	for said in "$@"; do
		[[ "$line" == *"$said"* ]] || e2e_fail "the game's SDL line does not say \"$said\": $line"
	done
	echo "$line"
}

install_package() {
	local deb
	deb=$(ls "$packages"/pelmora_*.deb 2>/dev/null | head -n 1)
	[ -n "$deb" ] || e2e_fail "no package in $packages"
	# As the README says it, the libraries from Debian 13's archive.
	(cd "$packages" && apt_get install --no-install-recommends "./${deb##*/}") \
		>"$E2E_DIR/apt.log" 2>&1 || { cat "$E2E_DIR/apt.log" >&2; e2e_fail "apt-get install failed"; }
	[ "$(dpkg-query -W -f='${db:Status-Status}' pelmora 2>/dev/null)" = installed ] \
		|| e2e_fail "the package is not installed after apt-get install"
	files=()
	while read -r mode _ _ _ _ path _; do
		path=${path#.}
		path=${path%/}
		[ -n "$path" ] && [ "${mode:0:1}" != d ] && files+=("$path")
	done < <(dpkg-deb -c "$deb")
}

# The suite's own cases, the build tree's game on the SDL installed: the pictures at 1x (the
# reviewed German ones) and 2x, keys and layouts, the name window, the key window, the menus by
# keyboard, a second run, the display lost (X11 and Wayland), a virtual pad, and natively under
# sway at scale 1 and 2, pixel for pixel; then the menu bar on X11 at 1x and 2x as the README's
# pictures have it. What fails goes to $failed.
run_checks() {	# run_checks <the SDL's name>
	local name log started
	for name in language_de game_scale game_keys layout_us layout_de layout_fr layout_ru \
			game_high_score wm_focus_after_name game_quit window_key game_rebind \
			game_menu_keyboard saves_two_runs saves_display_lost game_controller \
			wayland_sway wayland_scale wayland_display_lost; do
		log="$E2E_DIR/$name.log"
		started=$SECONDS
		if bash "$sources/tests/e2e/test_$name.sh" "$build" >"$log" 2>&1; then
			echo "$1: pass: $name ($((SECONDS - started)) s)"
		else
			echo "$1: FAIL: $name ($((SECONDS - started)) s):"
			tail -n 15 "$log" | sed 's/^/    /'
			failed+=("$name on $1")
		fi
	done
	local n picture width rows
	for n in 1 2; do
		picture=pelmora.png
		[ "$n" -eq 1 ] || picture=pelmora-${n}x.png
		width=$((324 * n)) rows=$((20 * n))
		convert "$sources/docs/screenshots/$picture" -crop "${width}x$rows+0+0" +repage \
			"$E2E_DIR/menu-bar-$n.png" || e2e_fail "cannot cut $picture"
		E2E_SCALE=$n PELMORA_SCALE=$n e2e_game_start
		if DISPLAY="$DISPLAY" E2E_SCREEN="$E2E_SCREEN" E2E_TIMEOUT="$E2E_TIMEOUT" \
				E2E_SEEN="$E2E_DIR/seen-$n.png" python3 "$E2E_LIB_DIR/picture.py" wait-match \
				"$E2E_GAME_X" "$E2E_GAME_Y" "$width" "$rows" "$E2E_DIR/menu-bar-$n.png"; then
			echo "$1: pass: the menu bar on X11 at ${n}x is $picture's"
		else
			echo "$1: FAIL: the menu bar on X11 at ${n}x is not $picture's"
			failed+=("the X11 picture at ${n}x on $1")
		fi
		e2e_game_quit
	done
}

case "$part" in
package)
	source "$sources/tests/e2e/lib.sh"
	e2e_game_init "$build"
	install_package
	e2e_installed_program /usr/games/pelmora /usr/lib/pelmora
	e2e_installed_data /usr/share /usr/share/man/man6/pelmora.6.gz
	source "$sources/tests/e2e/language.sh"
	e2e_installed_translations /usr/share /usr/games/pelmora
	e2e_installed_cues /usr/games/pelmora /usr/lib/pelmora/sounds

	# A short game whose score enters the table, a typed name, stored; and the branch the game
	# takes for this SDL on X11.
	settings=$(e2e_settings)
	e2e_prefs write "$settings" 'score:LONG=[0, 0, 0, 0, 0, 0, 0, 0, 0, 0]' \
		'name:CSTR=["--", "--", "--", "--", "--", "--", "--", "--", "--", "--"]'
	e2e_game_start env PELMORA_SDL_DEBUG=1 /usr/games/pelmora
	debug_file=$(ls "$E2E_DIR"/stderr.* | tail -n 1)
	e2e_game_to_names
	e2e_focus "$E2E_NAMES"
	e2e_key t r i x i e minus 1 3 Return
	e2e_wait_gone "$E2E_NAMES"
	e2e_game wait-text >/dev/null || e2e_fail "no GAME OVER"
	check_sdl_line "$debug_file" "video x11" "empty Compose table"
	mv "$debug_file" "$E2E_DIR/sdl-line"
	e2e_game_quit
	stored=$(e2e_prefs get "$settings" name 0)
	[ "$stored" = TRIXIE-13 ] || e2e_fail "the name stored is \"$stored\", not \"TRIXIE-13\""

	apt_get remove pelmora >"$E2E_DIR/apt.log" 2>&1 \
		|| { cat "$E2E_DIR/apt.log" >&2; e2e_fail "apt-get remove failed"; }
	[ "$(dpkg-query -W -f='${db:Status-Status}' pelmora 2>/dev/null || echo not-installed)" \
		= not-installed ] || e2e_fail "the package is still there after apt-get remove"
	for path in "${files[@]}"; do
		[ ! -e "$path" ] && [ ! -L "$path" ] || e2e_fail "apt-get remove left $path behind"
	done
	echo "PASS"
	;;
wayland)
	# The suite's own case, with this root's SDL under the build tree's game.
	source "$sources/tests/e2e/lib.sh"
	e2e_init "$build"
	install_package
	bash "$sources/tests/e2e/test_wayland_sway.sh" "$build" || e2e_fail "test_wayland_sway.sh failed"
	# Keyboards that come and go, natively on this SDL (no XWayland in this root): the keys'
	# crash counted, a start after a keyboard came and went clean.
	KEYBOARDS_XWAYLAND=0 KEYBOARDS_SECOND_START_CLEAN=1 \
		bash "$sources/tests/e2e/test_wayland_keyboards.sh" "$build" || e2e_fail "test_wayland_keyboards.sh failed"
	# The branch taken natively.
	source "$E2E_LIB_DIR/sway.sh"
	sway_init
	sway_start
	sway_game_start "$W/stderr" PELMORA_SDL_DEBUG=1
	type_keys -M ctrl q -m ctrl
	e2e_wait_exit "$SWAY_GAME_PID"
	[ "$E2E_STATUS" -eq 0 ] || e2e_fail "the game ended with status $E2E_STATUS"
	# SDL 2.32 gives a toplevel its fixed size itself, but not its parent.
	check_sdl_line "$W/stderr" "video wayland" "Wayland limits at the show by SDL" \
		"parent asked after the show"
	echo "PASS"
	;;
sdl2compat)
	# The game on SDL3 through sdl2-compat, which stands in for libsdl2-2.0-0 as Debian 13
	# offers it (from the root's downloads); the same checks first on Debian 13's SDL2.
	# Room for the main window at scale 2.
	export E2E_SCREEN=1920x1200x24
	source "$sources/tests/e2e/lib.sh"
	e2e_game_init "$build"
	install_package
	failed=()
	run_checks "SDL $(dpkg-query -W -f='${Version}' libsdl2-2.0-0 | sed 's/[+~-].*//')"
	apt_get install --no-install-recommends libsdl2-compat-shim >"$E2E_DIR/apt.log" 2>&1 \
		|| { cat "$E2E_DIR/apt.log" >&2; e2e_fail "apt-get install libsdl2-compat-shim failed"; }
	[ "$(dpkg-query -W -f='${db:Status-Status}' libsdl2-2.0-0 2>/dev/null || echo gone)" != installed ] \
		|| e2e_fail "libsdl2-2.0-0 is still installed beside libsdl2-compat-shim"
	compat=$(dpkg-query -W -f='${Version}' libsdl2-compat-shim | sed 's/[+~-].*//')
	sdl3=$(dpkg-query -W -f='${Version}' libsdl3-0 | sed 's/[+~-].*//')
	echo "sdl2-compat $compat over SDL $sdl3"
	# sdl2-compat itself, a bare SDL2 program: the focus handed back, and the X key events.
	bare=${#E2E_PIDS[@]}
	e2e_start "$build/tests/e2e/programs/e2e_sdl_key_focus"
	bare_pid=$E2E_PID
	bare_window=$(e2e_window "SDL key focus") || exit 1
	e2e_focus "$bare_window"
	e2e_key Return
	dialog=$(e2e_window "SDL key focus dialog") || exit 1
	e2e_key Return
	e2e_wait_gone "$dialog"
	kill -TERM "$bare_pid"
	e2e_wait_exit "$bare_pid"
	echo "a bare SDL2 program on sdl2-compat: $(grep '^x focus' "$E2E_DIR/stdout.$bare")"
	rm -f "$E2E_DIR/stdout.$bare" "$E2E_DIR/stderr.$bare"
	bare=${#E2E_PIDS[@]}
	e2e_start "$build/tests/e2e/programs/e2e_sdl_key_focus" audio
	bare_pid=$E2E_PID
	bare_window=$(e2e_window "SDL key focus") || exit 1
	e2e_focus "$bare_window"
	e2e_key a Escape
	e2e_wait_exit "$bare_pid"
	echo "a bare SDL2 program on sdl2-compat, audio started: $(grep -c '^syswm KeyPress' \
		"$E2E_DIR/stdout.$bare") X key presses for $(grep -c '^key down' "$E2E_DIR/stdout.$bare") keys"
	rm -f "$E2E_DIR/stdout.$bare" "$E2E_DIR/stderr.$bare"

	# The installed game plays its cues (the dummy driver) and ends by Ctrl+Q after a name.
	e2e_installed_cues /usr/games/pelmora /usr/lib/pelmora/sounds
	# The SDL line says what is underneath.
	e2e_game_start env PELMORA_SDL_DEBUG=1 /usr/games/pelmora
	debug_file=$(ls "$E2E_DIR"/stderr.* | tail -n 1)
	line=$(grep '^pelmora: SDL ' "$debug_file")
	echo "$line"
	mv "$debug_file" "$E2E_DIR/sdl-line"
	e2e_game_quit
	[[ "$line" == "pelmora: SDL $compat (sdl2-compat over SDL $sdl3), "*"video x11"* ]] || {
		echo "FAIL: the game does not say it runs on sdl2-compat $compat over SDL $sdl3"
		failed+=("the SDL line")
	}
	run_checks "sdl2-compat $compat"
	# Natively: the Wayland windows in logical units, as on SDL2.
	source "$E2E_LIB_DIR/sway.sh"
	sway_init
	sway_start
	sway_game_start "$W/stderr" PELMORA_SDL_DEBUG=1
	type_keys -M ctrl q -m ctrl
	e2e_wait_exit "$SWAY_GAME_PID"
	[ "$E2E_STATUS" -eq 0 ] || e2e_fail "natively, the game ended with status $E2E_STATUS"
	line=$(grep '^pelmora: SDL ' "$W/stderr")
	echo "$line"
	for said in "video wayland" "Wayland limits at the show by SDL" "windows in logical units"; do
		[[ "$line" == "pelmora: SDL $compat (sdl2-compat over SDL $sdl3), "*"$said"* ]] || {
			echo "FAIL: natively, the game's SDL line does not say \"$said\""
			failed+=("the native SDL line")
		}
	done
	[ ${#failed[@]} -eq 0 ] || e2e_fail "${failed[*]}"
	echo "PASS"
	;;
source)
	# A plain tree as CMakePresets.json has it, warnings as errors, and its tests but the
	# end-to-end ones.
	tree=/var/tmp/pelmora-build
	jobs=${PELMORA_JOBS:-$(nproc)}
	echo "$(gcc --version | head -n 1); SDL $(pkg-config --modversion sdl2)"
	cmake -S "$sources" -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_TESTS=ON \
		-DPELMORA_BENCH=ON -DPELMORA_WERROR=ON >/var/tmp/configure.log 2>&1 \
		|| { cat /var/tmp/configure.log >&2; echo "FAIL: cmake failed" >&2; exit 1; }
	cmake --build "$tree" -j"$jobs" >/var/tmp/build.log 2>&1 \
		|| { grep -B2 -A12 -E 'error|warning' /var/tmp/build.log | head -n 200 >&2
			echo "FAIL: the build failed on Debian 13" >&2; exit 1; }
	ctest --test-dir "$tree" -j"$jobs" --output-on-failure -LE 'e2e|debian13' \
		|| { echo "FAIL: the unit tests fail on Debian 13" >&2; exit 1; }
	echo "PASS"
	;;
*)
	echo "FAIL: no part $part" >&2
	exit 1
	;;
esac
