# Install layout and the Debian package. The program sits beside its "data" directory, which
# holds the application library and its assets, as the host expects:
#   /usr/lib/kavra/kavra            the program
#   /usr/lib/kavra/data/libapp.so   the application
#   /usr/lib/kavra/data/assets/     pictures, sounds, fonts
#   /usr/bin/kavra -> ../lib/kavra/kavra
# plus a desktop entry and an icon for the desktop's application menu.
# Build the package with: cmake --build build && (cd build && cpack -G DEB)
include(GNUInstallDirs)

# Installing and packaging need only the program and the application, not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(KAVRA_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/kavra)

install(TARGETS kavra RUNTIME DESTINATION ${KAVRA_INSTALL_DIR})
install(TARGETS app LIBRARY DESTINATION ${KAVRA_INSTALL_DIR}/data)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${KAVRA_INSTALL_DIR}/data/assets)
install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK ../${KAVRA_INSTALL_DIR}/kavra \"\${bin}/kavra\" SYMBOLIC)
")
install(FILES ${CMAKE_SOURCE_DIR}/cmake/packaging/kavra.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/kavra.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME kavra)
set(CPACK_PACKAGE_VERSION 1.0.0+1)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Kavra <support@kavra.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kavra Games desktop client")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries come from dpkg-shlibdeps; what the program loads by itself is named here:
# GStreamer's plug-ins play the sounds, flite speaks, OpenSSL and the CA certificates serve TLS.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6multimedia6, libqt6texttospeech6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, qt6-speech-flite-plugin, libssl3, ca-certificates")
include(CPack)
