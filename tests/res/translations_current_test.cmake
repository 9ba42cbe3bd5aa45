# Runs lupdate as the update target does, on copies of the .ts files, and fails when a copy
# changes: a text was added, changed or removed in the sources without the .ts following.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(copies "")
foreach(ts ${TS_FILES})
  get_filename_component(name ${ts} NAME)
  file(COPY ${ts} DESTINATION ${WORK_DIR})
  list(APPEND copies ${WORK_DIR}/${name})
endforeach()
execute_process(COMMAND ${LUPDATE} ${OPTIONS} @${SOURCES_LIST} -ts ${copies}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
foreach(ts ${TS_FILES})
  get_filename_component(name ${ts} NAME)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${ts} ${WORK_DIR}/${name}
                  RESULT_VARIABLE different)
  if(different)
    execute_process(COMMAND diff -u ${ts} ${WORK_DIR}/${name} OUTPUT_VARIABLE diff)
    message(FATAL_ERROR "${name} does not hold the texts the sources mark; run "
                        "`cmake --build build --target update_translations` and translate "
                        "what is new:\n${diff}")
  endif()
endforeach()
