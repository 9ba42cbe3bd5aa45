# Writes the manual page of quentorix-cli from the tool's own help, so that the page and
# `--help` cannot disagree: the tool's help, then every command's help, each as the tool
# prints it. Run in script mode:
#   cmake -DCLI=path/to/quentorix-cli -DVERSION=1.0.0 -DOUTPUT=quentorix-cli.1.gz -P man_page.cmake

foreach(var CLI VERSION OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "man_page.cmake needs -D${var}=...")
  endif()
endforeach()

function(run_help out)
  execute_process(COMMAND ${CLI} ${ARGN} --help
                  OUTPUT_VARIABLE text RESULT_VARIABLE status ENCODING UTF-8)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "'${CLI} ${ARGN} --help' failed (${status})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text as roff shows it literally: backslashes, hyphens, and lines that would read as requests.
function(to_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

run_help(tool)
string(REPLACE "\n" ";" lines "${tool}")

# The first line after the usage lines says what the tool is; the lines under "Commands:"
# name the commands.
set(summary "")
set(commands "")
set(in_usage TRUE)
set(in_commands FALSE)
foreach(line IN LISTS lines)
  if(in_usage)
    if(line STREQUAL "")
      set(in_usage FALSE)
    endif()
    continue()
  endif()
  if(summary STREQUAL "" AND NOT line STREQUAL "")
    set(summary "${line}")
  endif()
  if(line STREQUAL "Commands:")
    set(in_commands TRUE)
  elseif(in_commands)
    if(line MATCHES "^  ([a-z][a-z-]*) ")
      list(APPEND commands "${CMAKE_MATCH_1}")
    else()
      set(in_commands FALSE)
    endif()
  endif()
endforeach()
if(summary STREQUAL "" OR commands STREQUAL "")
  message(FATAL_ERROR "the help of ${CLI} has no summary line or no command list")
endif()
string(REGEX REPLACE "\\.$" "" summary "${summary}")

to_roff(summary_roff "${summary}")
to_roff(tool_roff "${tool}")
set(page ".TH QUENTORIX\\-CLI 1 \"\" \"quentorix\\-cli ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nquentorix\\-cli \\- ${summary_roff}\n")
string(APPEND page ".SH DESCRIPTION\n.nf\n${tool_roff}.fi\n")
string(APPEND page ".SH COMMANDS\n")
foreach(command IN LISTS commands)
  run_help(help ${command})
  to_roff(help_roff "${help}")
  string(APPEND page ".SS ${command}\n.nf\n${help_roff}.fi\n")
endforeach()
string(APPEND page ".SH SEE ALSO\n.BR quentorix (1)\n")

get_filename_component(dir "${OUTPUT}" DIRECTORY)
get_filename_component(name "${OUTPUT}" NAME)
string(REGEX REPLACE "\\.gz$" "" plain "${name}")
set(work "${dir}/man_page_work")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
file(WRITE "${work}/${plain}" "${page}")
if(name MATCHES "\\.gz$")
  # Debian keeps manual pages compressed; a raw archive of one file is that file gzipped.
  file(ARCHIVE_CREATE OUTPUT "${work}/${name}" PATHS "${work}/${plain}" FORMAT raw
       COMPRESSION GZip)
endif()
file(RENAME "${work}/${name}" "${OUTPUT}")
file(REMOVE_RECURSE "${work}")
