# Runs the picture generator into a scratch directory and compares every
# file it writes with the one committed in resources/.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${TOOL}" "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the generator failed: ${result}")
endif()
foreach(picture zel_lg_rgb zel_lg_mask clouds_mask logo_mask)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${picture}.jpg" "${EXPECTED}/${picture}.jpg"
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        message(FATAL_ERROR "resources/${picture}.jpg is not what the generator makes; run it again")
    endif()
endforeach()
