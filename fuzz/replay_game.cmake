# Runs PROGRAM (through EMULATOR, when that is set) once on every file in the
# directories INPUTS as its standard input; each run must end with status 0
# within a few seconds.
set(inputs)
foreach(directory ${INPUTS})
  file(GLOB_RECURSE found LIST_DIRECTORIES false ${directory}/*)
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
