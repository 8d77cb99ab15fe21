#!/usr/bin/env bash
# Sets Vesikon up on Debian 12: installs the packages it needs, builds it, then
#   ./kur.sh         starts the program (CI=true: builds only)
#   ./kur.sh test    runs all tests (CTEST_PARALLEL_LEVEL: how many at once)
# The build runs as many compiles at once as there are threads and gigabytes
# of memory free (CMAKE_BUILD_PARALLEL_LEVEL: how many, set by hand).
# VESIKON_MODEL_KLASORU=<folder>: where the face models are; the build keeps it.
# Safe to run again: it installs only what is missing and rebuilds only what changed.
set -euo pipefail
# A folder given relative to where the script was started from.
MODEL_KLASORU=${VESIKON_MODEL_KLASORU:+$(realpath -m -- "$VESIKON_MODEL_KLASORU")}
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
    fusefat dosfstools
  )
fi

eksik=()
for paket in "${PAKETLER[@]}"; do
  dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q 'install ok installed' || eksik+=("$paket")
done
if ((${#eksik[@]})); then
  # sudo does not pass the environment on: the setting goes on its line.
  apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
  [ "$(id -u)" -eq 0 ] || apt=(sudo DEBIAN_FRONTEND=noninteractive apt-get)
  "${apt[@]}" update
  "${apt[@]}" install -y --no-install-recommends "${eksik[@]}"
fi

# The memory free for the build, in kB: what the system has available, or
# less where a control group of the process sets a lower limit (a container,
# a CI runner), in cgroup v2 or in the v1 memory controller. SISTEM_KOKU lets
# the tests give stand-ins for /proc and /sys.
bos_bellek_kb() {
  local kok=${SISTEM_KOKU:-} bos grup kok_grup baglanti
  bos=$(awk '$1 == "MemAvailable:" { print $2 }' "$kok/proc/meminfo" 2>/dev/null) || true
  [[ $bos =~ ^[0-9]+$ ]] || bos=0
  grup=$(sed -n 's/^0:://p' "$kok/proc/self/cgroup" 2>/dev/null) || true
  [ -z "$grup" ] || grup_siniri "$kok/sys/fs/cgroup" "$grup" memory.max memory.current
  # v1: the memory controller's line, alone or with others ("4:memory:/a",
  # "3:cpu,memory:/a"), and where its hierarchy is mounted.
  grup=$(sed -nE 's/^[0-9]+:([^:]*,)?memory(,[^:]*)?:(.*)$/\3/p' "$kok/proc/self/cgroup" 2>/dev/null) || true
  # The mount's root is the group it shows at its top, as a container's own.
  read -r kok_grup baglanti < <(awk '{
      for (i = 7; i <= NF && $i != "-"; i++) {}
      if ($(i + 1) == "cgroup" && ("," $(i + 3) ",") ~ /,memory,/) { print $4, $5; exit }
    }' "$kok/proc/self/mountinfo" 2>/dev/null) || true
  if [ -n "$grup" ] && [ -n "$baglanti" ]; then
    [ "$kok_grup" = / ] || [[ $grup != "$kok_grup"* ]] || grup=${grup#"$kok_grup"}
    grup_siniri "$kok$baglanti" "${grup:-/}" memory.limit_in_bytes memory.usage_in_bytes
  fi
  echo "$bos"
}

# Lowers bos to what the limit of the control group and of every group above
# it leaves: <mount point> <group> <limit file> <usage file>. A group missing
# under the mount is passed over: a container sees its own group as the
# mount's root. A limit of "max" (v2) or near 2^63 (v1) leaves bos as it is.
grup_siniri() {
  local grup=$2 sinir dolu
  while :; do
    if [ -r "$1$grup/$3" ] && sinir=$(cat "$1$grup/$3") && [[ $sinir =~ ^[0-9]+$ ]]; then
      dolu=$(cat "$1$grup/$4" 2>/dev/null) || dolu=0
      [[ $dolu =~ ^[0-9]+$ ]] || dolu=0
      if ((sinir > dolu && (sinir - dolu) / 1024 < bos)); then
        bos=$(((sinir - dolu) / 1024))
      elif ((sinir <= dolu)); then
        bos=0
      fi
    fi
    [ "$grup" = / ] || [ -z "$grup" ] && break
    grup=$(dirname "$grup")
  done
}

DERLEME=${DERLEME:-build}
# The built tree runs as the installed program does: build the distribution.
ayarlar=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESIKON_DERLENMIS=ON)
[ -z "$MODEL_KLASORU" ] || ayarlar+=("-DVESIKON_MODEL_KLASORU=$MODEL_KLASORU")
cmake -S . -B "$DERLEME" "${ayarlar[@]}" >/dev/null
derle=(cmake --build "$DERLEME")
if [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
  echo "Building with $CMAKE_BUILD_PARALLEL_LEVEL jobs at once (CMAKE_BUILD_PARALLEL_LEVEL)"
else
  # One compile of a test source takes up to about 1 GB: one per thread, as
  # far as the memory free allows, and always at least one.
  esik=$(nproc)
  bellek=$(($(bos_bellek_kb) / (1024 * 1024)))
  is=$((bellek < esik ? bellek : esik))
  ((is >= 1)) || is=1
  echo "Building with $is jobs at once ($esik threads, $bellek GB of memory free)"
  derle+=(-j "$is")
fi
# Starting needs the program alone, not the tests and measurements.
[ "$KIP" = test ] || derle+=(--target vesikon)
"${derle[@]}"

case "$KIP" in
  test)
    cd "$DERLEME"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" \
      --timeout 600
    ;;
  calistir)
    if [ "${CI:-}" = "true" ]; then
      echo "CI: the program is built; not starting a window."
    elif [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
      echo "Vesikon is built in $DERLEME, but starting it needs a graphical session (no DISPLAY or WAYLAND_DISPLAY)." >&2
      exit 3
    else
      exec "$DERLEME/vesikon"
    fi
    ;;
esac
