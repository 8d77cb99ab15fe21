# `cmake --install` lays the program out as it runs from the build folder: the
# program with its data beside it under lib/vesikon (see veri.cmake), a
# relative link to it in bin (it finds its data beside its real path, so a
# moved prefix still works), its desktop entry and its icon.
install(TARGETS vesikon RUNTIME DESTINATION ${VESIKON_KURULUM_KLASORU})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/kurulum)
file(CREATE_LINK ../${VESIKON_KURULUM_KLASORU}/vesikon ${CMAKE_BINARY_DIR}/kurulum/vesikon SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/kurulum/vesikon DESTINATION bin)
# The desktop entry names the program by its full path, known only once the
# prefix is (see masaustu_girdisi.cmake).
install(CODE "set(VESIKON_GIRDI_KAYNAGI [==[${CMAKE_SOURCE_DIR}/uygulama/Orlavik.Vesikon.desktop]==])")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/masaustu_girdisi.cmake)
install(FILES ${CMAKE_SOURCE_DIR}/arayuz/simge.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME Orlavik.Vesikon.svg)

# `cmake --build build --target kaldir` removes what the last install from
# this build put down, as its manifest lists it.
add_custom_target(kaldir
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/kaldir.cmake
  VERBATIM)
