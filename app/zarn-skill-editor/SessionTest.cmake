# The editor end to end on a copy of the package: a scripted session saves, zarn-validate accepts the
# saved package, and an unchanged load and save writes the document's bytes unchanged.
#   cmake -DEDITOR=... -DVALIDATE=... -DASSETS=... -DDATA=... -DWORK=... -P SessionTest.cmake
function(run expect)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code STREQUAL expect)
        message(FATAL_ERROR "${ARGN}: exit code ${code}, expected ${expect}\n${out}\n${err}")
    endif()
endfunction()

set(_doc "AssetRaw/Configs/allSkillData.json")
foreach(_run session unchanged)
    file(REMOVE_RECURSE "${WORK}/${_run}")
    file(COPY "${ASSETS}/" DESTINATION "${WORK}/${_run}")
endforeach()

run(0 "${EDITOR}" --headless --package "${WORK}/session" --script "${DATA}/session.zscript")
file(READ "${WORK}/session/${_doc}" _saved)
file(READ "${ASSETS}/${_doc}" _shipped)
if(_saved STREQUAL _shipped)
    message(FATAL_ERROR "the session saved nothing")
endif()
run(0 "${VALIDATE}" "${WORK}/session")
if(EXISTS "${WORK}/session/AssetRaw/Configs/allSkillData.Json")
    message(FATAL_ERROR "the save wrote a second file of the document's asset name")
endif()

run(0 "${EDITOR}" --headless --package "${WORK}/unchanged" --script "${DATA}/unchanged.zscript")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${ASSETS}/${_doc}" "${WORK}/unchanged/${_doc}"
    RESULT_VARIABLE _differs)
if(_differs)
    message(FATAL_ERROR "an unchanged load and save changed the document's bytes")
endif()
