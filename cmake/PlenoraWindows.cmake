# The Windows build of the engine, the app module, the plugins and a few test programs, configured
# by scripts/windows-build with the clang toolchain (cmake/clang-mingw-w64-x86_64.cmake, chained
# by Qt's own toolchain file) and PLENORA_WINDOWS_DEPS, the folder scripts/windows-deps made:
#   qt/      Qt for Windows (qtbase), built from Debian's sources
#   sqlite/  the SQLite amalgamation, made from Debian's sources
# The libraries the Linux build takes from Debian packages are provided here under the same
# target names, so the rest of the build does not know the difference:
#   Qt6::Svg          absent: the icons are PNG files rendered on the host (PLENORA_ICONS_PNG)
#   QCoro6::*         QCoro's headers from the host's package, plus our own timer and network
#                     reply awaiters (src/platform/windows)
#   qt6keychain       not used: secrets go to the Windows credential store
#   SQLite::SQLite3   sqlite3.dll from the amalgamation
#   nlohmann_json     the host's headers (header-only)
if(NOT PLENORA_WINDOWS_DEPS OR NOT EXISTS ${PLENORA_WINDOWS_DEPS}/complete)
  message(FATAL_ERROR "PLENORA_WINDOWS_DEPS must name the folder scripts/windows-deps made")
endif()

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Test Concurrent)
find_package(Threads REQUIRED)
add_library(Qt6::Svg INTERFACE IMPORTED)
set(PLENORA_ICONS_PNG ON)
# Windows reads TrueType, not WOFF2: the typefaces are unpacked on the host (woff2_decompress).
set(PLENORA_FONTS_TTF ON)

# Header-only parts of the host's packages, each reached through a folder that holds nothing
# else, so that no other host header can be found by the Windows build.
set(plenora_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${plenora_host_headers}/json ${plenora_host_headers}/qcoro)
file(CREATE_LINK /usr/include/nlohmann ${plenora_host_headers}/json/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/qcoro6 ${plenora_host_headers}/qcoro/qcoro6 SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${plenora_host_headers}/json)

set(qcoro_root ${plenora_host_headers}/qcoro/qcoro6)
add_library(plenora_qcoro STATIC
  ${CMAKE_SOURCE_DIR}/src/platform/windows/qcoro_timer.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/windows/qcoro_network_reply.cpp)
target_include_directories(plenora_qcoro SYSTEM PUBLIC ${qcoro_root} ${qcoro_root}/qcoro ${qcoro_root}/QCoro)
target_compile_definitions(plenora_qcoro PUBLIC QCOROCORE_STATIC_DEFINE QCORONETWORK_STATIC_DEFINE)
target_link_libraries(plenora_qcoro PUBLIC Qt6::Core Qt6::Network)
add_library(QCoro6::Core ALIAS plenora_qcoro)
add_library(QCoro6::Network ALIAS plenora_qcoro)

macro(qcoro_enable_coroutines)
  set(CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS} -fcoroutines-ts")
endmacro()

# DLLs are named without a "lib" prefix: lumen.dll, plugin_sqlite.dll, sqlite3.dll.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_MODULE_PREFIX "")

# SQLite as a DLL of its own, which the SQLite plugin brings into the process.
set(PLENORA_OUT_DIR ${CMAKE_BINARY_DIR}/out)
add_library(plenora_sqlite3 SHARED ${PLENORA_WINDOWS_DEPS}/sqlite/sqlite3.c)
target_include_directories(plenora_sqlite3 SYSTEM PUBLIC ${PLENORA_WINDOWS_DEPS}/sqlite)
target_compile_definitions(plenora_sqlite3 PRIVATE
  "SQLITE_API=__declspec(dllexport)" SQLITE_THREADSAFE=1 SQLITE_ENABLE_COLUMN_METADATA)
target_compile_options(plenora_sqlite3 PRIVATE -w)
set_target_properties(plenora_sqlite3 PROPERTIES
  OUTPUT_NAME sqlite3 PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${PLENORA_OUT_DIR})
add_library(SQLite::SQLite3 ALIAS plenora_sqlite3)

# Release builds carry no debug information; the libraries are stripped when packaged.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  string(REPLACE "-g" "" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
endif()
# The libraries of the Windows build are DLLs; the ones that make up the program land beside
# plenora.exe (the engine, the plugins, SQLite) or in data\ (the app module).
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PLENORA_OUT_DIR})
