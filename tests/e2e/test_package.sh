#!/usr/bin/env bash
# The Debian package: cpack makes pelmora_<version>_<arch>.deb without a warning, lintian finds no
# error or warning in it, nor a program built or stripped otherwise than Debian's are, apt-get
# installs it into this machine in Debian's layout, the installed game starts from
# /usr/games and finds its cues, and apt-get remove takes every file of it away again. Needs root;
# the package is removed again however the test ends.
source "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)

skip() {
	echo "SKIP: $*"
	exit 77
}
[ "$(id -u)" -eq 0 ] || skip "installing the package needs root"
for tool in dpkg dpkg-deb dpkg-query apt-get cpack strace; do
	command -v "$tool" >/dev/null || skip "the package test needs $tool"
done

e2e_game_init "$@"

# Another run of this test, from any build tree, waits for this one.
locks=/run/lock
[ -d "$locks" ] || locks=/tmp
exec 9>"$locks/pelmora-package-test.lock" || e2e_fail "cannot open the test's lock"
flock -w 600 9 || e2e_fail "another package test holds the lock"

package_state() {	# dpkg's state of the package: installed, not-installed, half-installed...
	dpkg-query -W -f='${db:Status-Status}' pelmora 2>/dev/null || echo not-installed
}
[ "$(package_state)" = not-installed ] \
	|| skip "a pelmora package is installed on this machine; the test would replace it"

ours=no
package_cleanup() {
	local status=$?
	e2e_stop_all
	if [ "$ours" = yes ] && [ "$(package_state)" != not-installed ]; then
		echo "removing the package the test installed" >&2
		apt_get remove -y pelmora >"$E2E_DIR/remove.log" 2>&1 \
			|| dpkg --remove --force-remove-reinstreq pelmora >>"$E2E_DIR/remove.log" 2>&1 \
			|| { cat "$E2E_DIR/remove.log" >&2; echo "the package could not be removed" >&2; }
	fi
	(exit "$status")
	e2e_game_cleanup
}
trap package_cleanup EXIT

apt_get() {
	DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=300 "$@"
}

# The package, built in a folder of the test's own.
packages="$E2E_DIR/packages"
cpack -B "$packages" --config "$E2E_BUILD/CPackConfig.cmake" >"$E2E_DIR/cpack.log" 2>&1 \
	|| { cat "$E2E_DIR/cpack.log" >&2; e2e_fail "cpack failed"; }
version=$(sed -n 's/^#define PELMORA_VERSION "\(.*\)"$/\1/p' "$here/../../app/Version.h")
[ -n "$version" ] || e2e_fail "no PELMORA_VERSION in app/Version.h"
deb="$packages/pelmora_${version}_$(dpkg --print-architecture).deb"
[ -s "$deb" ] || { ls "$packages" >&2; e2e_fail "cpack made no ${deb##*/}"; }
! grep -A12 'CMake Warning' "$E2E_DIR/cpack.log" >&2 || e2e_fail "cpack warns"

field() {
	dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = pelmora ] || e2e_fail "the package is called $(field Package)"
[ "$(field Version)" = "$version" ] || e2e_fail "the package's version is $(field Version)"
[ "$(field Section)" = games ] || e2e_fail "the package's section is $(field Section)"
depends=$(field Depends)
for needed in fonts-dejavu-core libsdl2-2.0-0 libfreetype6 libfontconfig1 libsndfile1 libc6; do
	[[ ", $depends," == *", $needed"[\ ,]* ]] \
		|| e2e_fail "the package does not depend on $needed: $depends"
done
[ "$(field Recommends)" = "libdecor-0-plugin-1-cairo | libdecor-0-plugin-1-gtk" ] \
	|| e2e_fail "the package recommends \"$(field Recommends)\", not libdecor's plugins"
[[ "$(field Maintainer)" == *Pelmora* ]] || e2e_fail "the maintainer is $(field Maintainer)"
[ "$(field Description | wc -l)" -ge 3 ] || e2e_fail "the package has no real description"

if command -v lintian >/dev/null; then
	lintian --fail-on error,warning "$deb" >"$E2E_DIR/lintian.log" 2>&1 \
		|| { cat "$E2E_DIR/lintian.log" >&2; e2e_fail "lintian finds fault with the package"; }
	# Built and stripped as Debian builds its own: not even an information tag on either.
	lintian -I --pedantic "$deb" >"$E2E_DIR/lintian-info.log" 2>&1
	if grep -E '^[EWIP]: [^ ]+: (hardening-|binary-has-unneeded-section|unstripped-)' \
		"$E2E_DIR/lintian-info.log" >&2; then
		e2e_fail "lintian finds the program built or stripped otherwise than Debian's are"
	fi
else
	echo "lintian is not installed: the package is not checked by it"
fi

# What the package holds: its files must be new to this machine, and the folders it brings that
# the machine does not have yet must go again with it.
files=()
new_folders=()
while read -r mode _ _ _ _ path _; do
	path=${path#.}
	path=${path%/}
	[ -n "$path" ] || continue
	if [ "${mode:0:1}" = d ]; then
		[ -d "$path" ] || new_folders+=("$path")
	else
		[ ! -e "$path" ] && [ ! -L "$path" ] \
			|| skip "$path is on this machine already; the package would take it over"
		files+=("$path")
	fi
done < <(dpkg-deb -c "$deb")
for path in /usr/games/pelmora /usr/lib/pelmora/pelmora /usr/lib/pelmora/sounds/drop.aiff \
	/usr/share/applications/com.vorlund.Pelmora.desktop \
	/usr/share/icons/hicolor/48x48/apps/pelmora.png \
	/usr/share/metainfo/com.vorlund.Pelmora.metainfo.xml /usr/share/man/man6/pelmora.6.gz \
	/usr/share/doc/pelmora/copyright /usr/share/doc/pelmora/changelog.gz \
	/usr/share/locale/de/LC_MESSAGES/pelmora.mo /usr/share/locale/pt_BR/LC_MESSAGES/pelmora.mo; do
	printf '%s\n' "${files[@]}" | grep -qx "$path" || e2e_fail "the package holds no $path"
done

# As the README says it.
ours=yes
(cd "$packages" && apt_get install -y --no-install-recommends ./pelmora_*.deb) \
	>"$E2E_DIR/apt.log" 2>&1 \
	|| { cat "$E2E_DIR/apt.log" >&2; e2e_fail "apt-get install failed"; }
[ "$(package_state)" = installed ] \
	|| e2e_fail "the package is $(package_state) after apt-get install"

e2e_installed_program /usr/games/pelmora /usr/lib/pelmora
e2e_installed_data /usr/share /usr/share/man/man6/pelmora.6.gz
source "$here/language.sh"
e2e_installed_translations /usr/share /usr/games/pelmora
e2e_installed_cues /usr/games/pelmora /usr/lib/pelmora/sounds

apt_get remove -y pelmora >"$E2E_DIR/apt.log" 2>&1 \
	|| { cat "$E2E_DIR/apt.log" >&2; e2e_fail "apt-get remove failed"; }
[ "$(package_state)" = not-installed ] \
	|| e2e_fail "the package is $(package_state) after apt-get remove"
for path in "${files[@]}" "${new_folders[@]}" /var/lib/dpkg/info/pelmora.*; do
	[ ! -e "$path" ] && [ ! -L "$path" ] || e2e_fail "apt-get remove left $path behind"
done
echo "PASS"
