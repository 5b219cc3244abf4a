# The Debian package, made by CPack: `cmake --build build --target package` gives
# build/tavren_<version>_amd64.deb. Its files are the install() rules of windows/ and
# resources/; its library dependencies are computed by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavren)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_PACKAGE_CONTACT "${TAVREN_MAINTENEUR}")
set(CPACK_PACKAGE_VENDOR "Les développeurs de Tavren")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front-end to the FS 2004 scenery compiler BGLComp.exe")
# Lines under 80 columns, as Debian's package descriptions are written.
set(CPACK_PACKAGE_DESCRIPTION
  "Tavren is a French-language desktop front-end to BGLComp.exe, the scenery
compiler of Microsoft Flight Simulator 2004. Pick a source .xml file and a
destination scenery folder; Tavren runs the compiler through Wine, waits for
the .bgl file and copies it into the destination folder. It also opens sources
in a text editor, creates scenery folders, keeps a journal of the builds and
remembers its state in a Windows-compatible Tavren.ini.

Compiling needs Wine with its 32-bit part (wine32); browsing and copying do
not.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVREN_MAINTENEUR}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TAVREN_SITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its display plugins at run time, out of dpkg-shlibdeps' sight.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The compiler runs under Wine (the real BGLComp.exe is 32-bit); Qt's own texts in French.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wine, wine32, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
