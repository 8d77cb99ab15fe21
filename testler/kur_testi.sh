#!/usr/bin/env bash
# Runs a copy of the set-up script with stand-ins for the commands it calls,
# so nothing is installed or built, and checks what it hands them: the model
# folder from the environment to cmake (made absolute, and only when given),
# the package installer's setting on the sudo line, and no start of the
# program without a graphical session.
#
#   kur_testi.sh <kur.sh>
set -euo pipefail

KOK=$(mktemp -d)
trap 'rm -rf "$KOK"' EXIT
cp "$1" "$KOK/kur.sh"
chmod +x "$KOK/kur.sh"
mkdir -p "$KOK/yol" "$KOK/cagri/alt"
# Each stand-in notes its arguments, one line per call.
for komut in cmake sudo; do
  printf '#!/bin/sh\necho "$*" >>"%s/%s.log"\n' "$KOK" "$komut" >"$KOK/yol/$komut"
done
# Packages count as installed unless EKSIK is set; the user is root unless
# KULLANICI is.
# shellcheck disable=SC2016 # the stand-ins read their own environment
printf '#!/bin/sh\n[ -n "${EKSIK:-}" ] || echo "install ok installed"\n' >"$KOK/yol/dpkg-query"
# shellcheck disable=SC2016
printf '#!/bin/sh\necho "${KULLANICI:-0}"\n' >"$KOK/yol/id"
chmod +x "$KOK"/yol/*
mkdir -p "$KOK/build"
printf '#!/bin/sh\ntouch "%s/basladi"\n' "$KOK" >"$KOK/build/vesikon"
chmod +x "$KOK/build/vesikon"

hata=0
kusur() {
  echo "FAIL: $*" >&2
  hata=1
}
kur() {
  rm -f "$KOK"/*.log "$KOK/basladi"
  (cd "$KOK/cagri/alt" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u CI \
    -u VESIKON_MODEL_KLASORU PATH="$KOK/yol:$PATH" "$@" "$KOK/kur.sh" >"$KOK/cikti" 2>&1)
}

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
