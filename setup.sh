#!/usr/bin/env bash
# Sets up lumo on Debian 12: installs the missing packages, unpacks the test data,
# configures and builds (the program, the tools, the sample game, the tests).
#   ./setup.sh             build in ./build
#   ./setup.sh --no-tests  the game, the tools and the sample game only: no test data,
#                          no tests and no benchmarks are built
# Environment: BUILD_DIR (default build), LUMO_SANITIZE=1 (ASan+UBSan build),
# LUMO_WERROR=1 (warnings are errors; CI sets it).
set -euo pipefail
cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}
with_tests=1
[ "${1:-}" = "--no-tests" ] && with_tests=0

# Packages: one list per area in .ci/packages/*.txt (one name per line, # comments).
wanted=$(cat .ci/packages/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for p in $wanted; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq || true
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# Test data that no one here wrote: Debian packages downloaded and unpacked into the
# build tree (never installed). One list per area in .ci/testdata/*.txt.
if [ $with_tests -eq 1 ] && ls .ci/testdata/*.txt >/dev/null 2>&1; then
  mkdir -p "$BUILD_DIR/testdata"
  for p in $(cat .ci/testdata/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u); do
    [ -d "$BUILD_DIR/testdata/$p" ] && continue
    tmp=$(mktemp -d)
    if (cd "$tmp" && apt-get download "$p" >/dev/null 2>&1); then
      dpkg-deb -x "$tmp"/*.deb "$BUILD_DIR/testdata/$p"
      echo "setup: unpacked test data $p"
    else
      echo "setup: test data package $p could not be downloaded; the tests that need it skip"
    fi
    rm -rf "$tmp"
  done
fi

cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
# Both ways explicitly: the cache would otherwise keep what an earlier run chose.
if [ $with_tests -eq 1 ]; then
  cmake_args+=(-DLUMO_TESTS=ON -DLUMO_BENCH=ON)
else
  cmake_args+=(-DLUMO_TESTS=OFF -DLUMO_BENCH=OFF)
fi
[ "${LUMO_SANITIZE:-0}" = "1" ] && cmake_args+=(-DLUMO_SANITIZE=ON -DLUMO_BENCH=OFF)
[ "${LUMO_WERROR:-0}" = "1" ] && cmake_args+=(-DLUMO_WERROR=ON)
cmake -S . -B "$BUILD_DIR" "${cmake_args[@]}" >/dev/null
cmake --build "$BUILD_DIR"
