# Keyboards that come and go under headless sway: each key by a wtype of its own, as an on-screen
# keyboard, a remote desktop or a keyboard plugged in again adds a keyboard to the seat and takes
# it away. Sourced after lib.sh, e2e_init and sway.sh's sway_init.
#
#   keyboards_runs <runs> <keys> <busy> <program...>   starts a fresh sway for each run, the
#                              program in it (with XWayland's DISPLAY when KEYBOARDS_PLAIN is
#                              set, natively otherwise), sends it <keys> keys one wtype each,
#                              <busy> busy loops running meanwhile as the load, then SIGTERM;
#                              counts in $KEYBOARD_CRASHES the runs ended by a signal other than
#                              that SIGTERM

# keyboards_display: in $KEYBOARDS_DISPLAY, XWayland's DISPLAY when KEYBOARDS_PLAIN is set
keyboards_display() {
	KEYBOARDS_DISPLAY=()
	if [ -n "${KEYBOARDS_PLAIN:-}" ]; then
		sway_x11_display
		KEYBOARDS_DISPLAY=(DISPLAY="$SWAY_DISPLAY")
	fi
}

# keyboards_start <run> <program...>: the program in the session, its pid in $E2E_PID, once sway
# has its window (or it has ended)
keyboards_start() {
	local run=$1 deadline=$((SECONDS + E2E_TIMEOUT))
	shift
	e2e_start "${as_user[@]}" "${user_env[@]}" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
		"${KEYBOARDS_DISPLAY[@]}" SDL_AUDIODRIVER=dummy "$@"
	until run_user swaymsg -t get_tree 2>/dev/null | grep -q "\"pid\": $E2E_PID,"; do
		kill -0 "$E2E_PID" 2>/dev/null || break
		[ "$SECONDS" -lt "$deadline" ] || e2e_fail "run $run: no window"
		sleep 0.1
	done
}

keyboards_runs() {	# keyboards_runs <runs> <keys> <busy> <program...>
	local runs=$1 keys=$2 busy=$3 run key program status load=()
	shift 3
	KEYBOARD_CRASHES=0
	for ((key = 0; key < busy; key++)); do
		nice -n 10 sh -c 'while :; do :; done' &
		load+=($!)
		e2e_track $!
	done
	for ((run = 1; run <= runs; run++)); do
		sway_start_bare
		keyboards_display
		keyboards_start "$run" "$@"
		program=$E2E_PID
		for ((key = 0; key < keys; key++)); do
			kill -0 "$program" 2>/dev/null || break
			run_user wtype a >/dev/null 2>&1
		done
		kill -TERM "$program" 2>/dev/null
		e2e_wait_exit "$program"
		status=$E2E_STATUS
		if [ "$status" -gt 128 ] && [ "$status" -ne 143 ]; then
			KEYBOARD_CRASHES=$((KEYBOARD_CRASHES + 1))
			echo "  run $run: ended by signal $((status - 128))"
		fi
		kill "$SWAY_PID"
		wait "$SWAY_PID" 2>/dev/null
	done
	kill "${load[@]}" 2>/dev/null
}

#   keyboards_second_start <runs> <program...>   a sway holding a keyboard for each run; the
#                              program started, a key sent by a wtype of its own, the program
#                              ended; then started again: counts in $KEYBOARD_CRASHES the second
#                              starts ended by a signal
keyboards_second_start() {	# keyboards_second_start <runs> <program...>
	local runs=$1 run round program
	shift
	KEYBOARD_CRASHES=0
	for ((run = 1; run <= runs; run++)); do
		sway_start
		keyboards_display
		for round in 1 2; do
			keyboards_start "$run" "$@"
			program=$E2E_PID
			[ "$round" = 2 ] || run_user wtype a >/dev/null 2>&1
			sleep 0.5
			kill -TERM "$program" 2>/dev/null
			e2e_wait_exit "$program"
		done
		if [ "$E2E_STATUS" -gt 128 ] && [ "$E2E_STATUS" -ne 143 ]; then
			KEYBOARD_CRASHES=$((KEYBOARD_CRASHES + 1))
			echo "  run $run: the second start ended by signal $((E2E_STATUS - 128))"
		fi
		kill "$SWAY_PID"
		wait "$SWAY_PID" 2>/dev/null
	done
}
