#!/usr/bin/env bash
# Sets Vesikon up on Debian 12: installs the packages it needs, builds it, then
#   ./kur.sh         starts the program
#   ./kur.sh test    runs all tests (CTEST_PARALLEL_LEVEL: how many at once)
# Safe to run again: it installs only what is missing and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")"

KIP=${1:-calistir}
case "$KIP" in
  test | calistir) ;;
  *)
    echo "usage: $0 [test]" >&2
    exit 2
    ;;
esac

# What building and running the program need: the build tools, the libraries
# and the fonts its texts are drawn with (the fallback one for the Chinese and
# Japanese rule quotes).
PAKETLER=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev libopencv-dnn-dev
  libjpeg62-turbo-dev nlohmann-json3-dev
  fonts-dejavu-core fonts-droid-fallback
)
# What only the tests, the speed measurements and the fuzzers need.
if [ "$KIP" = test ]; then
  PAKETLER+=(
    libgtest-dev libbenchmark-dev poppler-utils desktop-file-utils
    clang-16 libclang-rt-16-dev
  )
fi

eksik=()
for paket in "${PAKETLER[@]}"; do
  dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q 'install ok installed' || eksik+=("$paket")
done
if ((${#eksik[@]})); then
  sudo_=""
  [ "$(id -u)" -eq 0 ] || sudo_="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_ apt-get update
  $sudo_ apt-get install -y --no-install-recommends "${eksik[@]}"
fi

DERLEME=${DERLEME:-build}
# The built tree runs as the installed program does: build the distribution.
cmake -S . -B "$DERLEME" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESIKON_DERLENMIS=ON >/dev/null
cmake --build "$DERLEME"

case "$KIP" in
  test)
    cd "$DERLEME"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" \
      --timeout 600
    ;;
  calistir)
    if [ "${CI:-}" = "true" ]; then
      echo "CI: the program is built; not starting a window."
    else
      exec "./$DERLEME/vesikon"
    fi
    ;;
esac
