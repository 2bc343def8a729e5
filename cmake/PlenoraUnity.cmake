# Unity builds: each target's C++ files are compiled in batches, several files to one translation
# unit, so that what they all include and instantiate (Qt, QCoro's coroutine machinery, the
# standard library, nlohmann::json) is parsed and generated once a batch instead of once a file;
# on two cores that halves a fresh build. The batches are worked out at configure time by
# cmake/unity_groups.py, which keeps apart files that declare the same name at namespace scope
# (the short helper names in anonymous namespaces), so the sources need not care.
#
# PLENORA_UNITY_BUILD=OFF compiles every file on its own (quicker rebuilds of one file while
# iterating on it); PLENORA_UNITY_BATCH sets how many files go into one batch.
option(PLENORA_UNITY_BUILD "Compile the sources in batches (unity build)" ON)
set(PLENORA_UNITY_BATCH 16 CACHE STRING "How many source files a unity batch holds at most")
if(PLENORA_UNITY_BUILD)
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    message(STATUS "No Python 3: every file is compiled on its own (no unity build)")
  endif()
endif()

# Called once every folder is added, for our own targets.
function(plenora_unity_batches)
  if(NOT PLENORA_UNITY_BUILD OR NOT Python3_Interpreter_FOUND)
    return()
  endif()
  plenora_targets_below(all_targets ${CMAKE_SOURCE_DIR})
  # Our targets with C++ sources, and how many of them compile each file: a file compiled by
  # several targets (shared by plugins, added to a test program) is compiled on its own, since
  # its batch, a property of the file, could suit only one of them.
  set(targets "")
  foreach(target IN LISTS all_targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    if(rel MATCHES "^\\.\\.")
      continue()   # not ours (GoogleTest's sources on Windows)
    endif()
    get_target_property(srcs ${target} SOURCES)
    set(cxx_${target} "")
    set(others_${target} "")
    foreach(src IN LISTS srcs)
      if(src MATCHES "\\.(cpp|cc)$" AND NOT src MATCHES "^\\$<")
        if(NOT IS_ABSOLUTE ${src})
          set(src ${dir}/${src})
        endif()
        string(MAKE_C_IDENTIFIER "${src}" key)
        if(NOT DEFINED uses_${key})
          set(uses_${key} 0)
        endif()
        math(EXPR uses_${key} "${uses_${key}} + 1")
        list(APPEND cxx_${target} ${src})
      else()
        list(APPEND others_${target} ${src})
      endif()
    endforeach()
    list(APPEND targets ${target})
  endforeach()

  foreach(target IN LISTS targets)
    set(cxx "")
    set(alone "")
    foreach(src IN LISTS cxx_${target})
      string(MAKE_C_IDENTIFIER "${src}" key)
      if(uses_${key} EQUAL 1)
        list(APPEND cxx ${src})
      else()
        list(APPEND alone ${src})
      endif()
    endforeach()
    list(LENGTH cxx count)
    if(count LESS 2)
      continue()
    endif()
    execute_process(
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/unity_groups.py ${PLENORA_UNITY_BATCH} ${cxx}
      OUTPUT_VARIABLE lines RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "cmake/unity_groups.py failed for ${target}")
    endif()
    string(REPLACE "\n" ";" lines "${lines}")
    set(ordered "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^([0-9]+) (.+)$")
        set_source_files_properties(${CMAKE_MATCH_2} TARGET_DIRECTORY ${target}
          PROPERTIES UNITY_GROUP "${target}_${CMAKE_MATCH_1}")
        list(APPEND ordered ${CMAKE_MATCH_2})
      endif()
    endforeach()
    list(LENGTH ordered placed)
    if(NOT placed EQUAL count)
      message(FATAL_ERROR "cmake/unity_groups.py left out sources of ${target}")
    endif()
    # The target lists its files in the batches' order (a batch includes them in that order).
    set_property(TARGET ${target} PROPERTY SOURCES ${others_${target}} ${alone} ${ordered})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endforeach()
endfunction()
