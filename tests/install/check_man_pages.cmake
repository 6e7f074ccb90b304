# Part of check_install.cmake: each command-line program's manual page is
# installed compressed as Debian does it, and reads as `man` shows it: its
# NAME line, its options, and for ordanix-cli a section per command holding
# that command's options. With man-db the page is shown by `man -l` and any
# warning fails; without it groff formats it; with neither its text is read.

# Where each page must show an option of its own, and, for ordanix-cli, each
# command's section, in the order of the page, with one of its options.
set(page_options braidor --rest vortan-sim --drop-byte linkprobe --window ordanix-cli --version)
set(command_options generate --levels cable --library info --overhead export --format
    import --set reciprocal --sqx design --electrodes upload --family modem --dial plot --view)

find_program(man_command man)
find_program(groff_command groff)

# The page as a reader sees it, in `text`.
function(shown_page page out)
    if(man_command)
        execute_process(
            COMMAND "${CMAKE_COMMAND}" -E env MANWIDTH=80 MANPAGER=cat PAGER=cat
                    "${man_command}" --warnings -l "${page}"
            RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE said)
    elseif(groff_command)
        execute_process(COMMAND gzip -dc "${page}" COMMAND "${groff_command}" -man -Tutf8 -ww
                        RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE said)
    else()
        execute_process(COMMAND gzip -dc "${page}" RESULT_VARIABLE result
                        OUTPUT_VARIABLE text ERROR_VARIABLE said)
        string(REGEX REPLACE "\\\\f[BIR]" "" text "${text}")
        string(REPLACE "\\-" "-" text "${text}")
        string(REGEX REPLACE "\n\\.SH \"?([^\n\"]*)\"?" "\n\\1" text "${text}")
    endif()
    if(result OR NOT said STREQUAL "")
        fail("${page} does not show cleanly (${result}): ${said}")
    endif()
    # Terminal output marks bold by overstriking.
    string(REGEX REPLACE ".\b" "" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

foreach(program IN LISTS man_programs)
    set(page "${WORK_DIR}/${man_pages}/${program}.1.gz")
    if(NOT EXISTS "${page}")
        fail("no manual page for ${program}: ${man_pages}/${program}.1.gz")
    endif()
    # gzip -9n: no file name and no time stamp in the header.
    file(READ "${page}" header HEX LIMIT 8)
    if(NOT header STREQUAL "1f8b08000000000002")
        string(SUBSTRING "${header}" 0 16 header)
        if(NOT header STREQUAL "1f8b080000000000")
            fail("${page} is not compressed with gzip -9n (header ${header})")
        endif()
    endif()
    shown_page("${page}" text)
    if(NOT text MATCHES "NAME\n *${program} - [a-z]")
        fail("${page}: no NAME line for ${program}")
    endif()
    list(FIND page_options ${program} at)
    math(EXPR at "${at} + 1")
    list(GET page_options ${at} option)
    if(NOT text MATCHES "\n +${option}[ \n]")
        fail("${page}: ${option} is not described")
    endif()
endforeach()

shown_page("${WORK_DIR}/${man_pages}/ordanix-cli.1.gz" text)
set(rest "${text}")
while(command_options)
    list(POP_FRONT command_options command option)
    string(TOUPPER "${command}" heading)
    string(FIND "${rest}" "\n${heading}\n" at)
    if(at EQUAL -1)
        fail("ordanix-cli(1) has no section ${heading} after the one before")
    endif()
    string(SUBSTRING "${rest}" ${at} -1 rest)
    # The section runs up to the next command's, or to SEE ALSO.
    list(GET command_options 0 next)
    string(TOUPPER "${next}" next)
    if(NOT command_options)
        set(next "SEE ALSO")
    endif()
    string(FIND "${rest}" "\n${next}\n" end)
    string(SUBSTRING "${rest}" 0 ${end} section)
    if(NOT section MATCHES "\n +${option}[ \n]")
        fail("ordanix-cli(1): the ${heading} section does not describe ${option}")
    endif()
endwhile()
