# Registers a Qt Test executable that CTest runs in a throwaway desktop session
# (tests/run-isolated.sh):
#
#   quorvana_add_test(NAME <name> SOURCES <files...> LABEL <unit|gui|e2e>
#                     [LIBS <targets...>] [TIMEOUT <seconds>])
#
# The test sees QUORVANA_STANDIN and QUORVANA_CLIENT (paths of the stand-in service and of the
# client, when those targets exist) and QUORVANA_TESTDATA (the shared test data folder).
include_guard(GLOBAL)

find_package(Qt5 5.15 REQUIRED COMPONENTS Test)

get_filename_component(QUORVANA_TESTDATA_DIR "${CMAKE_SOURCE_DIR}/../shared/testdata" ABSOLUTE)
set(QUORVANA_TEST_WRAPPER "${CMAKE_SOURCE_DIR}/tests/run-isolated.sh")

function(quorvana_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quorvana_add_test: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_NAME OR NOT arg_SOURCES)
    message(FATAL_ERROR "quorvana_add_test: NAME and SOURCES are required")
  endif()
  if(NOT arg_LABEL MATCHES "^(unit|gui|e2e)$")
    message(FATAL_ERROR "quorvana_add_test(${arg_NAME}): LABEL must be unit, gui or e2e, not '${arg_LABEL}'")
  endif()
  if(NOT DEFINED arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()

  add_executable(${arg_NAME} ${arg_SOURCES})
  target_link_libraries(${arg_NAME} PRIVATE Qt5::Test quorvana_common ${arg_LIBS})

  add_test(NAME ${arg_NAME} COMMAND "${QUORVANA_TEST_WRAPPER}" $<TARGET_FILE:${arg_NAME}>)

  # Checked when generating, so the order in which the folders are added does not matter.
  set(env "QUORVANA_TESTDATA=${QUORVANA_TESTDATA_DIR}")
  foreach(pair IN ITEMS "QUORVANA_STANDIN:quorvana-standin" "QUORVANA_CLIENT:Quorvana")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 var)
    list(GET pair 1 target)
    list(APPEND env "$<$<TARGET_EXISTS:${target}>:${var}=$<TARGET_FILE:${target}>>")
  endforeach()

  set_tests_properties(${arg_NAME} PROPERTIES
    LABELS ${arg_LABEL}
    TIMEOUT ${arg_TIMEOUT}
    ENVIRONMENT "${env}")
endfunction()
