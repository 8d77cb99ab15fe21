# Debian ships OpenCV's CMake package only with the full libopencv-dev, which
# pulls in every module; we need four, so we find them ourselves.
find_path(OpenCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
add_library(opencv INTERFACE IMPORTED)
target_include_directories(opencv INTERFACE ${OpenCV_INCLUDE_DIR})
foreach(modul core imgproc imgcodecs dnn)
  find_library(OpenCV_${modul}_LIB opencv_${modul} REQUIRED)
  target_link_libraries(opencv INTERFACE ${OpenCV_${modul}_LIB})
endforeach()
