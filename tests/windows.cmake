# The test programs of the Windows build: GoogleTest built from the host's sources, the test main
# without the fake HTTP(S) server (no OpenSSL for Windows here), and the programs of the layers
# whose Windows parts differ from Linux: sql (SQLite DLL), store (credential store), async (the
# QCoro awaiters) and ui (widgets, PNG icons). Run under wine by scripts/test-windows.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

add_library(plenora_test_support STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/support/test_main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/test_env.cpp)
target_include_directories(plenora_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(plenora_test_support
  PUBLIC plenora_platform_system plenora_platform_ui gtest gmock Qt6::Test PRIVATE plenora_warnings)

set(PLENORA_WINDOWS_TESTS "")
foreach(layer sql store async ui)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/platform/${layer})
  plenora_sources(srcs ${dir})
  add_executable(test_platform_${layer} ${srcs})
  target_link_libraries(test_platform_${layer} PRIVATE plenora_test_support plenora_platform_${layer} plenora_warnings)
  target_include_directories(test_platform_${layer} PRIVATE ${dir})
  list(APPEND PLENORA_WINDOWS_TESTS test_platform_${layer})
endforeach()
add_custom_target(windows_tests DEPENDS ${PLENORA_WINDOWS_TESTS})
