# Installs the build into a fresh folder (DESTDIR, so that nothing can land on
# the real system) and checks what a desktop user gets: the five programs and
# nothing made only for development, a menu entry per window whose program,
# icon and file type are installed with it, the USB converter's udev rule,
# a manual page for each program that `man` can show, ordanix-cli's bash
# completion, and the copyright and changelog Debian asks of a package.
# Needs -DBUILD_DIR, -DWORK_DIR, -DUDEV_DIR (the rule's folder, as installed),
# -DPACKAGE (the package's name) and -DVERSION (the project's version).
cmake_minimum_required(VERSION 3.25)

set(programs ordanix2 braidor ordanix-cli linkprobe vortan-sim)
set(applications usr/share/applications)
set(icons usr/share/icons/hicolor/scalable/apps)
set(mime_packages usr/share/mime/packages)
set(man_pages usr/share/man/man1)
set(man_programs ordanix2 ordanix-cli braidor vortan-sim linkprobe)
set(completion usr/share/bash-completion/completions/ordanix-cli)
set(udev_rule ${UDEV_DIR}/60-ordanix-usb-serial.rules)
set(documents usr/share/doc/${PACKAGE})

function(fail text)
    message(FATAL_ERROR "${text}")
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${WORK_DIR}"
            "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(result)
    fail("cmake --install failed: ${errors}")
endif()

# Only the programs and their desktop files: no libraries, headers or tests.
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
set(expected_programs ${programs})
list(TRANSFORM expected_programs PREPEND usr/bin/)
foreach(file IN LISTS installed)
    if(file IN_LIST expected_programs OR file STREQUAL udev_rule OR file STREQUAL completion
       OR file MATCHES "^${documents}/(copyright|changelog\\.gz)$")
        continue()
    endif()
    if(NOT file MATCHES "^(${applications}/[^/]+\\.desktop|${icons}/[^/]+\\.svg|${mime_packages}/[^/]+\\.xml|${man_pages}/[^/]+\\.1\\.gz)$")
        fail("installed, but not part of the programs: ${file}")
    endif()
endforeach()
foreach(program IN LISTS expected_programs)
    if(NOT "${program}" IN_LIST installed)
        fail("not installed: ${program}")
    endif()
endforeach()

file(GLOB mime_files "${WORK_DIR}/${mime_packages}/*.xml")
set(mime_types "")
foreach(mime_file IN LISTS mime_files)
    file(STRINGS "${mime_file}" lines REGEX "<mime-type type=")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE ".*type=\"([^\"]+)\".*" "\\1" type "${line}")
        list(APPEND mime_types "${type}")
    endforeach()
endforeach()

# The value of key in a desktop entry ("" when absent).
function(entry_value file key out)
    file(STRINGS "${file}" lines REGEX "^${key}=")
    string(REGEX REPLACE "^${key}=" "" value "${lines}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

file(GLOB entries "${WORK_DIR}/${applications}/*.desktop")
set(started "")
foreach(entry IN LISTS entries)
    entry_value("${entry}" Exec exec)
    separate_arguments(words UNIX_COMMAND "${exec}")
    list(GET words 0 program)
    if(NOT program IN_LIST programs)
        fail("${entry}: Exec names ${program}, which is not installed")
    endif()
    list(APPEND started ${program})
    # The sequence maker opens the set of the file it is given; any argument
    # turns Braidor into its batch run, so its entry must never pass a file.
    if(program STREQUAL "ordanix2" AND NOT exec MATCHES "%[fF]")
        fail("${entry}: a file opened with it does not reach ordanix2 (${exec})")
    elseif(program STREQUAL "braidor" AND exec MATCHES "%[fFuU]")
        fail("${entry}: a file given to braidor starts its batch run (${exec})")
    endif()
    entry_value("${entry}" Icon icon)
    if(NOT EXISTS "${WORK_DIR}/${icons}/${icon}.svg")
        fail("${entry}: icon ${icon} is not installed")
    endif()
    entry_value("${entry}" MimeType types)
    string(REGEX MATCHALL "[^;\\]+" types "${types}")
    foreach(type IN LISTS types)
        if(NOT type IN_LIST mime_types)
            fail("${entry}: file type ${type} is not defined by an installed MIME package")
        endif()
    endforeach()
    find_program(validate desktop-file-validate)
    if(validate)
        execute_process(COMMAND "${validate}" "${entry}" RESULT_VARIABLE invalid
                        OUTPUT_VARIABLE said ERROR_VARIABLE said)
        if(invalid)
            fail("${entry}: ${said}")
        endif()
    endif()
endforeach()
foreach(window ordanix2 braidor)
    if(NOT window IN_LIST started)
        fail("no menu entry starts ${window}")
    endif()
endforeach()

# Compressed as Debian does it, gzip -9n: no file name and no time stamp in
# the header, so that two builds give the same bytes.
function(check_debian_gzip file)
    file(READ "${file}" header HEX LIMIT 8)
    if(NOT header STREQUAL "1f8b08000000000002")
        string(SUBSTRING "${header}" 0 16 header)
        if(NOT header STREQUAL "1f8b080000000000")
            fail("${file} is not compressed with gzip -9n (header ${header})")
        endif()
    endif()
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/check_man_pages.cmake")

# The copyright in Debian's machine-readable form, and the changelog in
# Debian's, its newest entry this version's.
file(READ "${WORK_DIR}/${documents}/copyright" copyright)
if(NOT copyright MATCHES "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n"
   OR NOT copyright MATCHES "\nFiles: \\*\nCopyright: [^\n]+\nLicense: [^\n]+\n ")
    fail("${documents}/copyright is not in Debian's machine-readable format")
endif()
set(changelog "${WORK_DIR}/${documents}/changelog.gz")
check_debian_gzip("${changelog}")
execute_process(COMMAND gzip -dc "${changelog}" OUTPUT_VARIABLE entries RESULT_VARIABLE result)
if(result OR NOT entries MATCHES "^${PACKAGE} \\(${VERSION}\\) [a-z]+; urgency=[a-z]+\n\n  \\* ")
    fail("${documents}/changelog.gz does not start with an entry for ${PACKAGE} ${VERSION}")
endif()
if(NOT entries MATCHES "\n -- [^<\n]+ <[^>\n]+>  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ [0-9:]+ [-+][0-9]+\n")
    fail("${documents}/changelog.gz: an entry does not end with a signature line")
endif()
if(NOT EXISTS "${WORK_DIR}/${completion}")
    fail("not installed: ${completion}")
endif()

file(READ "${WORK_DIR}/${udev_rule}" rule)
if(NOT rule MATCHES "GROUP=\"plugdev\"" OR NOT rule MATCHES "TAG\\+=\"uaccess\"")
    fail("${udev_rule} does not give the converter to plugdev and the seat's user")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
