#!/usr/bin/env bash
# The options are answered before any display is opened: --help and --version print on stdout
# with status 0, anything else prints the one-line usage on stderr with status 2. None of them
# starts the game or writes its settings.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
game="$E2E_BUILD/app/pelmora"
[ -x "$game" ] || e2e_fail "no game at $game"
version=$(sed -n 's/^#define PELMORA_VERSION "\(.*\)"$/\1/p' "$E2E_LIB_DIR/../../app/Version.h")
[ -n "$version" ] || e2e_fail "no version in app/Version.h"
usage="usage: pelmora [--help | --version]"

# arguments; status; what stdout's first line is ("" for nothing); stderr
cases=(
	"--help;0;$usage;"
	"-h;0;$usage;"
	"--version;0;Pelmora $version;"
	"--helpx;2;;$usage"
	"--Version;2;;$usage"
	"-v;2;;$usage"
	"help;2;;$usage"
	"--;2;;$usage"
	";2;;$usage"
	"--help --version;2;;$usage"
	"--version extra;2;;$usage"
)
for entry in "${cases[@]}"; do
	IFS=';' read -r arguments want_status want_out want_err <<<"$entry"
	if [ -z "$arguments" ]; then
		args=("")
	else
		read -ra args <<<"$arguments"
	fi
	status=0
	env -u DISPLAY -u WAYLAND_DISPLAY timeout "$E2E_TIMEOUT" "$game" "${args[@]}" \
		>"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
	what="pelmora ${arguments:-\"\"}"
	[ "$status" -eq "$want_status" ] \
		|| e2e_fail "$what: status $status, expected $want_status; stderr: $(cat "$E2E_DIR/err")"
	if [ -n "$want_out" ]; then
		[ "$(head -n 1 "$E2E_DIR/out")" = "$want_out" ] \
			|| e2e_fail "$what: stdout begins \"$(head -n 1 "$E2E_DIR/out")\""
	else
		[ ! -s "$E2E_DIR/out" ] || e2e_fail "$what: unexpected output: $(cat "$E2E_DIR/out")"
	fi
	if [ -n "$want_err" ]; then
		[ "$(cat "$E2E_DIR/err")" = "$want_err" ] \
			|| e2e_fail "$what: stderr is \"$(cat "$E2E_DIR/err")\", expected the usage line"
	else
		[ ! -s "$E2E_DIR/err" ] || e2e_fail "$what: unexpected stderr: $(cat "$E2E_DIR/err")"
	fi
done

# The help names both options and the manual page.
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --help >"$E2E_DIR/out"
for word in --help --version "pelmora(6)"; do
	grep -qF -- "$word" "$E2E_DIR/out" || e2e_fail "the help does not mention $word"
done
# A stdout that cannot be written is a failure, not a silent success.
if [ -w /dev/full ]; then
	status=0
	env -u DISPLAY -u WAYLAND_DISPLAY "$game" --version >/dev/full 2>/dev/null || status=$?
	[ "$status" -ne 0 ] || e2e_fail "--version into a full device exits with status 0"
fi
[ -z "$(ls -A "$XDG_CONFIG_HOME")" ] || e2e_fail "an option wrote settings: $(ls -A "$XDG_CONFIG_HOME")"
echo "PASS"
