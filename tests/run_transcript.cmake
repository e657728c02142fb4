# Runs PROGRAM (through EMULATOR, when that is set) with CASE.in as standard
# input, and compares its standard output byte for byte with CASE.out; the
# exit status must be 0. The actual output is kept in ACTUAL for inspection.
foreach(var PROGRAM CASE ACTUAL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_transcript.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND ${EMULATOR} ${PROGRAM}
  INPUT_FILE ${CASE}.in
  OUTPUT_FILE ${ACTUAL}
  RESULT_VARIABLE status
  TIMEOUT 60)

if(NOT "${status}" STREQUAL "0")
  message(SEND_ERROR "exit status: expected 0, got ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${CASE}.out ${ACTUAL}
  RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u ${CASE}.out ${ACTUAL})
  message(SEND_ERROR "standard output differs from ${CASE}.out")
endif()
