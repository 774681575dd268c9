#!/usr/bin/env bash
# Sets up, builds and starts the player (./build.sh run) or runs every test (./build.sh test).
# On a fresh Debian 12 machine this is all that is needed: missing packages are installed
# with apt-get (through sudo when not root).
#
#   ./build.sh run         build and start the player (build/program/cantovia)
#   ./build.sh test        every test: the suite, the suite under ASan+UBSan, the fuzzers
#   ./build.sh test-quick  the suite only
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-image-formats-plugins
  libmpg123-dev libsdl2-dev libxcb1-dev libgl-dev fonts-liberation libgtest-dev libgmock-dev
  libbenchmark-dev libtag1-dev lame python3-pyftpdlib python3-pil xvfb xdotool imagemagick
  openbox x11-utils mpv clang-14 libfuzzer-14-dev libclang-rt-14-dev)
JOBS=$(nproc)
FUZZ_SECONDS=${FUZZ_SECONDS:-60}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS"
}

PASSED=0
suite() {  # suite DIR [ctest options...]
  local dir=$1; shift
  (cd "$dir" && ctest --output-on-failure -j"$JOBS" "$@" | tee ctest.log)
  PASSED=$((PASSED + $(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$dir/ctest.log")))
}

sanitized_suite() {
  build build-asan -DCANTOVIA_SANITIZE=ON -DCANTOVIA_BENCH=OFF
  # The leak checker can crash at exit while it walks the thread-local blocks of libraries
  # loaded at run time ("Tracer caught signal 11" after the tests passed): it skips those.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0 \
  LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    suite build-asan
}

fuzz() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 \
    -DCANTOVIA_FUZZ=ON -DCANTOVIA_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
  local targets=(tag_block lyrics settings settings_window ftp_reply info_frame)
  cmake --build build-fuzz -j"$JOBS" --target "${targets[@]/#/fuzz_}"
  local pids=() failed=0
  # Undefined behaviour found by a fuzzer ends its run as a crash, not a printed line.
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  for t in "${targets[@]}"; do
    local work="build-fuzz/corpus/$t"
    mkdir -p "$work"
    # Crashing inputs found earlier are kept as regression cases and must pass first.
    if compgen -G "tests/fuzz/regressions/$t/*" >/dev/null; then
      "build-fuzz/tests/fuzz/fuzz_$t" tests/fuzz/regressions/"$t"/* >"build-fuzz/$t-regressions.log" 2>&1 ||
        { echo "fuzz_$t: a regression input fails"; failed=1; }
    fi
    "build-fuzz/tests/fuzz/fuzz_$t" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/$t-" "$work" "tests/fuzz/corpus/$t" >"build-fuzz/$t.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      PASSED=$((PASSED + 1))
      echo "fuzz_${targets[$i]}: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/${targets[$i]}.log" | grep -o '[0-9]*$') runs, no crash"
    else
      echo "fuzz_${targets[$i]}: FAILED"; tail -40 "build-fuzz/${targets[$i]}.log"; failed=1
    fi
  done
  return $failed
}

case "${1:-run}" in
  run)
    install_packages
    build build
    exec build/program/cantovia
    ;;
  test)
    install_packages
    build build
    suite build
    sanitized_suite
    fuzz
    echo "all: $PASSED passed, 0 failed"
    ;;
  test-quick)
    install_packages
    build build
    suite build
    ;;
  *)
    echo "usage: $0 [run|test|test-quick]" >&2
    exit 2
    ;;
esac
