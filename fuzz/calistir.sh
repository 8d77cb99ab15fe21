#!/usr/bin/env bash
# Builds the fuzzers with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/ and runs each for a bounded time:
#   fuzz/calistir.sh [seconds per fuzzer, default 60] [goruntu|tflite|olculer|ayarlar ...]
# Exits 1 when a fuzzer finds a crash, a hang, a leak, undefined behaviour, a
# wrong kind of error or a temporary file; the input that did it is kept in
# build-fuzz/bulgular/.
# The corpus grows in build-fuzz/korpus/ from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."
KOK=$PWD

SURE=${1:-60}
shift $(($# > 0 ? 1 : 0))
HEDEFLER=("$@")
((${#HEDEFLER[@]})) || HEDEFLER=(goruntu tflite olculer ayarlar)
DERLEME=${DERLEME_FUZZ:-$KOK/build-fuzz}
DERLEYICI=${CXX_FUZZ:-clang++-16}
MODELLER=${VESIKON_MODEL_KLASORU:-$KOK/../shared/modeller}
# A single input taking longer than this (seconds) is reported as a hang. A
# small file may still declare as many pixels as the photo fuzzer's stated
# machine takes (a PNG of zeros deflates about a thousandfold), and decoding
# them under the sanitizers takes seconds.
ZAMAN_ASIMI=${FUZZ_ZAMAN_ASIMI:-60}

command -v "$DERLEYICI" >/dev/null || {
  echo "$DERLEYICI not found: apt-get install clang-16 libclang-rt-16-dev" >&2
  exit 2
}
cmake -S . -B "$DERLEME" -G Ninja -DCMAKE_CXX_COMPILER="$DERLEYICI" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESIKON_FUZZ=ON \
  -DVESIKON_MODEL_KLASORU="$MODELLER" >/dev/null
cmake --build "$DERLEME" --target fuzz_tohumlari "${HEDEFLER[@]/%/_fuzz}"

# Starting points: small images of every kind, a small model and the real
# ones (never kept in the repository), the real templates file and a settings
# file with every key.
T=$DERLEME/tohum
mkdir -p "$T"/olculer "$T"/ayarlar "$T"/tflite_gercek "$DERLEME"/bulgular
"$DERLEME"/fuzz_tohumlari "$T"
if compgen -G "$MODELLER/*.tflite" >/dev/null; then
  install -m 644 "$MODELLER"/*.tflite "$T"/tflite_gercek/
else
  echo "no models in $MODELLER: the model fuzzer has only the small one" >&2
fi
install -m 644 cekirdek/olculer.json "$T"/olculer/
install -m 644 fuzz/ayarlar.json "$T"/ayarlar/

# Whatever a reader might put in a temporary file stays in the build folder;
# the photo fuzzer reports any such file as a finding.
GECICI=$DERLEME/gecici
mkdir -p "$GECICI"
export OPENCV_TEMP_PATH=$GECICI/ TMPDIR=$GECICI
export OPENCV_LOG_LEVEL=ERROR
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
for s in llvm-symbolizer-16 /usr/lib/llvm-16/bin/llvm-symbolizer; do
  if command -v "$s" >/dev/null; then
    ASAN_SYMBOLIZER_PATH=$(command -v "$s")
    export ASAN_SYMBOLIZER_PATH
    break
  fi
done

# The model fuzzer runs twice, for half the time each. Most of a real model
# is weights, so few mutations of it reach the tables and each run is slow;
# from the small model it tries a hundred times as many inputs a second. The
# real models keep what they use covered.
kosular=()
for ad in "${HEDEFLER[@]}"; do
  if [ "$ad" = tflite ]; then kosular+=(tflite tflite_gercek); else kosular+=("$ad"); fi
done

bulunan=()
for kosu in "${kosular[@]}"; do
  ad=$kosu
  sure=$SURE
  secenek=(-timeout="$ZAMAN_ASIMI" -print_final_stats=1
    -artifact_prefix="$DERLEME/bulgular/$kosu-")
  case $kosu in
    # The reader weighs every image against a machine of 512 MB before it
    # decodes it: anything near libFuzzer's usual limit is a finding.
    goruntu) secenek+=(-dict=fuzz/goruntu.dict -rss_limit_mb=2048) ;;
    tflite)
      sure=$(((SURE + 1) / 2))
      secenek+=(-max_len=65536)
      ;;
    # Large enough for the landmark model whole.
    tflite_gercek)
      ad=tflite
      sure=$((SURE / 2))
      secenek+=(-max_len=4000000 -rss_limit_mb=8192)
      ;;
    olculer) secenek+=(-dict=fuzz/olculer.dict) ;;
    ayarlar) secenek+=(-dict=fuzz/ayarlar.dict) ;;
  esac
  mkdir -p "$DERLEME/korpus/$kosu"
  gunluk=$DERLEME/fuzz-$kosu.log
  echo "== $kosu: ${sure}s"
  if "$DERLEME/${ad}_fuzz" -max_total_time="$sure" "${secenek[@]}" "$DERLEME/korpus/$kosu" \
    "$T/$kosu" >"$gunluk" 2>&1; then
    grep -E 'DONE|^stat::number_of_executed_units' "$gunluk" || true
  else
    bulunan+=("$kosu")
    grep -E -A40 '^==[0-9]+==|ERROR: libFuzzer|runtime error' "$gunluk" | head -80 || tail -40 "$gunluk"
    echo "$kosu: finding; the full log is $gunluk"
  fi
done

((${#bulunan[@]} == 0)) || echo "findings in: ${bulunan[*]}"
echo "fuzz: $((${#kosular[@]} - ${#bulunan[@]})) passed, ${#bulunan[@]} failed"
((${#bulunan[@]} == 0))
