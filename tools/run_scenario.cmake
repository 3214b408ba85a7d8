# Runs one scene script through the real command line:
#   cmake -DBISTRO=<bistro executable> -DSCRIPT=<file.script> -P tools/run_scenario.cmake
#
# Comment lines at the top of the script say how to run it:
#   # scene: scenes/kitchen.json     the scene to load (default: the embedded one)
#   # expect-exit: 1                 the exit code that counts as a pass (default 0)
#   # expect-output: some text       text that must appear in what bistro prints
#                                    (any number of these lines)
#   # args: --frame-time 1/30        more options for bistro run, split at blanks
#                                    (any number of these lines)
#   # then: scenes/scripts/restart/x.script
#                                    a second run, after this one, of the same
#                                    scene and options with that script, both
#                                    runs keeping the game in one fresh save:
#                                    a restart. The first run must exit 0; the
#                                    exit code and output checks are the
#                                    second run's
# Relative scene paths are taken from the working directory, which CTest sets
# to the source tree.
if(NOT BISTRO OR NOT SCRIPT)
  message(FATAL_ERROR "usage: cmake -DBISTRO=<bistro> -DSCRIPT=<file.script> -P run_scenario.cmake")
endif()
if(NOT EXISTS "${SCRIPT}")
  message(FATAL_ERROR "no script at '${SCRIPT}'")
endif()

set(scene "")
set(expected_exit 0)
set(expected_output "")
set(extra_args "")
set(then_script "")

# Only the leading block of comments and blank lines is read for settings.
file(READ "${SCRIPT}" text)
string(REPLACE ";" "\\;" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^#")
    break()
  endif()
  if(line MATCHES "^#[ \t]*scene:[ \t]*(.+)$")
    string(STRIP "${CMAKE_MATCH_1}" scene)
  elseif(line MATCHES "^#[ \t]*expect-exit:[ \t]*([0-9]+)[ \t]*$")
    set(expected_exit "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^#[ \t]*expect-exit:")
    message(FATAL_ERROR "${SCRIPT}: '${line}': expect-exit takes an exit code such as 1")
  elseif(line MATCHES "^#[ \t]*args:[ \t]*(.+)$")
    separate_arguments(more UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND extra_args ${more})
  elseif(line MATCHES "^#[ \t]*then:[ \t]*(.+)$")
    string(STRIP "${CMAKE_MATCH_1}" then_script)
  elseif(line MATCHES "^#[ \t]*expect-output:[ \t]*(.+)$")
    string(STRIP "${CMAKE_MATCH_1}" wanted)
    list(APPEND expected_output "${wanted}")
  endif()
endforeach()

set(command "${BISTRO}" run)
if(NOT scene STREQUAL "")
  list(APPEND command "${scene}")
endif()
list(APPEND command ${extra_args})

if(NOT then_script STREQUAL "")
  if(NOT EXISTS "${then_script}")
    message(FATAL_ERROR "${SCRIPT}: no script at '${then_script}' to run after it")
  endif()
  # A save of this run's own, so that scenarios run side by side never share one.
  if(DEFINED ENV{TMPDIR})
    set(tmp "$ENV{TMPDIR}")
  else()
    set(tmp "/tmp")
  endif()
  get_filename_component(sname "${SCRIPT}" NAME_WE)
  string(RANDOM LENGTH 12 tag)
  set(save "${tmp}/bistro_scenario_${sname}_${tag}.db")
  file(REMOVE "${save}" "${save}-journal" "${save}-wal" "${save}-shm")
  list(APPEND command --save "${save}")
  set(first ${command} --script "${SCRIPT}")
  execute_process(COMMAND ${first} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE ";" " " shown "${first}")
  message("${shown}\n${out}${err}")
  if(NOT code STREQUAL "0")
    file(REMOVE "${save}" "${save}-journal" "${save}-wal" "${save}-shm")
    message(FATAL_ERROR "the first run exited with ${code}, expected 0")
  endif()
  list(APPEND command --script "${then_script}")
else()
  list(APPEND command --script "${SCRIPT}")
endif()

execute_process(
  COMMAND ${command}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT then_script STREQUAL "")
  file(REMOVE "${save}" "${save}-journal" "${save}-wal" "${save}-shm")
endif()

string(REPLACE ";" " " shown "${command}")
message("${shown}")
if(NOT out STREQUAL "")
  message("${out}")
endif()
if(NOT err STREQUAL "")
  message("${err}")
endif()

if(NOT code STREQUAL "${expected_exit}")
  message(FATAL_ERROR "exit code ${code}, expected ${expected_exit}")
endif()
foreach(wanted IN LISTS expected_output)
  string(FIND "${out}${err}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the output does not contain '${wanted}'")
  endif()
endforeach()
