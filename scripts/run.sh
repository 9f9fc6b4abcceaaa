#!/usr/bin/env bash
# The main job: installs what is missing, builds the stand-in editor and the product, and plays the
# sample script over the world map of xplanet-images: open (the product finds its world file), give
# it WGS 84, select Europe, crop, resize, undo the resize, save a copy of the crop, Transform it to
# EPSG:3035 (bilinear, 20 km pixels), undo and redo the Transform, convert to GeoTIFF, close. Then
# gdalwarp reprojects the saved crop onto the GeoTIFF's grid and the two are compared.
#   scripts/run.sh [OUTPUT_FOLDER]   the files go there (default: a new temporary folder)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"

# The optimised build, as a user runs it.
build="$here/build-release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)" --target orvella-host OrvellaStage

output="${1:-$(mktemp -d "${TMPDIR:-/tmp}/orvella-run-XXXXXX")}"
mkdir -p "$output"
ORVELLA_INSTALL_PREFIX="$build/stage" "$build/Host/Program/orvella-host" run \
    "$here/Host/Program/samples/earth-geotiff.json" --output "$output" --settings "$output/settings" \
    --bundle "$build/stage/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin"

echo
echo "The cropped map, reprojected and converted to GeoTIFF by the product:"
if ! command -v gdalinfo >/dev/null; then
    ls -l "$output/europe.tif"
    exit 0
fi
gdalinfo "$output/europe.tif"
bash "$here/scripts/compare-with-gdalwarp.sh" "$output/europe-wgs84.tif" "$output/europe.tif" EPSG:3035
