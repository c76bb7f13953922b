#!/usr/bin/env bash
# Configures and builds into build/: everything, or the targets named.
set -euo pipefail
cd "$(dirname "$0")/.."
# TUJIAN_WARNINGS_AS_ERRORS=ON (what CI sets) makes every warning fail the build.
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="${TUJIAN_WARNINGS_AS_ERRORS:-OFF}"
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build --parallel "$(nproc)" "${targets[@]}"
