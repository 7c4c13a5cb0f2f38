# Runs the corpus check through ctest with no designs where it looks and expects it reported as
# skipped. Expects BUILD (the build folder) and WORK (a scratch folder, left empty).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env KORVINTA_SHARED=${WORK}
                        ${CMAKE_CTEST_COMMAND} --test-dir "${BUILD}" -R "^CorpusCheck$"
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT out MATCHES "CorpusCheck [.]+[*]+Skipped")
    message(FATAL_ERROR "the corpus check without designs is not reported skipped:\n${out}${err}")
endif()
