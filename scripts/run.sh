#!/usr/bin/env bash
# The main job: installs what is missing, builds the stand-in editor and the product, and plays the
# sample script over the world map of xplanet-images: open (the product finds its world file), give
# it WGS 84, select Europe, crop, resize, undo the resize, save a copy of the crop, Transform it to
# EPSG:3035 (bilinear, 20 km pixels), undo and redo the Transform, convert to GeoTIFF, close. Then
# gdalwarp reprojects the saved crop onto the GeoTIFF's grid and the two are compared. A second
# sample does the same for the map cut to 84.9 degrees, to Web Mercator (EPSG:3857), where the
# map is stretched most, into OUTPUT_FOLDER/mercator.
#   scripts/run.sh [OUTPUT_FOLDER]   the files go there (default: a new temporary folder)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"

# The optimised build, as a user runs it.
build="$here/build-release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)" --target orvella-host OrvellaStage

output="${1:-$(mktemp -d "${TMPDIR:-/tmp}/orvella-run-XXXXXX")}"
mkdir -p "$output" "$output/mercator"
play() {
    ORVELLA_INSTALL_PREFIX="$build/stage" "$build/Host/Program/orvella-host" run \
        "$here/Host/Program/samples/$1" --output "$2" --settings "$2/settings" \
        --bundle "$build/stage/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin"
}
play earth-geotiff.json "$output"

echo
echo "The cropped map, reprojected and converted to GeoTIFF by the product:"
if ! command -v gdalinfo >/dev/null; then
    ls -l "$output/europe.tif"
    exit 0
fi
gdalinfo "$output/europe.tif"
bash "$here/scripts/compare-with-gdalwarp.sh" "$output/europe-wgs84.tif" "$output/europe.tif" EPSG:3035

echo
echo "The map cut to 84.9 degrees, to Web Mercator, against gdalwarp:"
play earth-mercator-crop.json "$output/mercator" >"$output/mercator.log"
bash "$here/scripts/compare-with-gdalwarp.sh" "$output/mercator/world-wgs84.tif" "$output/mercator/world-mercator.tif" \
    EPSG:3857
