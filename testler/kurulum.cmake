# Installs the built tree into a fresh prefix reached through a link and with
# a blank in its real path, and checks the installed program as a user finds
# it: only what it needs at run time, a relative link in bin, the desktop entry
# and the icon, no run path, and its self-test, started through the link from
# a folder outside the source tree, passing as the built distribution.
#
#   cmake -DDERLEME=<build folder> -DYUZ=<face photo> -DREADELF=<readelf>
#         [-DDOGRULAYICI=<desktop-file-validate>] -P kurulum.cmake
cmake_minimum_required(VERSION 3.25)

if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(gecici "$ENV{TMPDIR}")
else()
  set(gecici /tmp)
endif()
string(RANDOM LENGTH 10 ek)
set(kok "${gecici}/vesikon-kurulum-${ek}")
set(onek "${kok}/bag")
file(MAKE_DIRECTORY "${kok}/on ek")
file(CREATE_LINK "on ek" "${onek}" SYMBOLIC)

macro(dur ileti)
  file(REMOVE_RECURSE "${kok}")
  message(FATAL_ERROR "${ileti}")
endmacro()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR ${CMAKE_COMMAND} --install "${DERLEME}"
          --prefix "${onek}"
  RESULT_VARIABLE kod OUTPUT_VARIABLE cikti ERROR_VARIABLE cikti)
if(NOT kod EQUAL 0)
  dur("cmake --install failed:\n${cikti}")
endif()

# Everything installed, each file against what the program needs at run time.
set(PAKET "lib/vesikon")
set(GEREKLI
    "bin/vesikon" "${PAKET}/vesikon" "share/applications/Orlavik.Vesikon.desktop"
    "share/icons/hicolor/scalable/apps/Orlavik.Vesikon.svg")
set(VERI_DESENI
    "^${PAKET}/(diller/[a-z]+\\.json|yardim/[a-z]+/[a-z_]+\\.md|cekirdek/olculer\\.json|arayuz/simge\\.svg|arayuz/orlavik_tema/simgeler/[^/]+|modeller/[a-z_]+\\.tflite)$"
)
file(GLOB_RECURSE kurulanlar LIST_DIRECTORIES false RELATIVE "${onek}" "${onek}/*")
foreach(dosya IN LISTS kurulanlar)
  if(NOT dosya IN_LIST GEREKLI AND NOT dosya MATCHES "${VERI_DESENI}")
    dur("installed but not needed at run time: ${dosya}")
  endif()
endforeach()
foreach(dosya IN LISTS GEREKLI)
  if(NOT dosya IN_LIST kurulanlar)
    dur("not installed: ${dosya}")
  endif()
endforeach()

file(READ_SYMLINK "${onek}/bin/vesikon" hedef)
if(NOT hedef STREQUAL "../${PAKET}/vesikon")
  dur("bin/vesikon should be the link ../${PAKET}/vesikon, is '${hedef}'")
endif()
file(SHA256 "${onek}/share/icons/hicolor/scalable/apps/Orlavik.Vesikon.svg" menu_simgesi)
file(SHA256 "${onek}/${PAKET}/arayuz/simge.svg" pencere_simgesi)
if(NOT menu_simgesi STREQUAL pencere_simgesi)
  dur("the menu icon is not the icon the windows use")
endif()

execute_process(COMMAND "${READELF}" -d "${onek}/${PAKET}/vesikon" RESULT_VARIABLE kod
                OUTPUT_VARIABLE bolum)
if(NOT kod EQUAL 0)
  dur("readelf failed on the installed program")
endif()
if(bolum MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
  dur("the installed program carries a run path: ${CMAKE_MATCH_0}")
endif()

if(NOT DOGRULAYICI AND "$ENV{CI}" STREQUAL "true")
  dur("CI validates the desktop entry, but desktop-file-validate is not installed")
elseif(DOGRULAYICI)
  set(girdi "${onek}/share/applications/Orlavik.Vesikon.desktop")
  execute_process(COMMAND "${DOGRULAYICI}" "${girdi}" RESULT_VARIABLE kod OUTPUT_VARIABLE cikti
                  ERROR_VARIABLE cikti)
  if(NOT kod EQUAL 0 OR NOT cikti STREQUAL "")
    dur("desktop-file-validate finds fault with the desktop entry:\n${cikti}")
  endif()
endif()

# The self-test through bin/vesikon, in a folder outside the source tree.
set(klasor "${kok}/oz denetim")
file(MAKE_DIRECTORY "${klasor}")
file(COPY_FILE "${YUZ}" "${klasor}/yuz.jpg" RESULT kopya)
if(kopya)
  dur("the face photo: ${kopya}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "LOCALAPPDATA=${kok}/veri"
          "${onek}/bin/vesikon" --oz-denetim "${klasor}"
  WORKING_DIRECTORY "${kok}" TIMEOUT 120
  RESULT_VARIABLE kod)
set(rapor "{}")
if(EXISTS "${klasor}/oz_denetim.json")
  file(READ "${klasor}/oz_denetim.json" rapor)
endif()
set(kusurlar "")
if(NOT kod EQUAL 0)
  string(APPEND kusurlar " exit code ${kod};")
endif()
foreach(alan derlenmis tamam paket.tamam model.tamam ucretsiz.tamam)
  string(REPLACE "." ";" yol "${alan}")
  string(JSON deger ERROR_VARIABLE hata GET "${rapor}" ${yol})
  if(hata OR NOT deger STREQUAL "ON")
    string(APPEND kusurlar " ${alan} is not true;")
  endif()
endforeach()
string(JSON yuz_sayisi ERROR_VARIABLE hata GET "${rapor}" yuz_sayisi)
if(hata OR NOT yuz_sayisi EQUAL 1)
  string(APPEND kusurlar " yuz_sayisi is not 1;")
endif()
if(kusurlar)
  dur("the installed program's self-test:${kusurlar}\n${rapor}")
endif()

file(REMOVE_RECURSE "${kok}")
