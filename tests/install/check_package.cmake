# Makes the Debian package of the build as the README does (cpack -G DEB)
# and has lintian check it: an error fails, and what else lintian says is
# shown. Skipped where lintian is not installed: it is a packager's tool, not
# one the build needs.
# Needs -DBUILD_DIR, -DWORK_DIR and -DCPACK (the cpack program).
cmake_minimum_required(VERSION 3.25)

find_program(lintian_command lintian)
if(NOT lintian_command)
    message("lintian is not installed: the package is not checked")
    return()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CPACK}" -G DEB -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake"
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
file(GLOB package "${WORK_DIR}/*.deb")
if(result OR NOT package)
    message(FATAL_ERROR "cpack made no package (${result}): ${said}")
endif()
execute_process(COMMAND "${lintian_command}" --fail-on error --display-info "${package}"
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
message("${said}")
if(result)
    message(FATAL_ERROR "lintian finds errors in ${package}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
