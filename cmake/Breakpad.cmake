# Breakpad's crash-capture client, built into the build tree by scripts/build-breakpad.sh (Debian
# does not package it), and the prebuilt minidump_stackwalk that reads its dumps.
#
# Defines: the IMPORTED target breakpad_client, and BREAKPAD_MINIDUMP_STACKWALK (also the
# IMPORTED executable target minidump_stackwalk).
include_guard(GLOBAL)

set(BREAKPAD_THIRD_PARTY_DIR "${CMAKE_BINARY_DIR}/third_party" CACHE PATH
    "Folder where scripts/build-breakpad.sh put minidump/ and breakpad-build/")

set(_breakpad_package "${BREAKPAD_THIRD_PARTY_DIR}/minidump/node_modules/minidump")
set(_breakpad_library "${BREAKPAD_THIRD_PARTY_DIR}/breakpad-build/src/client/linux/libbreakpad_client.a")
set(BREAKPAD_MINIDUMP_STACKWALK "${_breakpad_package}/bin/linux-x64/minidump_stackwalk")

foreach(_breakpad_file IN ITEMS "${_breakpad_library}" "${BREAKPAD_MINIDUMP_STACKWALK}"
                                "${_breakpad_package}/deps/breakpad/src/third_party/lss")
  if(NOT EXISTS "${_breakpad_file}")
    message(FATAL_ERROR
      "Breakpad is not built: ${_breakpad_file} is missing.\n"
      "Run first:  scripts/build-breakpad.sh ${CMAKE_BINARY_DIR}")
  endif()
endforeach()

find_package(Threads REQUIRED)

add_library(breakpad_client STATIC IMPORTED GLOBAL)
set_target_properties(breakpad_client PROPERTIES
  IMPORTED_LOCATION "${_breakpad_library}"
  INTERFACE_INCLUDE_DIRECTORIES "${_breakpad_package}/deps/breakpad/src"
  INTERFACE_LINK_LIBRARIES Threads::Threads)

add_executable(minidump_stackwalk IMPORTED GLOBAL)
set_target_properties(minidump_stackwalk PROPERTIES IMPORTED_LOCATION "${BREAKPAD_MINIDUMP_STACKWALK}")

unset(_breakpad_file)
unset(_breakpad_library)
unset(_breakpad_package)
