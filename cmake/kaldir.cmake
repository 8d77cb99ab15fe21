# Removes what `cmake --install` put down, as its manifest lists it: the
# files and the link in bin, then the folders under lib/vesikon left empty.
# The data folder is the user's and stays.
#
#   cmake -DMANIFEST=<build folder>/install_manifest.txt -P kaldir.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to remove: ${MANIFEST} is missing (nothing was installed from this build)")
endif()
file(READ "${MANIFEST}" metin)
string(REPLACE "\n" ";" dosyalar "${metin}")

# The package folder: the one the program was installed into.
set(paket "")
foreach(dosya IN LISTS dosyalar)
  if(dosya MATCHES "/lib/vesikon/vesikon$")
    get_filename_component(paket "${dosya}" DIRECTORY)
  endif()
endforeach()

set(klasorler "")
foreach(dosya IN LISTS dosyalar)
  if(dosya STREQUAL "")
    continue()
  endif()
  if(IS_SYMLINK "${dosya}" OR EXISTS "${dosya}")
    message(STATUS "Removing: ${dosya}")
    file(REMOVE "${dosya}")
  endif()
  # Every folder from the file's up to the package folder.
  if(NOT paket STREQUAL "")
    get_filename_component(klasor "${dosya}" DIRECTORY)
    string(FIND "${klasor}/" "${paket}/" yer)
    while(yer EQUAL 0)
      list(APPEND klasorler "${klasor}")
      get_filename_component(klasor "${klasor}" DIRECTORY)
      string(FIND "${klasor}/" "${paket}/" yer)
    endwhile()
  endif()
endforeach()

# Deepest first (a folder sorts before everything below it); rmdir leaves a
# folder that still holds anything.
list(REMOVE_DUPLICATES klasorler)
list(SORT klasorler ORDER DESCENDING)
foreach(klasor IN LISTS klasorler)
  execute_process(COMMAND rmdir -- "${klasor}" RESULT_VARIABLE kod OUTPUT_QUIET ERROR_QUIET)
endforeach()
