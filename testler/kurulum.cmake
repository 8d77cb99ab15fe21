# Installs the built tree stripped, as the README says, into a fresh prefix
# reached through a link whose name holds a blank and the characters a desktop
# entry must quote, with a blank in its real path too, and checks the
# installed program as a user finds it: only what it needs at run time, no
# debug information, a relative link in bin, no run path, the icon, and a
# desktop entry that names the installed program by its full path. The
# entry's command, run with a PATH that lacks the prefix's bin, passes the
# self-test from a folder outside the source tree, reporting the build's own
# distribution flag. The user's own install manifest is left alone, and the
# uninstall then removes exactly what was installed. Without a face photo
# every other check runs, and the end says the test is skipped, and why.
#
#   cmake -DDERLEME=<build folder> -DKAYNAK=<source folder> -DYUZ=<face photo or "">
#         -DORNEK=<the sample it comes from> -DATLANDI=<what a skip says>
#         -DREADELF=<readelf> -DDERLENMIS=<ON|OFF> [-DDOGRULAYICI=<desktop-file-validate>]
#         -P kurulum.cmake
cmake_minimum_required(VERSION 3.25)

if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(gecici "$ENV{TMPDIR}")
else()
  set(gecici /tmp)
endif()
string(RANDOM LENGTH 10 ek)
set(kok "${gecici}/vesikon-kurulum-${ek}")
set(onek "${kok}/bağ \"1\" $x 'y'")
file(MAKE_DIRECTORY "${kok}/on ek")
file(CREATE_LINK "on ek" "${onek}" SYMBOLIC)
set(program "${onek}/bin/vesikon")

macro(dur ileti)
  file(REMOVE_RECURSE "${kok}")
  message(FATAL_ERROR "${ileti}")
endmacro()

# Installing the one component every rule belongs to writes the manifest as
# install_manifest_Unspecified.txt: the user's install_manifest.txt, which the
# uninstall reads, stays as it was.
set(manifest "${DERLEME}/install_manifest.txt")
set(ozet_once "")
if(EXISTS "${manifest}")
  file(SHA256 "${manifest}" ozet_once)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR ${CMAKE_COMMAND} --install "${DERLEME}"
          --component Unspecified --prefix "${onek}" --strip
  RESULT_VARIABLE kod OUTPUT_VARIABLE cikti ERROR_VARIABLE cikti)
if(NOT kod EQUAL 0)
  dur("cmake --install failed:\n${cikti}")
endif()
set(ozet_sonra "")
if(EXISTS "${manifest}")
  file(SHA256 "${manifest}" ozet_sonra)
endif()
if(NOT ozet_sonra STREQUAL ozet_once)
  dur("the test's install changed the user's ${manifest}")
endif()

# Each file is installed once.
file(STRINGS "${DERLEME}/install_manifest_Unspecified.txt" manifest_satirlari ENCODING UTF-8)
set(tekil ${manifest_satirlari})
list(REMOVE_DUPLICATES tekil)
if(NOT tekil STREQUAL manifest_satirlari)
  dur("files installed more than once:\n${manifest_satirlari}")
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

execute_process(COMMAND "${READELF}" -d -S -W "${onek}/${PAKET}/vesikon" RESULT_VARIABLE kod
                OUTPUT_VARIABLE bolum)
if(NOT kod EQUAL 0)
  dur("readelf failed on the installed program")
endif()
if(bolum MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
  dur("the installed program carries a run path: ${CMAKE_MATCH_0}")
endif()
if(bolum MATCHES " \\.debug_[a-z_]+")
  dur("the installed program carries debug information: ${CMAKE_MATCH_0}")
endif()

# Nothing in the installed program tells where the builder's copy lay.
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" kaynak_deseni "${KAYNAK}/")
file(STRINGS "${onek}/${PAKET}/vesikon" kaynak_yollari REGEX "${kaynak_deseni}")
if(kaynak_yollari)
  dur("the installed program holds paths of the build machine:\n${kaynak_yollari}")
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

# The entry's Exec and TryExec: desktop-entry strings, Exec split into its
# arguments by the entry's quoting rules, then its field codes (only %%, a
# percent sign, may stand in a path).
file(READ "${onek}/share/applications/Orlavik.Vesikon.desktop" girdi_metni)
function(girdi_degeri anahtar sonuc)
  if(NOT girdi_metni MATCHES "\n${anahtar}=([^\n]*)")
    set(${sonuc} "" PARENT_SCOPE)
    return()
  endif()
  set(ham "${CMAKE_MATCH_1}")
  set(deger "")
  string(LENGTH "${ham}" uzunluk)
  set(i 0)
  while(i LESS uzunluk)
    string(SUBSTRING "${ham}" ${i} 1 c)
    math(EXPR i "${i} + 1")
    if(c STREQUAL "\\" AND i LESS uzunluk)
      string(SUBSTRING "${ham}" ${i} 1 c)
      math(EXPR i "${i} + 1")
      if(c STREQUAL "s")
        set(c " ")
      elseif(c STREQUAL "n")
        set(c "\n")
      elseif(c STREQUAL "t")
        set(c "\t")
      elseif(c STREQUAL "r")
        set(c "\r")
      endif()
    endif()
    string(APPEND deger "${c}")
  endwhile()
  set(${sonuc} "${deger}" PARENT_SCOPE)
endfunction()
function(komut_ayir deger sonuc)
  set(argumanlar "")
  set(arguman "")
  set(var OFF)
  set(tirnakta OFF)
  string(LENGTH "${deger}" uzunluk)
  set(i 0)
  while(i LESS uzunluk)
    string(SUBSTRING "${deger}" ${i} 1 c)
    math(EXPR i "${i} + 1")
    if(tirnakta)
      if(c STREQUAL "\"")
        set(tirnakta OFF)
        continue()
      elseif(c STREQUAL "\\" AND i LESS uzunluk)
        string(SUBSTRING "${deger}" ${i} 1 c)
        math(EXPR i "${i} + 1")
      endif()
    elseif(c STREQUAL " ")
      if(var)
        list(APPEND argumanlar "${arguman}")
      endif()
      set(arguman "")
      set(var OFF)
      continue()
    elseif(c STREQUAL "\"")
      set(tirnakta ON)
      set(var ON)
      continue()
    endif()
    string(APPEND arguman "${c}")
    set(var ON)
  endwhile()
  if(var)
    list(APPEND argumanlar "${arguman}")
  endif()
  string(REPLACE "%%" "%" argumanlar "${argumanlar}")
  set(${sonuc} "${argumanlar}" PARENT_SCOPE)
endfunction()
girdi_degeri(TryExec try_exec)
girdi_degeri(Exec exec)
komut_ayir("${exec}" komut)
if(NOT try_exec STREQUAL program OR NOT komut STREQUAL program)
  dur("the desktop entry does not name ${program}:\n${girdi_metni}")
endif()

# The self-test through the entry's command, in a folder outside the source
# tree, with a PATH that does not hold the prefix's bin.
set(klasor "${kok}/oz denetim")
file(MAKE_DIRECTORY "${klasor}")
if(YUZ)
  file(COPY_FILE "${YUZ}" "${klasor}/yuz.jpg" RESULT kopya)
  if(kopya)
    dur("the face photo: ${kopya}")
  endif()
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "LOCALAPPDATA=${kok}/veri"
          PATH=/usr/bin:/bin ${komut} --oz-denetim "${klasor}"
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
string(JSON deger ERROR_VARIABLE hata GET "${rapor}" derlenmis)
if(hata OR NOT deger STREQUAL DERLENMIS)
  string(APPEND kusurlar " derlenmis is not ${DERLENMIS} as built;")
endif()
foreach(alan tamam paket.tamam model.tamam ucretsiz.tamam)
  string(REPLACE "." ";" yol "${alan}")
  string(JSON deger ERROR_VARIABLE hata GET "${rapor}" ${yol})
  if(hata OR NOT deger STREQUAL "ON")
    string(APPEND kusurlar " ${alan} is not true;")
  endif()
endforeach()
string(JSON yuz_sayisi ERROR_VARIABLE hata GET "${rapor}" yuz_sayisi)
if(YUZ AND (hata OR NOT yuz_sayisi EQUAL 1))
  string(APPEND kusurlar " yuz_sayisi is not 1;")
endif()
if(kusurlar)
  dur("the installed program's self-test:${kusurlar}\n${rapor}")
endif()

# The uninstall, on this install's own manifest: every installed file goes,
# and the folders under lib/vesikon; files of others in the same folders stay.
file(WRITE "${onek}/bin/baska" "")
file(WRITE "${onek}/share/applications/baska.desktop" "")
execute_process(
  COMMAND ${CMAKE_COMMAND} "-DMANIFEST=${DERLEME}/install_manifest_Unspecified.txt"
          -P "${KAYNAK}/cmake/kaldir.cmake"
  RESULT_VARIABLE kod OUTPUT_VARIABLE cikti ERROR_VARIABLE cikti)
if(NOT kod EQUAL 0)
  dur("the uninstall failed:\n${cikti}")
endif()
file(GLOB_RECURSE kalanlar LIST_DIRECTORIES false RELATIVE "${onek}" "${onek}/*")
list(SORT kalanlar)
if(NOT kalanlar STREQUAL "bin/baska;share/applications/baska.desktop" OR EXISTS "${onek}/lib/vesikon")
  dur("the uninstall left or took too much: ${kalanlar}")
endif()

file(REMOVE_RECURSE "${kok}")
if(NOT YUZ)
  message("${ATLANDI}: ${ORNEK} is missing, so the installed program's face finding was not checked; every other check passed")
endif()
