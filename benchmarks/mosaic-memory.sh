#!/usr/bin/env bash
# The time and peak memory of a mosaic of many small tiles through orvella-host, side by side with
# the GDAL commands a user would pick instead (gdalbuildvrt, then gdal_translate to a TIFF). The
# world map is cut into tiles of 32 x 16 pixels with world files; the first COUNT tiles, row by row,
# are opened and mosaicked into the last one opened from the main palette. The peak memory must
# grow with the tiles' pixels, not with their count times the canvas.
#   benchmarks/mosaic-memory.sh BUILD_FOLDER [COUNT...]      (default counts: 1000 4000)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: benchmarks/mosaic-memory.sh BUILD_FOLDER [COUNT...]}" && pwd)
shift
counts=("$@")
[[ ${#counts[@]} -gt 0 ]] || counts=(1000 4000)
map=/usr/share/xplanet/images/earth.jpg
[[ -f "$map" ]] || { echo "the world map of xplanet-images is not installed" >&2; exit 1; }
host="$build/Host/Program/orvella-host"
bundle="$build/stage/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvella-mosaic-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The map's 64 x 64 tiles, each a baseline TIFF with its world file.
mkdir -p "$work/tiles"
cp "$map" "$work/tiles/earth.jpg"
cp "$here/Host/Program/samples/earth.jgw" "$work/tiles/earth.jgw"
for row in $(seq 0 63); do
    for column in $(seq 0 63); do
        echo "$((column * 32)) $((row * 16)) $work/tiles/t_${row}_${column}.tif"
    done
done | xargs -P 3 -n 3 sh -c 'gdal_translate -q -of GTiff -co PROFILE=BASELINE -co TFW=YES -srcwin "$0" "$1" 32 16 '"$work/tiles/earth.jpg"' "$2"'
rm -f "$work"/tiles/*.aux.xml

# The first COUNT tiles, row by row.
first_tiles() {
    local count="$1" index=0
    for row in $(seq 0 63); do
        for column in $(seq 0 63); do
            [[ $index -lt $count ]] || return 0
            echo "$work/tiles/t_${row}_${column}.tif"
            index=$((index + 1))
        done
    done
}

printf '%-6s %-11s %-12s %-14s %-12s %-14s\n' tiles "pixels MB" "host s" "host peak MB" "GDAL s" "GDAL peak MB"
for count in "${counts[@]}"; do
    script="$work/mosaic-$count.json"
    {
        echo '['
        first_tiles "$count" | sed 's/.*/  {"open": "&"},/'
        echo '  {"answer": [{"click": "selectAllButton"}, {"click": "OKButton"}]},'
        echo '  {"palette": {"menu": 3}},'
        echo '  {"idle": 1}'
        echo ']'
    } >"$script"
    output="$work/out-$count"
    mkdir -p "$output"
    ORVELLA_INSTALL_PREFIX="$build/stage" QT_QPA_PLATFORM=offscreen /usr/bin/time -f '%e %M' -o "$work/host-time" \
        "$host" run "$script" --output "$output" --settings "$output/.settings" --bundle "$bundle" >"$work/host-$count.log" 2>&1 ||
        { echo "orvella-host failed on $count tiles; its log: $work/host-$count.log" >&2; trap - EXIT; exit 1; }
    grep -q '"Mosaic" #[0-9]* (current)' "$work/host-$count.log" ||
        { echo "no Mosaic state after $count tiles; its log: $work/host-$count.log" >&2; trap - EXIT; exit 1; }
    read -r host_seconds host_kb <"$work/host-time"

    first_tiles "$count" >"$work/list-$count"
    /usr/bin/time -f '%e %M' -o "$work/gdal-time" sh -c \
        "gdalbuildvrt -q -input_file_list '$work/list-$count' '$work/mosaic-$count.vrt' &&
         gdal_translate -q '$work/mosaic-$count.vrt' '$work/mosaic-$count.tif'"
    read -r gdal_seconds gdal_kb <"$work/gdal-time"

    pixels_mb=$(awk -v n="$count" 'BEGIN { printf "%.1f", n * 32 * 16 * 3 / 1048576 }')
    printf '%-6s %-11s %-12s %-14s %-12s %-14s\n' "$count" "$pixels_mb" "$host_seconds" "$((host_kb / 1024))" \
        "$gdal_seconds" "$((gdal_kb / 1024))"
done
