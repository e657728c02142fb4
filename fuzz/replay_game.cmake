# Runs PROGRAM (through EMULATOR, when that is set) once on every file that
# the patterns INPUTS match, as its standard input; each run must end with
# status 0 within a few seconds.
set(inputs)
foreach(pattern ${INPUTS})
  file(GLOB found LIST_DIRECTORIES false ${pattern})
  list(APPEND inputs ${found})
endforeach()
list(LENGTH inputs count)
foreach(input ${inputs})
  execute_process(COMMAND ${EMULATOR} ${PROGRAM}
    INPUT_FILE ${input}
    OUTPUT_QUIET
    RESULT_VARIABLE status
    TIMEOUT 20)
  if(NOT status STREQUAL "0")
    message(SEND_ERROR "${input}: status ${status}")
  endif()
endforeach()
message(STATUS "replayed ${count} game inputs")
