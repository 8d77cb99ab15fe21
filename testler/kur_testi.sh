#!/usr/bin/env bash
# Runs a copy of the set-up script with stand-ins for the commands it calls,
# so nothing is installed or built, and checks what it hands them: the model
# folder from the environment to cmake (made absolute, and only when given),
# the package installer's setting on the sudo line and the test packages, the
# build's parallel jobs bounded by threads and free memory (a cgroup v2 or v1
# limit counts) and said in one line, only the program built for a start, and no start of the program without a graphical session.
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
# shellcheck disable=SC2016
printf '#!/bin/sh\necho "${ISLEMCI:-8}"\n' >"$KOK/yol/nproc"
chmod +x "$KOK"/yol/*
mkdir -p "$KOK/build"
printf '#!/bin/sh\ntouch "%s/basladi"\n' "$KOK" >"$KOK/build/vesikon"
chmod +x "$KOK/build/vesikon"

hata=0
kusur() {
  echo "FAIL: $*" >&2
  hata=1
}
# A machine with this much memory available (kB), its process in the control
# groups of the lines of /proc/self/cgroup (";" between lines), whose files
# under /sys/fs/cgroup are given as "name=value". The hierarchies are mounted
# as the kernel lists them in /proc/self/mountinfo: cgroup2 alone on
# /sys/fs/cgroup, or beside v1 ones on /sys/fs/cgroup/unified, each v1 one on
# /sys/fs/cgroup/<its controllers>. Where a v1 mount's files are given but not
# the folder of the process's group, the mount's root is the start of the
# group's path that the rest is found under it without (all of it when none
# is), as in a container without a cgroup namespace of its own.
sistem() {
  local s=$KOK/sistem dosya ad yol kok no=30
  rm -rf "$s"
  mkdir -p "$s/proc/self" "$s/sys/fs/cgroup"
  printf 'MemTotal:       99999999 kB\nMemAvailable:   %s kB\n' "$1" >"$s/proc/meminfo"
  tr ';' '\n' <<<"$2" >"$s/proc/self/cgroup"
  shift 2
  for dosya in "$@"; do
    mkdir -p "$(dirname "$s/sys/fs/cgroup/${dosya%%=*}")"
    echo "${dosya#*=}" >"$s/sys/fs/cgroup/${dosya%%=*}"
  done
  {
    echo "22 1 0:21 / /sys rw,nosuid,nodev,noexec,relatime shared:7 - sysfs sysfs rw"
    if ! grep -q '^[0-9]*:[^:]' "$s/proc/self/cgroup"; then
      echo "29 22 0:26 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:9 - cgroup2 cgroup2 rw,nsdelegate,memory_recursiveprot"
    else
      echo "25 22 0:22 / /sys/fs/cgroup ro,nosuid,nodev,noexec shared:8 - tmpfs tmpfs ro,mode=755"
      echo "26 25 0:23 / /sys/fs/cgroup/unified rw,nosuid,nodev,noexec,relatime shared:9 - cgroup2 cgroup2 rw,nsdelegate"
      while IFS=: read -r _ ad yol; do
        [ -n "$ad" ] || continue
        # The mount's root: the start of the group's path that the rest is
        # found under the mount without.
        kok=/
        if [ -d "$s/sys/fs/cgroup/${ad#name=}" ] && [ ! -d "$s/sys/fs/cgroup/${ad#name=}$yol" ]; then
          kok=$yol
          while [ "$kok" != / ] && kok=$(dirname "$kok") && [ "$kok" != / ]; do
            [ ! -d "$s/sys/fs/cgroup/${ad#name=}${yol#"$kok"}" ] || break
          done
          [ "$kok" != / ] || kok=$yol
        fi
        no=$((no + 1))
        echo "$no 25 0:$no $kok /sys/fs/cgroup/${ad#name=} rw,nosuid,nodev,noexec,relatime shared:$no - cgroup cgroup rw,$ad"
      done <"$s/proc/self/cgroup"
    fi
  } >"$s/proc/self/mountinfo"
}
sistem 64000000 0::/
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
# threads, memory available (kB), /proc/self/cgroup, jobs, control group files
while read -r islemci bellek gruplar beklenen dosyalar; do
  # shellcheck disable=SC2086 # one file per word
  sistem "$bellek" "$gruplar" $dosyalar
  kur test env CI=true ISLEMCI="$islemci" || kusur "test build: $(cat "$KOK/cikti")"
  durum="$islemci threads, memory $bellek kB, groups $gruplar $dosyalar"
  [ "$(derleme)" = "--build build -j $beklenen" ] || kusur "$durum: $(derleme), not -j $beklenen"
  grep -qx "Building with $beklenen jobs at once ($islemci threads, [0-9]* GB of memory free)" "$KOK/cikti" ||
    kusur "$durum: the job count is not said: $(cat "$KOK/cikti")"
done <<'DURUMLAR'
8 64000000 0::/ 8
8 3700000 0::/ 3
8 900000 0::/ 1
8 64000000 0::/ci/is 2 ci/memory.max=2147483648 ci/memory.current=0
8 64000000 0::/ci/is 4 ci/memory.max=max ci/is/memory.max=5368709120 ci/is/memory.current=1073741824
8 64000000 0::/ci/is 1 ci/memory.max=1073741824 ci/memory.current=2000000000
4 64000000 9:name=systemd:/ci/is;6:pids:/ci/is;4:memory:/ci/is;0::/ci/is 2 memory/memory.limit_in_bytes=9223372036854771712 memory/memory.usage_in_bytes=4265259008 memory/ci/is/memory.limit_in_bytes=2147483648 memory/ci/is/memory.usage_in_bytes=0
4 64000000 4:memory:/ci/is 4 memory/memory.limit_in_bytes=9223372036854771712 memory/ci/is/memory.limit_in_bytes=9223372036854771712 memory/ci/is/memory.usage_in_bytes=4265259008
8 64000000 4:memory:/ci/is 2 memory/ci/memory.limit_in_bytes=3221225472 memory/ci/memory.usage_in_bytes=1073741824 memory/ci/is/memory.limit_in_bytes=9223372036854771712 memory/ci/is/memory.usage_in_bytes=1073741824
8 64000000 3:cpu,memory:/ci/is;2:cpuset:/ 3 cpu,memory/ci/is/memory.limit_in_bytes=3221225472 cpu,memory/ci/is/memory.usage_in_bytes=0
8 64000000 4:memory:/docker/0123abcd 2 memory/memory.limit_in_bytes=2147483648 memory/memory.usage_in_bytes=0
8 64000000 4:memory:/docker/0123abcd/is 2 memory/memory.limit_in_bytes=9223372036854771712 memory/memory.usage_in_bytes=0 memory/is/memory.limit_in_bytes=2147483648 memory/is/memory.usage_in_bytes=0
DURUMLAR
sistem 64000000 0::/
kur test env CI=true CMAKE_BUILD_PARALLEL_LEVEL=5 || kusur "test build: $(cat "$KOK/cikti")"
[ "$(derleme)" = "--build build" ] || kusur "a level set by hand: $(derleme)"
grep -qx "Building with 5 jobs at once (CMAKE_BUILD_PARALLEL_LEVEL)" "$KOK/cikti" ||
  kusur "the job count set by hand is not said: $(cat "$KOK/cikti")"

# No display: one line saying why, exit code 3, the program not started.
kod=0
kur env || kod=$?
[ "$kod" -eq 3 ] || kusur "without a display the exit code is $kod, not 3"
[ ! -e "$KOK/basladi" ] || kusur "the program was started without a display"
{ [ "$(grep -vc "^Building with " "$KOK/cikti")" -eq 1 ] && grep -q "graphical session" "$KOK/cikti"; } ||
  kusur "no one-line reason: $(cat "$KOK/cikti")"
# With a display it starts the built program.
kur env DISPLAY=:99 || kusur "with a display: $(cat "$KOK/cikti")"
[ -e "$KOK/basladi" ] || kusur "the program was not started with a display"

exit "$hata"
