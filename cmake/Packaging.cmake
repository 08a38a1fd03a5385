# `make package`: a Debian package of what `cmake --install` puts under /usr,
# its Depends worked out by dpkg-shlibdeps from the program's shared libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "Quillmere developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rational bicubic Bezier surface patch in orthographic axonometry")
# Lines of the extended description as Debian wants them, under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmere shows one rational bicubic Bezier surface patch, its control net
and its isoparametric curves in orthographic axonometry. A control panel holds
the sixteen weights of the net, the viewing angles and the world window; every
picture is computed in x87 extended precision and reproducible to the pixel.")
set(CPACK_PACKAGE_CONTACT "Quillmere developers <quillmere@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A cross build's package is for its target, Debian's name for which comes
# from the compiler's multiarch triplet (aarch64-linux-gnu: arm64).
if(CMAKE_CROSSCOMPILING)
  execute_process(COMMAND dpkg-architecture --host-type ${CMAKE_LIBRARY_ARCHITECTURE}
                          --query DEB_HOST_ARCH
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
# What the program needs at run time beyond the libraries it links, which
# dpkg-shlibdeps adds to this list: the panel's font, Liberation Sans, without
# which its captions no longer fit their places. Qt's X11 platform plugin and
# fontconfig come with libqt6gui6, one of those libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# Qt's Wayland platform, for running natively on Wayland.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Stripped as Debian strips programs: without the compilers' .comment section
# either, which `strip` alone keeps.
set(installed_program "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:quillmere>")
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${installed_program}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
# Every install rule is in CMake's default component. Packaging that component
# by name makes CPack list what it staged in install_manifest_Unspecified.txt,
# not in install_manifest.txt, which stays the list of the user's own
# `cmake --install` for an uninstall to read.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)
