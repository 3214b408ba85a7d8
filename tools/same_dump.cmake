# Plays the same scene, script and seed twice and requires byte-identical dumps:
#   cmake -DBISTRO=<bistro> -DOUT=<dir> "-DARGS=<run arguments>" -P tools/same_dump.cmake
if(NOT BISTRO OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DBISTRO=<bistro> -DOUT=<dir> -DARGS=<run arguments> -P same_dump.cmake")
endif()
file(MAKE_DIRECTORY "${OUT}")
foreach(n 1 2)
  execute_process(COMMAND "${BISTRO}" run ${ARGS} --dump "${OUT}/dump${n}.json"
                  RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${n} exited with ${code}: ${err}")
  endif()
endforeach()
file(SHA256 "${OUT}/dump1.json" first)
file(SHA256 "${OUT}/dump2.json" second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the two dumps differ: ${OUT}/dump1.json ${OUT}/dump2.json")
endif()
message("identical dumps, sha256 ${first}")
