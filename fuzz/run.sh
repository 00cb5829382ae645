#!/bin/sh
# Builds the fuzz target with clang, generates the seed corpus and fuzzes.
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
cmake --build "$build" --target d88extract_fuzz make_corpus -j "$(nproc 2>/dev/null || echo 2)"
rm -rf "$build/seeds"
mkdir -p "$build/corpus" "$build/seeds" "$build/findings"
"$build/fuzz/make_corpus" "$build/seeds"
# -close_fd_mask=3 silences the extractor; libFuzzer and the sanitizers keep
# reporting on a copy of standard error.
# The regression corpus seeds the run too; new inputs go to corpus only.
exec "$build/fuzz/d88extract_fuzz" "$build/corpus" "$build/seeds" "$source_dir/fuzz/regressions" \
     -seed=1 -max_total_time="$seconds" -max_len=2200000 -timeout=10 -rss_limit_mb=2048 \
     -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$build/findings/"
