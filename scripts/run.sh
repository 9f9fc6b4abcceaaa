#!/usr/bin/env bash
# The main job: installs what is missing, builds the stand-in editor and plays the sample script
# over the world map of xplanet-images (open, select, crop, resize, undo, redo, save as TIFF).
#   scripts/run.sh [OUTPUT_FOLDER]   the files go there (default: a new temporary folder)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"

build="$here/build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" --parallel "$(nproc)" --target orvella-host

output="${1:-$(mktemp -d "${TMPDIR:-/tmp}/orvella-run-XXXXXX")}"
mkdir -p "$output"
"$build/Host/Program/orvella-host" run "$here/Host/Program/samples/world-crop.json" --output "$output"

echo
echo "The cropped map, saved as a TIFF by the editor:"
if command -v gdalinfo >/dev/null; then
    gdalinfo "$output/europe.tif" | head -n 12
else
    ls -l "$output/europe.tif"
fi
