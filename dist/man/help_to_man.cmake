# Writes the manual page of a program from what it prints for --help and
# --version, so that the page says what the program says and nothing else.
# Needs -DPROGRAM (the built program), -DPAGE (the .1 file to write; PAGE.gz
# is written beside it), -DSUMMARY (the NAME line) and -DSEE_ALSO (the other
# pages, comma separated). With -DCOMMANDS_HEADING=Commands every command
# listed under that heading gets a section of its own from
# 'PROGRAM COMMAND --help'.
#
# The help texts share one layout: a "Usage:" block, then paragraphs at the
# margin, "Heading:" lines over indented lists, and list items whose
# description starts after two spaces or on the next lines, indented further.
cmake_minimum_required(VERSION 3.25)

# CMake lists split at ";", unless after a backslash or inside "[...]": all
# four are set aside, one byte each so that columns keep, while the text is
# handled as a list of lines.
string(ASCII 1 semicolon_token)
string(ASCII 2 open_token)
string(ASCII 3 close_token)
string(ASCII 4 backslash_token)

# What PROGRAM ARGS prints, as a list of lines.
function(help_lines out)
    execute_process(COMMAND "${PROGRAM}" ${ARGN} RESULT_VARIABLE result
                    OUTPUT_VARIABLE text ERROR_VARIABLE errors)
    if(result OR text STREQUAL "")
        message(FATAL_ERROR "'${PROGRAM} ${ARGN}' gave no help (${result}): ${errors}")
    endif()
    string(REPLACE "\\" "${backslash_token}" text "${text}")
    string(REPLACE ";" "${semicolon_token}" text "${text}")
    string(REPLACE "[" "${open_token}" text "${text}")
    string(REPLACE "]" "${close_token}" text "${text}")
    string(REGEX REPLACE "\n+$" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Text as roff: backslashes kept, options in bold, hyphens as the minus sign
# that can be typed back, no line taken for a request.
function(roff_text text out)
    string(REPLACE "${backslash_token}" "\\e" text "${text}")
    string(REGEX REPLACE "(^|[^A-Za-z0-9])(--?[A-Za-z][-A-Za-z0-9]*)" "\\1\\\\fB\\2\\\\fR"
                         text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    if(text MATCHES "^[.']")
        string(PREPEND text "\\&")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(indent_of line out)
    set(width 0)
    if(line MATCHES "^( +)")
        string(LENGTH "${CMAKE_MATCH_1}" width)
    endif()
    set(${out} ${width} PARENT_SCOPE)
endfunction()

# The line after line i of lines (count of them) and its indent: next,
# next_line and next_indent in the caller's scope.
macro(look_ahead)
    math(EXPR next "${i} + 1")
    set(next_line "")
    if(next LESS count)
        list(GET lines ${next} next_line)
    endif()
    indent_of("${next_line}" next_indent)
endmacro()

# The usage lines as synopses: a line starting with the program opens one,
# an indented line without it carries on the one before.
function(synopsis_roff lines program out)
    set(roff "")
    set(open FALSE)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[Uu]sage: *" "" line "${line}")
        string(STRIP "${line}" line)
        if(line MATCHES "^${program}( |$)")
            if(open)
                string(APPEND roff ".YS\n")
            endif()
            string(REGEX REPLACE "^${program} *" "" line "${line}")
            roff_text("${program}" name)
            string(APPEND roff ".SY ${name}\n")
            set(open TRUE)
        endif()
        roff_text("${line}" text)
        string(APPEND roff "${text}\n")
    endforeach()
    if(open)
        string(APPEND roff ".YS\n")
    endif()
    set(${out} "${roff}" PARENT_SCOPE)
endfunction()

# The body of a help text (after its usage block) as roff. The items listed
# under `heading` are returned in `items_out`.
function(body_roff lines heading out items_out)
    list(LENGTH lines count)
    set(roff "")
    set(items "")
    set(section "")
    set(in_paragraph FALSE)
    set(i 0)
    while(i LESS count)
        list(GET lines ${i} line)
        look_ahead()
        indent_of("${line}" indent)
        if(line MATCHES "^ *$")
            set(in_paragraph FALSE)
        elseif(indent EQUAL 0 AND line MATCHES ":$" AND next_indent GREATER 0
               AND NOT in_paragraph)
            string(REGEX REPLACE ":$" "" section "${line}")
            roff_text("${section}" text)
            string(APPEND roff ".SS \"${text}\"\n")
        elseif(indent EQUAL 0)
            if(NOT in_paragraph)
                string(APPEND roff ".PP\n")
                set(in_paragraph TRUE)
            endif()
            roff_text("${line}" text)
            string(APPEND roff "${text}\n")
        elseif(section MATCHES "^Examples?$")
            # Commands to type: kept as they are, line for line.
            string(APPEND roff ".PP\n.RS 4\n.nf\n")
            while(indent GREATER 0)
                # (REGEX REPLACE would take every "^  " in turn, not one.)
                string(SUBSTRING "${line}" 2 -1 line)
                roff_text("${line}" text)
                string(APPEND roff "${text}\n")
                math(EXPR i "${i} + 1")
                if(i EQUAL count)
                    break()
                endif()
                list(GET lines ${i} line)
                indent_of("${line}" indent)
            endwhile()
            string(APPEND roff ".fi\n.RE\n")
            math(EXPR i "${i} - 1")
            set(in_paragraph FALSE)
        else()
            # An item: its term, then its description after two spaces or
            # on the lines below, indented further.
            string(STRIP "${line}" stripped)
            set(term "${stripped}")
            set(description "")
            if(stripped MATCHES "^([^ ]+( [^ ]+)*)  +(.*)$")
                set(term "${CMAKE_MATCH_1}")
                set(description "${CMAKE_MATCH_3}")
            endif()
            if(NOT heading STREQUAL "" AND section STREQUAL heading)
                string(REGEX REPLACE " .*" "" name "${term}")
                list(APPEND items "${name}")
            endif()
            roff_text("${term}" term_roff)
            if(NOT term MATCHES "^-")
                string(REGEX REPLACE "^([^ ]+)" "\\\\fB\\1\\\\fR" term_roff "${term_roff}")
            endif()
            string(APPEND roff ".TP\n${term_roff}\n")
            if(NOT description STREQUAL "")
                roff_text("${description}" text)
                string(APPEND roff "${text}\n")
            endif()
            while(next_indent GREATER indent)
                string(STRIP "${next_line}" stripped)
                roff_text("${stripped}" text)
                string(APPEND roff "${text}\n")
                set(i ${next})
                look_ahead()
            endwhile()
            set(in_paragraph FALSE)
        endif()
        math(EXPR i "${i} + 1")
    endwhile()
    set(${out} "${roff}" PARENT_SCOPE)
    set(${items_out} "${items}" PARENT_SCOPE)
endfunction()

# Splits a help text into its usage block and the rest.
function(split_usage lines usage_out body_out)
    set(usage "")
    set(body "${lines}")
    list(GET lines 0 first)
    if(first MATCHES "^[Uu]sage:")
        list(FIND lines "" blank)
        if(blank EQUAL -1)
            set(usage "${lines}")
            set(body "")
        else()
            list(SUBLIST lines 0 ${blank} usage)
            list(SUBLIST lines ${blank} -1 body)
        endif()
    endif()
    set(${usage_out} "${usage}" PARENT_SCOPE)
    set(${body_out} "${body}" PARENT_SCOPE)
endfunction()

get_filename_component(program "${PROGRAM}" NAME)
string(TOUPPER "${program}" title)
set(ENV{QT_QPA_PLATFORM} offscreen)
help_lines(version_lines --version)
list(GET version_lines 0 source)
# The build's month, or that of SOURCE_DATE_EPOCH for a reproducible build.
string(TIMESTAMP date "%B %Y" UTC)

help_lines(lines --help)
split_usage("${lines}" usage body)
synopsis_roff("${usage}" "${program}" synopsis)
body_roff("${body}" "${COMMANDS_HEADING}" description commands)
roff_text("${program}" program_roff)
roff_text("${SUMMARY}" summary_roff)
set(page ".\\\" Made by the build from '${program} --help'; changes belong in that text.
.TH ${title} 1 \"${date}\" \"${source}\" \"User Commands\"
.\\\" Left-aligned and unhyphenated, as the help reads: option names stay whole.
.ad l
.nh
.SH NAME
${program_roff} \\- ${summary_roff}
.SH SYNOPSIS
${synopsis}.SH DESCRIPTION
${description}")

foreach(command IN LISTS commands)
    help_lines(lines ${command} --help)
    split_usage("${lines}" usage body)
    synopsis_roff("${usage}" "${program}" synopsis)
    body_roff("${body}" "" description unused)
    string(TOUPPER "${command}" command_title)
    string(APPEND page ".SH ${command_title}\n${synopsis}${description}")
endforeach()

if(SEE_ALSO)
    string(REPLACE "," ";" others "${SEE_ALSO}")
    list(TRANSFORM others APPEND " (1)")
    list(TRANSFORM others PREPEND ".BR ")
    list(JOIN others ",\n" see_also)
    string(APPEND page ".SH \"SEE ALSO\"\n${see_also}\n")
endif()

string(REPLACE "${semicolon_token}" ";" page "${page}")
string(REPLACE "${open_token}" "[" page "${page}")
string(REPLACE "${close_token}" "]" page "${page}")
file(WRITE "${PAGE}" "${page}")
include("${CMAKE_CURRENT_LIST_DIR}/../debian_gzip.cmake")
debian_gzip("${PAGE}" "${PAGE}.gz")
