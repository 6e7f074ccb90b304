# `cpack -G DEB` in the build folder makes the Debian package of the programs.
set(CPACK_PACKAGE_NAME "${ORDANIX_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "Kelm Instruments")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "sequence maker and optimizer for multi-electrode resistivity and IP meters")
# Lines as the package shows them: Debian asks for 80 characters at most.
set(CPACK_PACKAGE_DESCRIPTION
    "Ordanix II builds measurement sequences (quadripoles on a cable set laid
along a survey line), keeps them in sets, exports them and uploads them to
the instrument over a serial port, a modem or the USB serial converter.
Braidor groups the quadripoles of a text sequence into injections for a
multi-channel receiver. Also included: ordanix-cli (the same work from the
command line), linkprobe (which ports and converters can be opened) and
vortan-sim (a simulated instrument on a pseudo-terminal).")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(ORDANIX_DEB_MAINTAINER "Ordanix II maintainers <maintainers@ordanix.invalid>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORDANIX_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_CURRENT_LIST_DIR}/debian/postinst;${CMAKE_CURRENT_LIST_DIR}/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps (dpkg-dev) reads the dependencies off the programs; without
# it the package still declares the Debian 12 libraries they are linked with.
find_program(ORDANIX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ORDANIX_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libc6, libstdc++6, libqt6core6, libqt6gui6, libqt6widgets6, libqt6serialport6, \
libqt6svg6, libqt6printsupport6, libftdi1-2")
endif()

include(CPack)
