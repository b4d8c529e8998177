#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds and runs a small C
# program against it through find_package and through pkg-config; both name
# the bundled lexicons' folder. The README's example, built with an rpath,
# runs without LD_LIBRARY_PATH and says why when its lexicon is missing.
# Consumers are built with the build's own C compiler and flags, so that a
# 32-bit build links 32-bit programs.
#   install_test.sh BUILD_DIR SOURCE_DIR [C_COMPILER [C_FLAGS]]
set -euo pipefail
build_dir=$1
source_dir=$2
cc=${3:-cc}
cflags=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
libdir=$(find "$prefix" -name 'libORTH.so*' -printf '%h\n' | head -n 1)

cmake -S "$source_dir/tests/install" -B "$work/cmake-build" -G Ninja \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$cflags" \
      -DCMAKE_EXE_LINKER_FLAGS="$cflags" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
LD_LIBRARY_PATH=$libdir "$work/cmake-build/orth_install_check"
LD_LIBRARY_PATH=$libdir "$work/cmake-build/orth_correct_install_check"

export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2086  # the flags are separate words
"$cc" $cflags -o "$work/pkgconfig-check" "$source_dir/tests/c_api_test.c" \
  $(pkg-config --cflags --libs orth)
LD_LIBRARY_PATH=$libdir "$work/pkgconfig-check"

# The text library and its header are installed beside the ORTH library.
# shellcheck disable=SC2086
"$cc" $cflags -o "$work/text-check" "$source_dir/tests/orth_text_c_test.c" \
  $(pkg-config --cflags orth) -L"$libdir" -lORTHText
LD_LIBRARY_PATH=$libdir "$work/text-check"

# The correction layer through its own .pc file, with its models.
modeldir=$(pkg-config --variable=modeldir orth-correct)
# shellcheck disable=SC2086
"$cc" $cflags -o "$work/correct-check" "$source_dir/tests/correct_c_test.c" \
  -DORTH_MODELS="\"$modeldir\"" $(pkg-config --cflags --libs orth-correct)
LD_LIBRARY_PATH=$libdir "$work/correct-check"

lexicondir=$(pkg-config --variable=lexicondir orth)
[ -f "$lexicondir/en_US.clx" ] || { echo "lexicondir $lexicondir holds no en_US.clx" >&2; exit 1; }
grep -q 'Orth_LEXICON_DIR' "$(find "$prefix" -name OrthConfig.cmake)"
for man in man3/orth.3 man5/orth-lexicon.5 man1/orth.1; do
  [ -f "$prefix/share/man/$man" ] || { echo "no manual page $man" >&2; exit 1; }
done

rpath="-Wl,-rpath,$(pkg-config --variable=libdir orth)"
"$cc" $cflags -o "$work/example" "$source_dir/tests/install/example.c" \
   -DLEXICON="\"$lexicondir/en_US.clx\"" $(pkg-config --cflags --libs orth) "$rpath"
out=$(env -u LD_LIBRARY_PATH "$work/example")
[ "$(echo "$out" | head -n 1)" = "receive 85" ] || { echo "example printed: $out" >&2; exit 1; }
"$cc" $cflags -o "$work/example-missing" "$source_dir/tests/install/example.c" -DLEXICON='"/nonexistent.clx"' \
   $(pkg-config --cflags --libs orth) "$rpath"
if err=$(env -u LD_LIBRARY_PATH "$work/example-missing" 2>&1); then
  echo "the example without its lexicon exited 0" >&2
  exit 1
fi
[ "$err" = "/nonexistent.clx: KODA_ERR_OPEN_FAILED" ] || { echo "example said: $err" >&2; exit 1; }
echo "install: find_package and pkg-config link and name the lexicon folder; the text library and the correction layer link; the README example runs"
