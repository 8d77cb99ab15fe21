# Runs the built program's self-test in its folder. Without the face photo
# yuz.jpg there, every other step is still checked; the end then says the
# test is skipped, and why.
#
#   cmake -DPROGRAM=<vesikon> -DKLASOR=<folder> -DORNEK=<the sample photo>
#         -DATLANDI=<what a skip says> -P oz_denetim.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${PROGRAM}" --oz-denetim "${KLASOR}" TIMEOUT 300 RESULT_VARIABLE kod)
if(NOT kod EQUAL 0)
  message(FATAL_ERROR "the self-test ended with ${kod}")
endif()
if(NOT EXISTS "${KLASOR}/yuz.jpg")
  message("${ATLANDI}: ${ORNEK} is missing, so face finding was not checked; every other step passed")
endif()
