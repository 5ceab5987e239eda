# Runs EXE with ARGS (a ;-list) and fails unless its exit code is EXPECT. With WRITES set, the
# file is removed first and must exist afterwards; with FRESH set, that file is removed first (a
# run that must start without it), with the journal files beside it: a journal that a killed run
# left would be read as the new file's own. With OUTPUT set, standard output and error together
# must match that regular expression.
if(DEFINED WRITES)
    file(REMOVE "${WRITES}")
endif()
if(DEFINED FRESH)
    file(REMOVE "${FRESH}" "${FRESH}-wal" "${FRESH}-shm")
endif()
execute_process(COMMAND ${EXE} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL EXPECT)
    message(FATAL_ERROR "exit code ${code}, expected ${EXPECT}\n${out}\n${err}")
endif()
if(DEFINED WRITES AND NOT EXISTS "${WRITES}")
    message(FATAL_ERROR "${WRITES} was not written\n${out}\n${err}")
endif()
if(DEFINED OUTPUT AND NOT "${out}${err}" MATCHES "${OUTPUT}")
    message(FATAL_ERROR "the output does not match \"${OUTPUT}\"\n${out}\n${err}")
endif()
