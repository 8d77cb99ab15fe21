# `cmake --install` lays the program out as it runs from the build folder: the
# program with its data beside it under lib/vesikon (see veri.cmake), a
# relative link to it in bin (it finds its data beside its real path, so a
# moved prefix still works), its desktop entry and its icon.
install(TARGETS vesikon RUNTIME DESTINATION ${VESIKON_KURULUM_KLASORU})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/kurulum)
file(CREATE_LINK ../${VESIKON_KURULUM_KLASORU}/vesikon ${CMAKE_BINARY_DIR}/kurulum/vesikon SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/kurulum/vesikon DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/uygulama/Orlavik.Vesikon.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/arayuz/simge.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME Orlavik.Vesikon.svg)
