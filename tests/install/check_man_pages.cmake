# Part of check_install.cmake: each program's manual page is
# installed compressed as Debian does it, and reads as `man` shows it: its
# NAME line, its options, and for ordanix-cli a section per command holding
# every option of that command. With man-db the page is shown by `man -l` and any
# warning fails; without it groff formats it; with neither its text is read.

# Pairs of a page and an option (or command) it must describe; both window
# programs describe the window's options. The sections of ordanix-cli's page
# and the options each must describe are those the installed program reads.
set(page_options braidor --rest braidor -style ordanix2 -qwindowgeometry vortan-sim --drop-byte
                 linkprobe --window ordanix-cli generate)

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
        execute_process(COMMAND gzip -dc "${page}" COMMAND "${groff_command}" -man -Tutf8 -ww -P-cbou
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
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

foreach(program IN LISTS man_programs)
    set(page "${WORK_DIR}/${man_pages}/${program}.1.gz")
    if(NOT EXISTS "${page}")
        fail("no manual page for ${program}: ${man_pages}/${program}.1.gz")
    endif()
    check_debian_gzip("${page}")
    shown_page("${page}" text)
    if(NOT text MATCHES "NAME\n *${program} - [a-z]")
        fail("${page}: no NAME line for ${program}")
    endif()
endforeach()
while(page_options)
    list(POP_FRONT page_options program option)
    shown_page("${WORK_DIR}/${man_pages}/${program}.1.gz" text)
    if(NOT text MATCHES "\n *${option}[ \n]")
        fail("${program}(1): ${option} is not described")
    endif()
endwhile()

# The words the installed ordanix-cli offers to bash after ARGS, without the
# "=" of an option that takes a value.
function(completion_words out)
    execute_process(COMMAND "${WORK_DIR}/usr/bin/ordanix-cli" ${ARGN} --completion-words
                    RESULT_VARIABLE result OUTPUT_VARIABLE words ERROR_QUIET)
    if(result)
        fail("ordanix-cli ${ARGN} --completion-words failed (${result})")
    endif()
    string(REGEX REPLACE "=?\n" ";" words "${words}")
    list(REMOVE_ITEM words "" --help --version)
    set(${out} "${words}" PARENT_SCOPE)
endfunction()

# Each command has its section, in the order of the usage text, and the
# section describes every option the command reads.
shown_page("${WORK_DIR}/${man_pages}/ordanix-cli.1.gz" text)
completion_words(commands)
if(NOT commands)
    fail("the installed ordanix-cli names no command")
endif()
list(APPEND commands "SEE ALSO")
list(POP_FRONT commands command)
string(TOUPPER "${command}" heading)
string(FIND "${text}" "\n${heading}\n" start)
while(commands)
    if(start EQUAL -1)
        fail("ordanix-cli(1) has no section ${heading} after the one before")
    endif()
    string(SUBSTRING "${text}" ${start} -1 text)
    list(POP_FRONT commands next)
    string(TOUPPER "${next}" next_heading)
    string(FIND "${text}" "\n${next_heading}\n" start)
    string(SUBSTRING "${text}" 0 ${start} section)
    completion_words(options ${command})
    foreach(option IN LISTS options)
        if(NOT section MATCHES "${option}([^a-z0-9-]|$)")
            fail("ordanix-cli(1): the ${heading} section does not describe ${option}")
        endif()
    endforeach()
    set(command "${next}")
    set(heading "${next_heading}")
endwhile()
