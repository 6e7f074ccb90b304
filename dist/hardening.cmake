# A release build is what the Debian package ships, so it is built with the
# hardening Debian gives its own packages (dpkg-buildflags with
# hardening=+all): fortified string and memory functions, stack protection,
# no format string taken from data, read-only relocations bound at start,
# and position-independent programs. Other builds keep their flags, so that
# a debugger and the sanitizers see the code as it is written.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    add_compile_definitions(_FORTIFY_SOURCE=2)
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
