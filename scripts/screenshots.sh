#!/usr/bin/env bash
# Makes the README's screenshots in docs/screenshots/ anew from the gallery (pelmora_gallery),
# which renders the windows on the headless backend. Pass a build folder (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
here=$(pwd)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j6 --target pelmora_gallery
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# In English whatever the desktop's language; the translated pictures below in theirs.
(cd "$work" && env -u LANGUAGE LC_ALL=C "$here/$dir/tests/pelmora_gallery" >/dev/null)

# gallery picture -> screenshot
pictures=(
	main-playing:pelmora main-paused:paused main-game-over:game-over
	high-scores-entry:high-score-entry high-scores:high-scores configure-keys:configure-keys
	about:about menu-play:menu-play menu-options:menu-options
	main-playing-2x:pelmora-2x main-paused-2x:paused-2x high-scores-2x:high-scores-2x
	configure-keys-2x:configure-keys-2x about-2x:about-2x menu-play-2x:menu-play-2x
	menu-options-2x:menu-options-2x
)
for pair in "${pictures[@]}"; do
	cp "$work/gallery/app/${pair%%:*}.png" "docs/screenshots/${pair##*:}.png"
done

# language:locale:gallery picture -> screenshot
translated=(de:de_DE.UTF-8:menu-play:menu-play-de ru:ru_RU.UTF-8:menu-options:menu-options-ru)
for entry in "${translated[@]}"; do
	IFS=: read -r language locale picture shot <<<"$entry"
	mkdir -p "$work/$language"
	(cd "$work/$language" && LANGUAGE=$language LC_ALL=$locale \
		"$here/$dir/tests/pelmora_gallery" --gtest_filter='AppGallery.MainWindow' >/dev/null)
	cp "$work/$language/gallery/app/$picture.png" "docs/screenshots/$shot.png"
done
echo "docs/screenshots: $((${#pictures[@]} + ${#translated[@]})) pictures"
