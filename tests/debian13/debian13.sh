#!/usr/bin/env bash
# The Debian 13 (trixie) pass: debian13.sh <build tree> <part>, run on the Debian 12 machine as
# root. The parts:
#   root      makes the Debian 13 roots, once: debootstrap --variant=minbase trixie from the
#             archive apt uses here, kept in <build tree>/debian13/ for the next runs
#   package   the package cpack makes from this build tree installs there with apt-get, is in
#             place, plays a game that stores a typed name, and apt-get remove takes it away
#   wayland   tests/e2e/test_wayland_sway.sh there (headless sway), on Debian 13's SDL, and
#             test_wayland_keyboards.sh natively (KEYBOARD_RUNS runs, 10)
#   sdl2compat the end-to-end tests that matter, on X11 and natively under sway at scale 1 and
#             2, on Debian 13's SDL2 and then on SDL3 through sdl2-compat (libsdl2-compat-shim
#             in libsdl2-2.0-0's stead); the package plays its cues there, and a bare SDL2
#             program shows what sdl2-compat itself does
#   source    the source builds there with its compiler, warnings as errors, and the unit tests
#             of a plain tree pass; PELMORA_DEBIAN13_SOURCE=0 skips it (and its root)
# Each run works in a copy-on-write layer (overlayfs) over a finished root, which stays as it was.
# Everything runs in a mount and process namespace of its own: its mounts and processes end with
# it, also when it is killed, and the clean-up unmounts them on every other exit.
# Exit status 77 (skipped) without root, debootstrap, unshare or overlayfs.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sources=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: $0 <build tree> <part>}" && pwd) || exit 1
part=${2:?usage: $0 <build tree> <root|package|wayland|sdl2compat|source>}

skip() {
	echo "SKIP: $*"
	exit 77
}
fail() {
	echo "FAIL: $*" >&2
	exit 1
}

case "$part" in
	root|package|wayland|sdl2compat) ;;
	source) [ "${PELMORA_DEBIAN13_SOURCE:-1}" != 0 ] \
		|| skip "PELMORA_DEBIAN13_SOURCE=0: no source build in Debian 13" ;;
	*) fail "no part \"$part\"" ;;
esac
[ "$(id -u)" -eq 0 ] || skip "the Debian 13 root needs root"
for tool in debootstrap unshare chroot mount umount flock findmnt cpack dpkg; do
	command -v "$tool" >/dev/null || skip "the Debian 13 pass needs $tool"
done
grep -qw overlay /proc/filesystems || modprobe overlay 2>/dev/null \
	|| skip "the Debian 13 pass needs overlayfs"

# Into a namespace of our own, whose mounts no one else sees; when its first process ends (this
# script, killed or not), the kernel ends the others and takes the mounts away.
# A TERM to unshare (ctest's time-out) reaches this script as TERM, for its clean-up.
if [ "$$" -ne 1 ] || [ "${PELMORA_DEBIAN13_NS:-}" != 1 ]; then
	PELMORA_DEBIAN13_NS=1 exec unshare --mount --propagation private --pid --fork \
		--kill-child=SIGTERM --mount-proc bash "$0" "$@"
fi

cache="$build/debian13"
mkdir -p "$cache" || fail "cannot make $cache"
run=""
mounted=()

# Unmounts everything mounted below a folder, the deepest first.
unmount_under() {	# unmount_under <folder>
	local target
	findmnt -rn -o TARGET | grep -F "$1/" | sort -r | while read -r target; do
		umount "$target" 2>/dev/null || umount -l "$target" 2>/dev/null
	done
}
# Never into a file system mounted below: what cannot be unmounted stays whole.
remove_tree() {	# remove_tree <folder>
	unmount_under "$1"
	local target
	for target in "$1/root" "$1"; do
		if findmnt -rn -o TARGET | grep -qxF "$target"; then
			umount "$target" 2>/dev/null || umount -l "$target" 2>/dev/null
		fi
	done
	# A bind mount of this same file system would not stop --one-file-system.
	if findmnt -rn -o TARGET | grep -qF "$1/"; then
		echo "$1 is left: something is still mounted in it" >&2
		return 1
	fi
	rm -rf --one-file-system "$1"
}
cleanup() {
	local status=$?
	# What runs in the root goes first: it is this namespace's, and keeps the mounts busy.
	pkill_namespace
	[ -z "$run" ] || remove_tree "$run"
	for folder in "${mounted[@]}"; do
		remove_tree "$folder"
	done
	exit "$status"
}
# Every other process of this namespace (pid 1 is this script).
pkill_namespace() {
	local pid
	for pid in $(ls /proc | grep -x '[0-9]*'); do
		[ "$pid" -ne 1 ] && [ "$pid" -ne "$BASHPID" ] && kill -TERM "$pid" 2>/dev/null
	done
	sleep 0.5
	for pid in $(ls /proc | grep -x '[0-9]*'); do
		[ "$pid" -ne 1 ] && [ "$pid" -ne "$BASHPID" ] && kill -KILL "$pid" 2>/dev/null
	done
	wait 2>/dev/null
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The Debian archive this machine's apt uses: the one its base-files comes from.
mirror() {
	apt-cache policy base-files 2>/dev/null | awk '
		$2 ~ /^(https?|file):/ && $3 ~ /^[a-z]+\/main$/ { print $2; exit }'
}

# What the roots hold. The player's: the tools of the end-to-end helpers and of the sway test,
# and the libraries the package depends on, downloaded but not installed, so that apt-get
# resolves them itself at each run without the network.
player_packages=(xvfb xdotool x11-utils imagemagick python3 strace locales man-db
	desktop-file-utils sway wtype grim xwayland x11-xserver-utils)
player_downloads=(libsdl2-2.0-0 libfreetype6 libfontconfig1 libsndfile1 libx11-6 libxkbcommon0
	fonts-dejavu-core)
# SDL2 over SDL3 (sdl2-compat), which replaces libsdl2-2.0-0: downloaded apart, for the sdl2compat
# part to install in its stead.
compat_downloads=(libsdl2-compat-shim)
# The builder's: what `scripts/install-deps.sh --tests` installs for a plain tree and its unit tests.
builder_packages=(build-essential cmake pkg-config libsdl2-dev libx11-dev libxkbcommon-dev
	xkb-data libfreetype-dev libfontconfig1-dev libsndfile1-dev libpng-dev fonts-dejavu-core
	libgtest-dev libgmock-dev libbenchmark-dev gettext locales libc-l10n python3)
# The locales the tests in other languages run in (as install-deps.sh makes them).
root_locales=(de_DE fr_FR es_ES it_IT pt_BR pl_PL ru_RU en_US)

# Runs a command in a root, with /proc, /dev (and /dev/pts, /dev/shm in it) and a /tmp of its
# own, and the source tree, the folder of the documents beside it and the build tree at their
# own paths, read-only. In the background, so that a TERM is handled at once.
in_root() {	# in_root <root> <command...>
	local root=$1 folder
	shift
	mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" \
		&& mount -t tmpfs -o mode=1777 tmpfs "$root/tmp" \
		|| fail "cannot mount /proc, /dev and /tmp in $root"
	for folder in "$sources" "$sources/../shared" "$build"; do
		[ -d "$folder" ] || continue
		folder=$(cd "$folder" && pwd)
		findmnt -rn -o TARGET | grep -qxF "$root$folder" && continue
		mkdir -p "$root$folder" && mount --bind "$folder" "$root$folder" \
			&& mount -o remount,bind,ro "$root$folder" || fail "cannot mount $folder in $root"
	done
	chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
		HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive TERM=dumb \
		PELMORA_JOBS="${PELMORA_JOBS:-$(nproc)}" KEYBOARD_RUNS="${KEYBOARD_RUNS:-10}" "$@" &
	local child=$!
	wait "$child"
	local status=$?
	unmount_under "$root"
	return "$status"
}

apt_in() {	# apt_in <root> <apt-get arguments...>
	local root=$1
	shift
	in_root "$root" apt-get -q -y -o DPkg::Lock::Timeout=300 -o APT::Sandbox::User=root "$@"
}

# A finished root: <cache>/<name>/, holding /etc/pelmora-root with the recipe it was made by.
# Made in a temporary folder beside it and renamed when whole, so that a run killed half-way
# leaves nothing that looks finished; the next run removes what it left.
recipe() {	# recipe <name>
	case "$1" in
		base) echo "minbase trixie" ;;
		player) echo "$(recipe base); ${player_packages[*]}; ${player_downloads[*]}; de_DE; cleaned; ${compat_downloads[*]}" ;;
		builder) echo "$(recipe base); ${builder_packages[*]}; ${root_locales[*]}; cleaned" ;;
	esac
}
finished() {	# finished <name>
	[ "$(cat "$cache/$1/etc/pelmora-root" 2>/dev/null)" = "$(recipe "$1")" ]
}
make_root() {	# make_root <name>: under the cache's lock; what it did in <cache>/<name>.log
	local name=$1 new log="$cache/$1.log"
	finished "$name" && return 0
	new=$(mktemp -d "$cache/$name.new.XXXXXX") || fail "cannot make a folder in $cache"
	mounted+=("$new")
	if [ "$name" = base ]; then
		local from
		from=$(mirror)
		[ -n "$from" ] || from=http://deb.debian.org/debian
		echo "debootstrap --variant=minbase trixie from $from"
		debootstrap --variant=minbase trixie "$new" "$from" >"$log" 2>&1 &
		wait $! || { tail -n 30 "$log" >&2; fail "debootstrap failed"; }
		# No service starts in the root.
		printf '#!/bin/sh\nexit 101\n' >"$new/usr/sbin/policy-rc.d"
		chmod 0755 "$new/usr/sbin/policy-rc.d"
		unmount_under "$new"
	else
		make_root base
		cp -a "$cache/base/." "$new/" || fail "cannot copy the base root"
		apt_in "$new" update >"$log" 2>&1 || { cat "$log" >&2; fail "apt-get update failed"; }
		local packages=() downloads=() locales=(de_DE)
		if [ "$name" = player ]; then
			packages=("${player_packages[@]}")
			downloads=("${player_downloads[@]}")
		else
			packages=("${builder_packages[@]}")
			locales=("${root_locales[@]}")
		fi
		echo "installing into the $name root: ${packages[*]}"
		apt_in "$new" install --no-install-recommends "${packages[@]}" >>"$log" 2>&1 \
			|| { tail -n 40 "$log" >&2; fail "apt-get install failed in the $name root"; }
		# No package files are kept but those of the package's libraries.
		apt_in "$new" clean >>"$log" 2>&1
		if [ ${#downloads[@]} -gt 0 ]; then
			apt_in "$new" install --no-install-recommends --download-only "${downloads[@]}" \
				>>"$log" 2>&1 || { tail -n 40 "$log" >&2; fail "apt-get download failed"; }
			apt_in "$new" install --no-install-recommends --download-only "${compat_downloads[@]}" \
				>>"$log" 2>&1 || { tail -n 40 "$log" >&2; fail "apt-get download failed"; }
		fi
		local locale
		for locale in "${locales[@]}"; do
			in_root "$new" localedef -i "$locale" -f UTF-8 "$locale.UTF-8" >>"$log" 2>&1 \
				|| { tail -n 20 "$log" >&2; fail "localedef $locale failed"; }
		done
	fi
	recipe "$name" >"$new/etc/pelmora-root"
	if [ -e "$cache/$name" ]; then
		remove_tree "$cache/$name" || fail "cannot remove the old $name root"
	fi
	mv "$new" "$cache/$name" || fail "cannot rename the $name root"
	echo "made the $name root in $cache/$name"
}

# The roots are made under an exclusive lock and used under a shared one.
exec 8>"$cache/lock" || fail "cannot open $cache/lock"
need_root() {	# need_root <name>
	finished "$1" && flock -s 8 && finished "$1" && return 0
	flock -x 8 || fail "cannot lock $cache"
	# What runs killed half-way left behind.
	local stale
	for stale in "$cache"/*.new.*; do
		[ -e "$stale" ] && remove_tree "$stale"
	done
	make_root "$1"
	flock -s 8
}

# A run's own root: a writable layer over a finished one, thrown away at the end.
run_root() {	# run_root <name>: the root's path in $root
	# The layers of runs that were killed: a live run holds its lock from the first moment on.
	local stale
	for stale in $(find "$cache" -maxdepth 1 -name 'run.*' -mmin +1); do
		[ ! -e "$stale/lock" ] || flock -n "$stale/lock" true || continue
		remove_tree "$stale"
	done
	run=$(mktemp -d "$cache/run.XXXXXX") || fail "cannot make a folder in $cache"
	exec 7>"$run/lock" && flock -x 7 || fail "cannot lock $run"
	mkdir -p "$run/upper" "$run/work" "$run/root"
	mount -t overlay overlay -o "lowerdir=$cache/$1,upperdir=$run/upper,workdir=$run/work" \
		"$run/root" || skip "cannot mount an overlay on $cache/$1"
	root="$run/root"
}

case "$part" in
	root)
		need_root player
		[ "${PELMORA_DEBIAN13_SOURCE:-1}" = 0 ] || need_root builder
		echo "PASS"
		exit 0
		;;
	package|wayland|sdl2compat)
		need_root player
		run_root player
		# The package, built as the package test builds it.
		mkdir -p "$root/var/tmp/packages"
		cpack -B "$root/var/tmp/packages" --config "$build/CPackConfig.cmake" >"$run/cpack.log" 2>&1 \
			|| { cat "$run/cpack.log" >&2; fail "cpack failed"; }
		rm -rf "$root/var/tmp/packages/_CPack_Packages"
		;;
	source)
		need_root builder
		run_root builder
		;;
esac
in_root "$root" bash "$here/inside.sh" "$part" "$build" /var/tmp/packages
