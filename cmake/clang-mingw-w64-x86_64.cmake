# Cross-compiles for 64-bit Windows with clang and lld, against Debian's mingw-w64 headers and
# the C++ library of its gcc 12 (-posix thread model). The Qt libraries of the Windows build are
# built with that gcc, so everything shares one libstdc++-6.dll.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PLENORA_MINGW_TRIPLE x86_64-w64-mingw32)
set(PLENORA_MINGW_SYSROOT /usr/${PLENORA_MINGW_TRIPLE})
set(PLENORA_MINGW_GCC_DIR /usr/lib/gcc/${PLENORA_MINGW_TRIPLE}/12-posix)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${PLENORA_MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${PLENORA_MINGW_TRIPLE})
set(CMAKE_RC_COMPILER ${PLENORA_MINGW_TRIPLE}-windres)
set(CMAKE_SYSROOT ${PLENORA_MINGW_SYSROOT})

# gcc's mingw-w64 libstdc++ keeps its thread-local variables (std::call_once's) in emulated TLS;
# code that links it must use the same.
set(CMAKE_C_FLAGS_INIT "-femulated-tls")
set(CMAKE_CXX_FLAGS_INIT
  "-femulated-tls -nostdinc++ -isystem ${PLENORA_MINGW_GCC_DIR}/include/c++ -isystem ${PLENORA_MINGW_GCC_DIR}/include/c++/${PLENORA_MINGW_TRIPLE} -isystem ${PLENORA_MINGW_GCC_DIR}/include/c++/backward")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${PLENORA_MINGW_GCC_DIR}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld -L${PLENORA_MINGW_GCC_DIR}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${PLENORA_MINGW_GCC_DIR}")

set(CMAKE_FIND_ROOT_PATH ${PLENORA_MINGW_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
