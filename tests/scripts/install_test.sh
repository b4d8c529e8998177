#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds and runs a small C
# program against it through find_package and through pkg-config.
set -euo pipefail
build_dir=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
libdir=$(find "$prefix" -name 'libORTH.so*' -printf '%h\n' | head -n 1)

cmake -S "$source_dir/tests/install" -B "$work/cmake-build" -G Ninja \
      -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
LD_LIBRARY_PATH=$libdir "$work/cmake-build/orth_install_check"

export PKG_CONFIG_PATH=$libdir/pkgconfig
cc -o "$work/pkgconfig-check" "$source_dir/tests/c_api_test.c" $(pkg-config --cflags --libs orth)
LD_LIBRARY_PATH=$libdir "$work/pkgconfig-check"
echo "install: find_package and pkg-config both link"
