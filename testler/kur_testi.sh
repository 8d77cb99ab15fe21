#!/usr/bin/env bash
# Runs a copy of the set-up script with stand-ins for the commands it calls,
# so nothing is installed or built, and checks what it hands them: the model
# folder from the environment to cmake (made absolute, and only when given),
# the package installer's setting on the sudo line and the test packages, the
# build's parallel jobs bounded by threads and free memory, only the program
# built for a start, and no start of the program without a graphical session.
#
#   kur_testi.sh <kur.sh>
set -euo pipefail

KOK=$(mktemp -d)
trap 'rm -rf "$KOK"' EXIT
cp "$1" "$KOK/kur.sh"
chmod +x "$KOK/kur.sh"
mkdir -p "$KOK/yol" "$KOK/cagri/alt"
# Each stand-in notes its arguments, one line per call.
for komut in cmake sudo ctest; do
  printf '#!/bin/sh\necho "$*" >>"%s/%s.log"\n' "$KOK" "$komut" >"$KOK/yol/$komut"
done
# Packages count as installed unless EKSIK is set; the user is root unless
# KULLANICI is.
# shellcheck disable=SC2016 # the stand-ins read their own environment
printf '#!/bin/sh\n[ -n "${EKSIK:-}" ] || echo "install ok installed"\n' >"$KOK/yol/dpkg-query"
# shellcheck disable=SC2016
printf '#!/bin/sh\necho "${KULLANICI:-0}"\n' >"$KOK/yol/id"
printf '#!/bin/sh\necho 8\n' >"$KOK/yol/nproc"
chmod +x "$KOK"/yol/*
mkdir -p "$KOK/build"
printf '#!/bin/sh\ntouch "%s/basladi"\n' "$KOK" >"$KOK/build/vesikon"
chmod +x "$KOK/build/vesikon"

hata=0
kusur() {
  echo "FAIL: $*" >&2
  hata=1
}
# A machine of 8 threads with this much memory available (kB), in the
# control group of /proc/self/cgroup, whose files are given as "name=value".
sistem() {
  rm -rf "$KOK/sistem"
  mkdir -p "$KOK/sistem/proc/self" "$KOK/sistem/sys/fs/cgroup"
  printf 'MemTotal:       99999999 kB\nMemAvailable:   %s kB\n' "$1" >"$KOK/sistem/proc/meminfo"
  printf '0::%s\n' "$2" >"$KOK/sistem/proc/self/cgroup"
  shift 2
  local dosya
  for dosya in "$@"; do
    mkdir -p "$(dirname "$KOK/sistem/sys/fs/cgroup/${dosya%%=*}")"
    echo "${dosya#*=}" >"$KOK/sistem/sys/fs/cgroup/${dosya%%=*}"
  done
}
sistem 64000000 /
# kur [test] env [NAME=value...]
kur() {
  local kip=()
  [ "$1" != test ] || { kip=(test) && shift; }
  rm -f "$KOK"/*.log "$KOK/basladi"
  (cd "$KOK/cagri/alt" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u CI \
    -u VESIKON_MODEL_KLASORU -u CMAKE_BUILD_PARALLEL_LEVEL SISTEM_KOKU="$KOK/sistem" \
    PATH="$KOK/yol:$PATH" "$@" "$KOK/kur.sh" "${kip[@]}" >"$KOK/cikti" 2>&1)
}
# The arguments the build was run with.
derleme() { grep -- "^--build " "$KOK/cmake.log" || true; }

# The model folder, relative to where the script was started, reaches cmake
# as an absolute path; without it, nothing is passed and the build keeps the
# folder it has.
kur env CI=true VESIKON_MODEL_KLASORU=../modeller || kusur "CI build: $(cat "$KOK/cikti")"
grep -q -- "-DVESIKON_MODEL_KLASORU=$KOK/cagri/modeller\( \|$\)" "$KOK/cmake.log" ||
  kusur "the model folder did not reach cmake: $(cat "$KOK/cmake.log")"
kur env CI=true || kusur "CI build: $(cat "$KOK/cikti")"
! grep -q VESIKON_MODEL_KLASORU "$KOK/cmake.log" ||
  kusur "a model folder passed without one given: $(cat "$KOK/cmake.log")"

# A user who is not root: the installer's setting goes through sudo.
kur env CI=true EKSIK=1 KULLANICI=1000 || kusur "install as a user: $(cat "$KOK/cikti")"
while read -r satir; do
  [[ $satir == "DEBIAN_FRONTEND=noninteractive apt-get "* ]] || kusur "sudo $satir"
done <"$KOK/sudo.log"
[ "$(wc -l <"$KOK/sudo.log")" -eq 2 ] || kusur "not update and install: $(cat "$KOK/sudo.log")"

# The tests' packages come with the tests: the FAT stick tests need fusefat
# and mkfs.vfat.
kur test env CI=true EKSIK=1 KULLANICI=1000 || kusur "test install as a user: $(cat "$KOK/cikti")"
grep -q "install .*fusefat dosfstools" "$KOK/sudo.log" ||
  kusur "the test packages lack fusefat or dosfstools: $(cat "$KOK/sudo.log")"

# A start builds the program alone; the tests build everything. One compile
# per thread, as far as the memory free allows at about 1 GB each, and at
# least one, also where a control group's limit is used up; a level set by
# hand is left to cmake.
kur env CI=true || kusur "CI build: $(cat "$KOK/cikti")"
[ "$(derleme)" = "--build build -j 8 --target vesikon" ] || kusur "start build: $(derleme)"
# memory available (kB), control group, jobs, control group files
while read -r bellek grup beklenen dosyalar; do
  # shellcheck disable=SC2086 # one file per word
  sistem "$bellek" "$grup" $dosyalar
  kur test env CI=true || kusur "test build: $(cat "$KOK/cikti")"
  [ "$(derleme)" = "--build build -j $beklenen" ] ||
    kusur "memory $bellek kB, group $grup $dosyalar: $(derleme), not -j $beklenen"
done <<'DURUMLAR'
64000000 / 8
3700000 / 3
900000 / 1
64000000 /ci/is 2 ci/memory.max=2147483648 ci/memory.current=0
64000000 /ci/is 4 ci/memory.max=max ci/is/memory.max=5368709120 ci/is/memory.current=1073741824
64000000 /ci/is 1 ci/memory.max=1073741824 ci/memory.current=2000000000
DURUMLAR
sistem 64000000 /
kur test env CI=true CMAKE_BUILD_PARALLEL_LEVEL=5 || kusur "test build: $(cat "$KOK/cikti")"
[ "$(derleme)" = "--build build" ] || kusur "a level set by hand: $(derleme)"

# No display: one line saying why, exit code 3, the program not started.
kod=0
kur env || kod=$?
[ "$kod" -eq 3 ] || kusur "without a display the exit code is $kod, not 3"
[ ! -e "$KOK/basladi" ] || kusur "the program was started without a display"
{ [ "$(wc -l <"$KOK/cikti")" -eq 1 ] && grep -q "graphical session" "$KOK/cikti"; } ||
  kusur "no one-line reason: $(cat "$KOK/cikti")"
# With a display it starts the built program.
kur env DISPLAY=:99 || kusur "with a display: $(cat "$KOK/cikti")"
[ -e "$KOK/basladi" ] || kusur "the program was not started with a display"

exit "$hata"
