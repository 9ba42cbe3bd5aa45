# The shared-mime-info file compiles with update-mime-database, its globs name the packed
# catalogue (any letter case) and the project file, and the desktop entry claims exactly the
# types it declares. Run by ctest: cmake -DUPDATE_MIME=... -DMIME_XML=... -DDESKTOP=...
# -DWORK_DIR=... -P this file.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/packages)
file(COPY ${MIME_XML} DESTINATION ${WORK_DIR}/packages)
execute_process(COMMAND ${UPDATE_MIME} ${WORK_DIR} RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "update-mime-database refused the file:\n${output}")
endif()
file(READ ${WORK_DIR}/globs2 globs)
foreach(expected "application/x-quentorix-catalogue:\\*\\.tsk\n"
                 "application/x-quentorix-project:\\*\\.qxproj\n")
  if(NOT globs MATCHES "${expected}")
    message(FATAL_ERROR "globs2 lacks ${expected}:\n${globs}")
  endif()
endforeach()
# A glob marked case-sensitive would carry ":cs" and miss "school.TSK".
if(globs MATCHES "quentorix[^\n]*:cs")
  message(FATAL_ERROR "a glob is case-sensitive:\n${globs}")
endif()
file(READ ${DESKTOP} entry)
if(NOT entry MATCHES
   "\nMimeType=application/x-quentorix-catalogue;application/x-quentorix-project;\n")
  message(FATAL_ERROR "the desktop entry does not claim exactly the two types:\n${entry}")
endif()
