# Data files live beside the program: copy them into the build folder so the
# built tree runs as the installed program does, and install them in the same
# layout beside the installed program.
add_custom_target(veri ALL)
set(VESIKON_KURULUM_KLASORU lib/vesikon)

function(vesikon_veri_kopyala)
  foreach(desen IN LISTS ARGN)
    file(GLOB_RECURSE dosyalar CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${desen})
    foreach(dosya IN LISTS dosyalar)
      set(hedef ${CMAKE_BINARY_DIR}/${dosya})
      add_custom_command(OUTPUT ${hedef}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/${dosya} ${hedef}
        DEPENDS ${CMAKE_SOURCE_DIR}/${dosya} VERBATIM)
      list(APPEND hedefler ${hedef})
      get_filename_component(klasor ${dosya} DIRECTORY)
      install(FILES ${CMAKE_SOURCE_DIR}/${dosya} DESTINATION ${VESIKON_KURULUM_KLASORU}/${klasor})
    endforeach()
  endforeach()
  string(MD5 ad "${ARGN}")
  add_custom_target(veri_${ad} DEPENDS ${hedefler})
  add_dependencies(veri veri_${ad})
endfunction()

vesikon_veri_kopyala(
  "cekirdek/*.json"
  "diller/*.json"
  "yardim/*.md"
  "arayuz/simge.svg"
  "arayuz/orlavik_tema/simgeler/*")

# The face models are not part of the source tree.
set(_modeller face_detector.tflite face_landmarks_detector.tflite)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/modeller)
foreach(model IN LISTS _modeller)
  if(EXISTS "${VESIKON_MODEL_KLASORU}/${model}")
    file(COPY_FILE "${VESIKON_MODEL_KLASORU}/${model}" "${CMAKE_BINARY_DIR}/modeller/${model}" ONLY_IF_DIFFERENT)
    install(FILES "${VESIKON_MODEL_KLASORU}/${model}" DESTINATION ${VESIKON_KURULUM_KLASORU}/modeller)
  else()
    # A copy an earlier configure left would let the built program find faces
    # that the installed one cannot.
    file(REMOVE "${CMAKE_BINARY_DIR}/modeller/${model}")
    message(WARNING "Face model ${model} not found in ${VESIKON_MODEL_KLASORU}; "
                    "set VESIKON_MODEL_KLASORU to the folder that holds it. "
                    "The program builds, but finds no faces without it.")
  endif()
endforeach()
