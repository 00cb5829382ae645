#!/bin/sh
# Runs d88extract on the bundled sample set in a scratch folder and shows what
# it printed (in the terminal's own encoding: d88extract converts its
# Shift-JIS for a UTF-8 or EUC-JP terminal) and what it wrote.
# Usage: demo.sh D88EXTRACT MAKE_SAMPLE SCRATCH_FOLDER
set -eu
extractor=$1
make_sample=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"
"$make_sample" sample.d88
echo "\$ d88extract sample.d88"
"$extractor" sample.d88
echo
echo "Files written to $scratch/FILES ($(ls FILES | wc -l) files):"
listing=$(ls -l FILES | tail -n +2 | awk '{ printf "  %-5s %6d bytes\n", $9, $5 }')
if command -v column >/dev/null 2>&1; then
    printf '%s\n' "$listing" | column -c 100
else
    printf '%s\n' "$listing"
fi
