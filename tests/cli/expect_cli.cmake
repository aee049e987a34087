# Runs one command line of vellumox-cli and checks what it did.
#   COMMAND      the command, a list (emulator, program, arguments)
#   EXIT         the exit code it must end with
#   STDOUT       a regular expression the whole standard output must match
#   STDERR       the same for standard error
#   PNG_CHECKS   list of "FILE=EXPECTED": the output of PNG_PIXELS for FILE
#                and the pixel coordinates in EXPECTED must equal EXPECTED
#                with the coordinates replaced by the colours
#   PNG_PIXELS   command printing "WIDTHxHEIGHT RRGGBB..." for a PNG file
#   UNCHANGED    files whose bytes, and folders whose lists of names, must
#                be after the run what they were before it
# List arguments arrive joined by "|". Line ends are compared as "\n"
# whatever the platform wrote.
foreach(list COMMAND PNG_PIXELS PNG_CHECKS UNCHANGED)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

# A folder by the names in it (hidden ones too), a file by its bytes.
function(snapshot path out)
  get_filename_component(path "${path}" ABSOLUTE)  # from the working directory
  if(IS_DIRECTORY "${path}")
    file(GLOB names RELATIVE "${path}" LIST_DIRECTORIES true "${path}/*")
    list(SORT names)
    set(${out} "folder ${names}" PARENT_SCOPE)
  elseif(EXISTS "${path}")
    file(SHA256 "${path}" hash)
    set(${out} "file ${hash}" PARENT_SCOPE)
  else()
    set(${out} "missing" PARENT_SCOPE)
  endif()
endfunction()
foreach(path IN LISTS UNCHANGED)
  snapshot("${path}" before_${path})
endforeach()

execute_process(COMMAND ${COMMAND}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")

set(failures "")
if(NOT "${code}" STREQUAL "${EXIT}")
  string(APPEND failures "exit code ${code}, expected ${EXIT}\n")
endif()
foreach(stream out err)
  string(TOUPPER "STD${stream}" name)
  if(DEFINED ${name} AND NOT "${${stream}}" MATCHES "^${${name}}$")
    string(APPEND failures "${name} does not match ^${${name}}$\n")
  endif()
endforeach()

foreach(path IN LISTS UNCHANGED)
  snapshot("${path}" after)
  if(NOT "${after}" STREQUAL "${before_${path}}")
    string(APPEND failures "${path} changed: '${before_${path}}' became '${after}'\n")
  endif()
endforeach()

foreach(check IN LISTS PNG_CHECKS)
  string(REGEX MATCH "^([^=]+)=([0-9]+x[0-9]+)(.*)$" parsed "${check}")
  set(file "${CMAKE_MATCH_1}")
  set(size "${CMAKE_MATCH_2}")
  string(REGEX MATCHALL "[0-9]+,[0-9]+:[0-9A-F]+" pixels "${CMAKE_MATCH_3}")
  set(points "")
  set(expected "${size}")
  foreach(pixel IN LISTS pixels)
    string(REGEX MATCH "^([0-9]+),([0-9]+):(.*)$" unused "${pixel}")
    list(APPEND points ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    string(APPEND expected " ${CMAKE_MATCH_3}")
  endforeach()
  execute_process(COMMAND ${PNG_PIXELS} ${file} ${points} OUTPUT_VARIABLE seen ERROR_VARIABLE why)
  string(STRIP "${seen}" seen)
  if(NOT "${seen}" STREQUAL "${expected}")
    string(APPEND failures "${file}: '${seen}${why}', expected '${expected}'\n")
  endif()
  # A 24-bit PNG: bit depth 8 and colour type 2 (RGB) in the header.
  file(READ ${file} header OFFSET 24 LIMIT 2 HEX)
  if(NOT header STREQUAL "0802")
    string(APPEND failures "${file}: not a 24-bit RGB PNG (${header})\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}--- stdout\n${out}--- stderr\n${err}")
endif()
