# Helpers that turn a folder of sources into a target, so that adding a file needs no CMake edit.

# Qt Network, QCoro's network part and QtKeychain are only the network stack's
# (src/platform/net_stack), which the program loads from a module of its own.
set(PLENORA_COMMON_LIBS
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Svg Qt6::Concurrent
  QCoro6::Core
  nlohmann_json::nlohmann_json SQLite::SQLite3 Threads::Threads)

# plenora_sources(<out-var> <dir> [EXCLUDE <file>...]): the .cpp/.h files below dir.
function(plenora_sources out dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${ex}")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
