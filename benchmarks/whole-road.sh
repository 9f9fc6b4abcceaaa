#!/usr/bin/env bash
# The whole reprojection road a user takes, timed against the gdalwarp command on the same grid:
# orvella-host opens an uncompressed GeoTIFF of the world, Transforms it bilinear and saves an LZW
# TIFF with the product's GeoTIFF tags; gdalwarp then warps the same input to Orvella's extent and
# size. The two sides alternate, each case runs several times, and the medians of wall time and
# peak memory (/usr/bin/time -v) are printed as a table.
#   benchmarks/whole-road.sh BUILD_FOLDER [--sizes "4096 8192"] [--targets "3035 3857"]
#                            [--iterations N] [--work DIR] [--trace]
# Sizes are the input's width in pixels (its height is half of it); 16384 is the large case.
# --trace adds an untimed run of each case with orvella-host's diagnostics, each line stamped with
# the seconds since the start, in the work folder (trace-TARGET-SIZE.log).
set -euo pipefail

usage() {
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

[[ $# -ge 1 ]] || usage
build=$(cd "$1" && pwd)
shift
sizes="4096 8192"
targets="3035 3857"
iterations=3
work=""
trace=0
while [[ $# -gt 0 ]]; do
    case "$1" in
    --sizes) sizes="${2:?}"; shift 2 ;;
    --targets) targets="${2:?}"; shift 2 ;;
    --iterations) iterations="${2:?}"; shift 2 ;;
    --work) work="${2:?}"; shift 2 ;;
    --trace) trace=1; shift ;;
    *) usage ;;
    esac
done
[[ "$iterations" =~ ^[1-9][0-9]*$ ]] || { echo "whole-road: --iterations takes a positive number" >&2; exit 2; }

host="$build/Host/Program/orvella-host"
bundle="$build/stage/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin"
world=/usr/share/xplanet/images/earth.jpg
for needed in "$host" "$bundle" "$world" /usr/bin/time; do
    [[ -e "$needed" ]] || { echo "whole-road: $needed is missing" >&2; exit 1; }
done
for tool in gdal_translate gdalwarp gdalinfo python3; do
    command -v "$tool" >/dev/null || { echo "whole-road: $tool is not on the PATH" >&2; exit 1; }
done
export ORVELLA_INSTALL_PREFIX="$build/stage"
if [[ -z "$work" ]]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/orvella-whole-road-XXXXXX")
fi
mkdir -p "$work"
echo "whole-road: files in $work" >&2

# The input of a case: the world upsampled bilinear to WIDTH x WIDTH/2, an uncompressed striped
# GeoTIFF in EPSG:4326; for Web Mercator the map cut to +-85 degrees.
make_input() {
    local target="$1" width="$2" input="$work/world-$target-$width.tif"
    if [[ ! -s "$input" ]]; then
        local whole="$work/world-$width.tif"
        if [[ ! -s "$whole" ]]; then
            gdal_translate -q -of GTiff -outsize "$width" $((width / 2)) -r bilinear -a_srs EPSG:4326 \
                -a_ullr -180 90 180 -90 "$world" "$whole.part"
            mv "$whole.part" "$whole"
        fi
        if [[ "$target" == 3857 ]]; then
            gdal_translate -q -of GTiff -projwin -180 85 180 -85 "$whole" "$input.part"
            mv "$input.part" "$input"
        else
            ln -f "$whole" "$input"
        fi
    fi
    echo "$input"
}

# Web Mercator takes the square world in as many pixels as the input is wide (the default pixel
# size, a little finer, would pass the editor's largest image at 16384); other targets take the
# default pixel size.
make_script() {
    local target="$1" input="$2" script="$3" width="$4" size=""
    if [[ "$target" == 3857 ]]; then
        local pixel
        pixel=$(python3 -c "print(repr(2 * 20037508.342789244 / $width))")
        size=", \"PxSX\": {\"doub\": $pixel}, \"PxSY\": {\"doub\": $pixel}"
    fi
    cat >"$script" <<EOF
[
    {"open": "$input"},
    {"event": "ATr ", "descriptor": {"CSIs": "EPSG", "CSCo": "$target", "RsMt": {"enum": ["RsTp", "Biln"]}$size}},
    {"save": "\${output}/orvella.tif", "as": "TIFF", "lzw": true},
    {"event": "Cls "}
]
EOF
}

# Runs the command under /usr/bin/time -v; prints "SECONDS PEAK_KIB".
timed() {
    local report="$work/time.txt"
    if ! /usr/bin/time -v -o "$report" "$@" >"$work/last.log" 2>&1; then
        echo "whole-road: failed: $*" >&2
        tail -20 "$work/last.log" >&2
        exit 1
    fi
    python3 - "$report" <<'EOF'
import re, sys
text = open(sys.argv[1]).read()
wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+)", text).group(1)
seconds = 0.0
for part in wall.split(":"):
    seconds = seconds * 60 + float(part)
peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1)
print(f"{seconds:.3f} {peak}")
EOF
}

# "-te XMIN YMIN XMAX YMAX -ts WIDTH HEIGHT" of a GeoTIFF, as gdalinfo reads it.
grid_of() {
    gdalinfo -json "$1" 2>/dev/null | python3 -c '
import json, sys
info = json.load(sys.stdin)
w, h = info["size"]
g = info["geoTransform"]
print("-te %.17g %.17g %.17g %.17g -ts %d %d" % (g[0], g[3] + h * g[5], g[0] + w * g[1], g[3], w, h))'
}

# One more run of orvella-host with its diagnostics, each line stamped with the seconds since the
# start (untimed: the stamps show where the run's time goes).
trace_run() {
    local script="$1" out="$2"
    rm -f "$out/orvella.tif"
    QT_QPA_PLATFORM=offscreen stdbuf -oL -eL "$host" run "$script" --output "$out" --settings "$out/.settings" \
        --bundle "$bundle" --trace 2>&1 | python3 -u -c '
import sys, time
start = time.monotonic()
for line in sys.stdin:
    sys.stdout.write("%8.3f %s" % (time.monotonic() - start, line))'
}

median() {
    python3 -c 'import statistics, sys; print(statistics.median(float(v) for v in sys.argv[1:]))' "$@"
}

rows=()
for target in $targets; do
    for width in $sizes; do
        input=$(make_input "$target" "$width")
        script="$work/road-$target-$width.json"
        out="$work/out-$target-$width"
        mkdir -p "$out"
        make_script "$target" "$input" "$script" "$width"
        ours_s=() ours_m=() peer_s=() peer_m=() grid=""
        for ((i = 0; i < iterations; i++)); do
            rm -f "$out/orvella.tif"
            read -r s m < <(timed env QT_QPA_PLATFORM=offscreen "$host" run "$script" --output "$out" \
                --settings "$out/.settings" --bundle "$bundle")
            ours_s+=("$s") ours_m+=("$m")
            [[ -n "$grid" ]] || grid=$(grid_of "$out/orvella.tif")
            # shellcheck disable=SC2086
            read -r s m < <(timed gdalwarp -q -overwrite -multi -wo NUM_THREADS=ALL_CPUS -wm 1024 -r bilinear \
                -t_srs "EPSG:$target" $grid -co COMPRESS=LZW "$input" "$out/gdalwarp.tif")
            peer_s+=("$s") peer_m+=("$m")
        done
        if [[ "$trace" == 1 ]]; then
            trace_run "$script" "$out" >"$work/trace-$target-$width.log"
        fi
        size=$(echo "$grid" | awk '{print $7 "x" $8}')
        os=$(median "${ours_s[@]}") ps=$(median "${peer_s[@]}")
        om=$(median "${ours_m[@]}") pm=$(median "${peer_m[@]}")
        rows+=("$(python3 -c 'import sys; t, w, size, os, ps, om, pm = sys.argv[1:]; os, ps = float(os), float(ps)
print(f"| {t}, {w} wide ({size}) | {os:.2f} | {ps:.2f} | {os / ps:.2f} | {float(om) / 1024:.0f} / {float(pm) / 1024:.0f} |")' \
            "$target" "$width" "$size" "$os" "$ps" "$om" "$pm")")
        echo "${rows[-1]}" >&2
    done
done

echo "Medians of $iterations runs each, alternated; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) at the end."
echo
echo "| case (output) | Orvella s | gdalwarp s | ratio | peak MiB Orvella / gdalwarp |"
echo "|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
