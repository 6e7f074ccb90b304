# Compresses a file as Debian compresses manual pages and changelogs: the
# most, and no name or time in the header, so that two builds give the same
# bytes. Included for debian_gzip(), or run to compress one file:
#   cmake -DINPUT=FILE -DOUTPUT=FILE.gz -P debian_gzip.cmake
function(debian_gzip input output)
    execute_process(COMMAND gzip -9n -c "${input}" OUTPUT_FILE "${output}" RESULT_VARIABLE result)
    if(result)
        message(FATAL_ERROR "gzip ${input}: ${result}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    debian_gzip("${INPUT}" "${OUTPUT}")
endif()
