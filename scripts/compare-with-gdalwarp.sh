#!/usr/bin/env bash
# Compares a reprojection made by the product with gdalwarp's of the same input on the same grid:
#   scripts/compare-with-gdalwarp.sh INPUT.tif PRODUCT.tif TARGET_SRS
# gdalwarp works bilinear, with exact coordinates (-et 0) and without widening its kernel when it
# downsamples (XSCALE=YSCALE=1), as the product's transformer does. Only 8-bit RGB pixels at least two
# pixels inside gdalwarp's valid area are compared. The check fails when more than 1% of the samples
# differ by more than one level, or any by more than 8 levels (sharp edges moved by the product's
# coordinate grid, which is exact to 0.005 pixel).
set -euo pipefail
input=$1 product=$2 srs=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/orvella-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

epsg=$(gdalsrsinfo -o epsg "$product" | tr -d '[:space:]')
if [[ "$epsg" != "$srs" ]]; then
    echo "the product's GeoTIFF is in ${epsg:-no known system}, not $srs" >&2
    exit 1
fi
read -r width height < <(gdalinfo "$product" | sed -n 's/^Size is \([0-9]*\), \([0-9]*\)$/\1 \2/p')
read -r originX originY < <(gdalinfo "$product" | sed -n 's/^Origin = (\([^,]*\),\([^)]*\))$/\1 \2/p')
read -r sizeX sizeY < <(gdalinfo "$product" | sed -n 's/^Pixel Size = (\([^,]*\),\([^)]*\))$/\1 \2/p')
right=$(python3 -c "print($originX + $width * $sizeX)")
bottom=$(python3 -c "print($originY + $height * $sizeY)")

gdalwarp -q -overwrite -s_srs EPSG:4326 -t_srs "$srs" -te "$originX" "$bottom" "$right" "$originY" \
    -ts "$width" "$height" -r bilinear -et 0 -wo XSCALE=1 -wo YSCALE=1 -dstalpha "$input" "$work/warp.tif"
gdal_translate -q -of ENVI -co INTERLEAVE=BSQ "$work/warp.tif" "$work/warp.bin"
gdal_translate -q -of ENVI -co INTERLEAVE=BSQ "$product" "$work/product.bin"

python3 - "$work/warp.bin" "$work/product.bin" "$width" "$height" <<'PYTHON'
import sys

warp, product = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
width, height = int(sys.argv[3]), int(sys.argv[4])
plane = width * height
alpha = warp[3 * plane:4 * plane]


def inside(x, y):
    return all(0 <= x + dx < width and 0 <= y + dy < height and alpha[(y + dy) * width + x + dx] == 255
               for dy in range(-2, 3) for dx in range(-2, 3))


compared = worst = above = total = 0
for y in range(height):
    for x in range(width):
        if not inside(x, y):
            continue
        for band in range(3):
            at = band * plane + y * width + x
            difference = abs(warp[at] - product[at])
            compared += 1
            total += difference
            worst = max(worst, difference)
            above += difference > 1
share = 100.0 * above / compared if compared else 100.0
print(f"against gdalwarp: {compared} samples compared, mean difference {total / max(compared, 1):.3f}, "
      f"worst {worst}, {above} ({share:.2f}%) above one level")
sys.exit(0 if compared > 0 and share <= 1.0 and worst <= 8 else 1)
PYTHON
