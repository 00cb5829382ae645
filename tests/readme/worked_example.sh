#!/bin/sh
# Runs one of the README's worked examples as a reader would: its own
# commands, in a scratch folder laid out like the source tree after the demo
# (build/demo/sample.d88, made by make_sample as the demo makes it), with the
# built tools on PATH. What they print must be the lines the README shows,
# byte for byte, with nothing on standard error and exit status 0. EXAMPLE
# names the example's markers: "<!-- EXAMPLE: commands -->" and
# "<!-- EXAMPLE: output -->".
# Usage: worked_example.sh README.md EXAMPLE MAKE_SAMPLE TOOL_FOLDER...
set -eu
readme=$1
example=$2
make_sample=$3
shift 3
for folder in "$@"; do
    PATH="$folder:$PATH"
done
export PATH

# The indented code block after a marker line of README.md, unindented.
block() {
    awk -v mark="$1" '
        $0 == mark { on = 1; next }
        on && /^    / { sub(/^    /, ""); print; started = 1; next }
        on && started { exit }
    ' "$readme"
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/d88readme.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
block "<!-- $example: commands -->" > "$scratch/commands.sh"
block "<!-- $example: output -->" > "$scratch/expected"
[ -s "$scratch/commands.sh" ] && [ -s "$scratch/expected" ] || {
    echo "README.md has no worked example between the markers of $example" >&2
    exit 1
}
mkdir -p "$scratch/source/build/demo"
"$make_sample" "$scratch/source/build/demo/sample.d88"

status=0
(cd "$scratch/source" && sh -eu "$scratch/commands.sh") > "$scratch/out" 2> "$scratch/err" || status=$?
failed=0
if [ "$status" -ne 0 ]; then
    echo "the README's commands ended with exit status $status" >&2
    failed=1
fi
if [ -s "$scratch/err" ]; then
    echo "the README's commands wrote on standard error:" >&2
    cat "$scratch/err" >&2
    failed=1
fi
if ! cmp -s "$scratch/expected" "$scratch/out"; then
    echo "the README's commands print other lines than it shows (- README, + printed):" >&2
    diff -u "$scratch/expected" "$scratch/out" >&2 || true
    failed=1
fi
exit "$failed"
