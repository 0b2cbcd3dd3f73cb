# Runs one fuzz target for SECONDS, from its seeds and the corpus it has grown so
# far (kept in the build folder); any crash, sanitizer report or failed
# expectation fails the run, and libFuzzer leaves the input as crash-* there.
file(MAKE_DIRECTORY ${CORPUS})
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=25 -artifact_prefix=${CORPUS}/ ${CORPUS} ${SEEDS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input it found is in ${CORPUS}")
endif()
