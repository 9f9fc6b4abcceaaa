#!/usr/bin/env bash
# Pictures of the editor's window and of the product's dialogs, made by the program on Xvfb: the
# palette of a geographic and of a projected map, the Tile, georeference and Transform dialogs, the
# coordinate-system chooser, the Layers palette and the Automate menu.
#   scripts/screenshots.sh [BUILD [FOLDER]]   (default: build-release and docs/pictures)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$here/build-release}"
pictures="${2:-$here/docs/pictures}"
build=$(cd "$build" && pwd)
mkdir -p "$pictures"
pictures=$(cd "$pictures" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/orvella-pictures-XXXXXX")
trap 'rm -rf "$work"' EXIT

ORVELLA_INSTALL_PREFIX="$build/stage" xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$build/Host/Program/orvella-host" window --script "$here/scripts/screenshots.json" \
    --bundle "$build/stage/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin" \
    --output "$work" --settings "$work/settings" --screenshot "$work/window.png" > "$work/log.txt" 2>&1 ||
    { cat "$work/log.txt"; exit 1; }
for picture in palette-geographic palette-projected tile gcp transform chooser layers automate; do
    if [ ! -s "$work/$picture.png" ]; then
        cat "$work/log.txt"
        echo "screenshots: no picture $picture.png" >&2
        exit 1
    fi
    cp "$work/$picture.png" "$pictures/$picture.png"
done
echo "pictures in $pictures"
