# Configures a small project that takes the face models as the build does,
# from a folder holding stand-ins of both, then in the same build folder from
# one that lacks one of them, then from one that lacks both: each time the
# build folder holds a copy of just the models the folder has, the same ones
# the install puts down.
#
#   cmake -DKAYNAK=<source folder> -DURETICI=<CMake generator> -DKOK=<a folder of its own>
#         -P modeller.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${KOK}")
set(derleme "${KOK}/derleme")

macro(dur ileti)
  file(REMOVE_RECURSE "${KOK}")
  message(FATAL_ERROR "${ileti}")
endmacro()

file(WRITE "${KOK}/proje/CMakeLists.txt"
     "cmake_minimum_required(VERSION 3.25)\nproject(modeller NONE)\ninclude([==[${KAYNAK}/cmake/veri.cmake]==])\n")

# The model folder's name and the models in it.
foreach(adim iki:face_detector.tflite,face_landmarks_detector.tflite tek:face_detector.tflite bos:)
  string(REPLACE ":" ";" adim "${adim}")
  list(GET adim 0 ad)
  list(GET adim 1 modeller)
  string(REPLACE "," ";" modeller "${modeller}")
  set(klasor "${KOK}/${ad}")
  file(MAKE_DIRECTORY "${klasor}")
  foreach(model IN LISTS modeller)
    file(WRITE "${klasor}/${model}" "stand-in of ${model} in ${ad}")
  endforeach()

  execute_process(
    COMMAND ${CMAKE_COMMAND} -S "${KOK}/proje" -B "${derleme}" -G "${URETICI}"
            "-DVESIKON_MODEL_KLASORU=${klasor}"
    RESULT_VARIABLE kod OUTPUT_VARIABLE cikti ERROR_VARIABLE cikti)
  if(NOT kod EQUAL 0)
    dur("configuring with the models of '${ad}' failed:\n${cikti}")
  endif()
  set(onek "${KOK}/kurulum-${ad}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR ${CMAKE_COMMAND} --install "${derleme}" --prefix "${onek}"
    RESULT_VARIABLE kod OUTPUT_VARIABLE cikti ERROR_VARIABLE cikti)
  if(NOT kod EQUAL 0)
    dur("installing with the models of '${ad}' failed:\n${cikti}")
  endif()

  foreach(yer "${derleme}/modeller" "${onek}/lib/vesikon/modeller")
    file(GLOB bulunan LIST_DIRECTORIES false RELATIVE "${yer}" "${yer}/*")
    list(SORT bulunan)
    if(NOT bulunan STREQUAL modeller)
      dur("with the models of '${ad}' (${modeller}), ${yer} holds: ${bulunan}")
    endif()
    foreach(model IN LISTS modeller)
      file(READ "${yer}/${model}" icerik)
      if(NOT icerik STREQUAL "stand-in of ${model} in ${ad}")
        dur("${yer}/${model} is not the model of '${ad}': ${icerik}")
      endif()
    endforeach()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${KOK}")
