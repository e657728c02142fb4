# Writes IN to OUT as text that any Windows editor shows: carriage return
# and line feed at every line end. With GROFF set, IN is a manual page and is
# first formatted as plain ASCII text.
if(GROFF)
  execute_process(COMMAND ${GROFF} -t -man -Tascii -P-cbou ${IN}
    OUTPUT_VARIABLE text RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "groff could not format ${IN}")
  endif()
else()
  file(READ ${IN} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
