# Runs the image generator into WORK and fails when its output differs from the committed
# pictures in SOURCE: they are only ever changed by changing the generator.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${GENERATOR}" "${WORK}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "make-images failed: ${status}")
endif()
foreach(picture sky.bmp stellwen.ico)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/${picture}"
                            "${SOURCE}/${picture}" RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "res/${picture} is not what tools/make-images draws; run make-images res")
    endif()
endforeach()
