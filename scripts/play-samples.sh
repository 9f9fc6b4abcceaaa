#!/usr/bin/env bash
# Plays every sample script under Host/Program/samples through orvella-host with the staged bundle,
# as a user plays them, and fails unless each ends with status 0 and leaves every file it promises:
# each "save" target, each path given to a command ("DFPh") and each path typed into a file box
# ("answer"), as a file that is not empty (and, for a TIFF, one that gdalinfo opens). A window sample ("earth-window*.json") plays in the
# window, on an X server through xvfb-run when there is one, and also writes its screenshot.
#   scripts/play-samples.sh BUILD_FOLDER [OUTPUT_FOLDER]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: scripts/play-samples.sh BUILD_FOLDER [OUTPUT_FOLDER]}" && pwd)
output="${2:-$(mktemp -d "${TMPDIR:-/tmp}/orvella-samples-XXXXXX")}"
mkdir -p "$output"
host="$build/Host/Program/orvella-host"
bundle="$build/stage/Applications/Halvoren/Orvella/Orvella Plug-in/Orvella.plugin"
export ORVELLA_INSTALL_PREFIX="$build/stage"

# The files a sample promises, one a line, with ${output} replaced by its folder.
promised_files() {
    local script="$1" folder="$2"
    grep -oE '"(save|DFPh)": *"\$\{output\}/[^"]*"|"answer": *\["\$\{output\}/[^"]*"' "$script" |
        sed -E 's/^"[A-Za-z]+": *\[?"\$\{output\}\//'"${folder//\//\\/}"'\//; s/"$//' | sort -u
}

play() {
    local script="$1" folder="$2" log="$3"
    local name
    name=$(basename "$script" .json)
    if [[ "$name" == earth-window* ]]; then
        local display=(env QT_QPA_PLATFORM=offscreen)
        if command -v xvfb-run >/dev/null; then
            display=(xvfb-run -a -s "-screen 0 1600x1000x24")
        fi
        "${display[@]}" "$host" window --script "$script" --output "$folder" --settings "$folder/.settings" \
            --bundle "$bundle" --screenshot "$folder/$name.png" >"$log" 2>&1
    else
        QT_QPA_PLATFORM=offscreen "$host" run "$script" --output "$folder" --settings "$folder/.settings" \
            --bundle "$bundle" >"$log" 2>&1
    fi
}

failed=0
for script in "$here"/Host/Program/samples/*.json; do
    name=$(basename "$script" .json)
    folder="$output/$name"
    rm -rf "$folder"
    mkdir -p "$folder"
    log="$folder.log"
    status=0
    play "$script" "$folder" "$log" || status=$?
    missing=()
    while IFS= read -r file; do
        [ -z "$file" ] && continue
        if [ ! -s "$file" ]; then
            missing+=("$file")
        elif [[ "$file" == *.tif ]] && command -v gdalinfo >/dev/null && ! gdalinfo "$file" >/dev/null 2>&1; then
            missing+=("$file (gdalinfo cannot open it)")
        fi
    done < <(promised_files "$script" "$folder")
    if [[ "$name" == earth-window* ]] && [ ! -s "$folder/$name.png" ]; then
        missing+=("$folder/$name.png")
    fi
    if [ "$status" -ne 0 ] || [ ${#missing[@]} -ne 0 ]; then
        echo "FAILED $name: status $status${missing:+, missing: ${missing[*]}}"
        tail -n 30 "$log" | sed 's/^/    /'
        failed=1
    else
        echo "played $name"
    fi
done
if [ "$failed" -ne 0 ]; then
    echo "Some samples failed; their logs are in $output"
    exit 1
fi
echo "Every sample played; their files and logs are in $output"
