#!/bin/sh
# Builds the fuzz targets with clang, generates their seed corpora and
# fuzzes: SECONDS each the extractor's and d88patch's, a third of that the
# VCDIFF coder's.
# Usage: fuzz/run.sh [SECONDS] [BUILD_FOLDER] [CMAKE_OPTION...]
#   (default 60 seconds, build-fuzz; options such as -DD88EXTRACT_WERROR=ON
#   go to the configure step)
# Findings (crash-*, timeout-*, leak-*) land in BUILD_FOLDER/findings; once
# fixed, a finding's minimised input (-minimize_crash=1) goes into
# fuzz/regressions, which ctest replays.
set -eu
seconds=${1:-60}
build=${2:-build-fuzz}
if [ $# -gt 2 ]; then shift 2; else set --; fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build"
build=$(cd "$build" && pwd)
cmake -S "$source_dir" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DD88EXTRACT_FUZZ=ON -DD88EXTRACT_TESTS=OFF "$@" >/dev/null
cmake --build "$build" --target d88extract_fuzz make_corpus d88patch_fuzz make_patch_seeds vcdiff_fuzz make_vcdiff_seeds \
      -j "$(nproc 2>/dev/null || echo 2)"
vcdiff_seconds=$((seconds / 3))
rm -rf "$build/seeds" "$build/vcdiff-seeds" "$build/patch-seeds"
mkdir -p "$build/corpus" "$build/seeds" "$build/vcdiff-corpus" "$build/vcdiff-seeds" "$build/patch-corpus" \
         "$build/patch-seeds" "$build/findings"
"$build/fuzz/make_corpus" "$build/seeds"
"$build/fuzz/make_vcdiff_seeds" "$build/vcdiff-seeds"
"$build/fuzz/make_patch_seeds" "$build/patch-seeds"
# -close_fd_mask=3 silences the extractor; libFuzzer and the sanitizers keep
# reporting on a copy of standard error.
# The regression corpus seeds the run too; new inputs go to corpus only.
# -reload=0: each run is the one process on its corpus, so there are no
# other processes' inputs to read back, and reading back its own (each
# hashed again, of up to 2 MB) cost a tenth of the extractor's run.
"$build/fuzz/d88extract_fuzz" "$build/corpus" "$build/seeds" "$source_dir/fuzz/regressions" \
    -seed=1 -max_total_time="$seconds" -max_len=2200000 -timeout=10 -rss_limit_mb=2048 -reload=0 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$build/findings/"
# A patch file, or a version-1 folder laid out in the bytes, applied to the
# sample set in memory.
"$build/fuzz/d88patch_fuzz" "$build/patch-corpus" "$build/patch-seeds" \
    -seed=1 -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -reload=0 \
    -print_final_stats=1 -artifact_prefix="$build/findings/patch-"
exec "$build/fuzz/vcdiff_fuzz" "$build/vcdiff-corpus" "$build/vcdiff-seeds" \
     -seed=1 -max_total_time="$vcdiff_seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -reload=0 \
     -print_final_stats=1 -artifact_prefix="$build/findings/vcdiff-"
