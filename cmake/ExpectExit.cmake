# Runs EXE with ARGS (a ;-list) and fails unless its exit code is EXPECT. With WRITES set, the
# file is removed first and must exist afterwards; with FRESH set, that file is removed first (a
# run that must start without it).
if(DEFINED WRITES)
    file(REMOVE "${WRITES}")
endif()
if(DEFINED FRESH)
    file(REMOVE "${FRESH}")
endif()
execute_process(COMMAND ${EXE} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL EXPECT)
    message(FATAL_ERROR "exit code ${code}, expected ${EXPECT}\n${out}\n${err}")
endif()
if(DEFINED WRITES AND NOT EXISTS "${WRITES}")
    message(FATAL_ERROR "${WRITES} was not written\n${out}\n${err}")
endif()
