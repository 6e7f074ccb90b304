# The release build, which the package ships, compiles and links with the
# hardening Debian gives its own packages (dpkg-buildflags, hardening=+all),
# with the optimisation the fortified functions need; other builds keep
# their own flags. Configures a release build as the README does (nothing is
# compiled) and reads its commands, and those of the build under test.
# Needs -DSOURCE_DIR, -DBUILD_DIR and -DWORK_DIR.
cmake_minimum_required(VERSION 3.25)

set(compile_flags -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security)
set(link_flags -Wl,-z,relro -Wl,-z,now -pie)

# Fails unless every compile and link command of the build in folder has
# the flags (hardened true) or none of them (false). A program linked with no
# flags of its own has no LINK_FLAGS line.
function(check_commands folder hardened)
    file(STRINGS "${folder}/compile_commands.json" compiles REGEX "\"command\":")
    file(STRINGS "${folder}/build.ninja" programs REGEX "^build [^:]+: CXX_EXECUTABLE_LINKER")
    file(STRINGS "${folder}/build.ninja" links REGEX "^  LINK_FLAGS = ")
    list(LENGTH programs program_count)
    list(LENGTH links link_count)
    if(NOT compiles OR program_count EQUAL 0)
        message(FATAL_ERROR "${folder}: no compile or link command to read")
    elseif(hardened AND NOT link_count EQUAL program_count)
        message(FATAL_ERROR "${folder}: ${program_count} programs, ${link_count} with link flags")
    endif()
    foreach(kind compile link)
        foreach(command IN LISTS ${kind}s)
            foreach(flag IN LISTS ${kind}_flags)
                string(FIND "${command} " " ${flag} " at)
                if(hardened AND at EQUAL -1)
                    message(FATAL_ERROR "${folder}: a release ${kind} without ${flag}:\n${command}")
                elseif(NOT hardened AND NOT at EQUAL -1)
                    message(FATAL_ERROR "${folder}: ${flag} outside a release build:\n${command}")
                endif()
            endforeach()
            if(hardened AND kind STREQUAL "compile" AND NOT command MATCHES " -O[1-3s] ")
                message(FATAL_ERROR "${folder}: fortified without optimisation:\n${command}")
            endif()
        endforeach()
    endforeach()
endfunction()

file(STRINGS "${BUILD_DIR}/CMakeCache.txt" build_type REGEX "^CMAKE_BUILD_TYPE:")
string(REGEX REPLACE "^[^=]*=" "" build_type "${build_type}")
if(build_type STREQUAL "Release")
    check_commands("${BUILD_DIR}" TRUE)
    return()
endif()
check_commands("${BUILD_DIR}" FALSE)

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}" -G Ninja -DCMAKE_BUILD_TYPE=Release
            -DORDANIX_BUILD_TESTS=OFF -DORDANIX_BUILD_BENCH=OFF
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE said)
if(result)
    message(FATAL_ERROR "the release build does not configure: ${said}")
endif()
check_commands("${WORK_DIR}" TRUE)
file(REMOVE_RECURSE "${WORK_DIR}")
