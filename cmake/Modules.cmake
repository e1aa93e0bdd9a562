# Helpers that keep each module's CMakeLists.txt to a few lines.

# Adds every direct subfolder of ROOT (recursively) that has a CMakeLists.txt.
function(roadcode_add_subdirectories root)
  if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${root}")
    return()
  endif()
  file(GLOB_RECURSE lists RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS "${root}/*/CMakeLists.txt")
  list(SORT lists)
  foreach(list_file ${lists})
    get_filename_component(dir "${list_file}" DIRECTORY)
    add_subdirectory("${dir}")
  endforeach()
endfunction()

# roadcode_library(NAME [LIBS lib...])
# A static library from every .cpp in the current folder; a subfolder is a library of its own.
function(roadcode_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# roadcode_test(NAME LIBS lib...)
# A GoogleTest program from every .cpp in the current folder, registered with CTest.
function(roadcode_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    ROADCODE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ROADCODE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${name}")
endfunction()

# roadcode_benchmark(NAME LIBS lib...)
# A Google Benchmark program from every .cpp in the current folder; built, never run by CTest.
function(roadcode_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# roadcode_fuzz(MODULE LIBS lib...)
# One libFuzzer program fuzz_MODULE_NAME for every NAME.cpp in the current folder, built only in
# the fuzz build (scripts/fuzz: clang, -DROADCODE_FUZZ=ON). Seeds live in corpus/NAME/.
function(roadcode_fuzz module)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT ROADCODE_FUZZ)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(source ${sources})
    get_filename_component(name "${source}" NAME_WE)
    add_executable(fuzz_${module}_${name} "${source}")
    target_link_libraries(fuzz_${module}_${name} PRIVATE ${ARG_LIBS})
    target_compile_options(fuzz_${module}_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${module}_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  endforeach()
endfunction()
