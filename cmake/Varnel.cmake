# One place for compiler warnings, sanitizers and the shape of a subsystem.

function(varnel_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VARNEL_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
  if(VARNEL_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# varnel_library(NAME [DEPS lib...] [DIR folder])
# A static library made of every .cpp file in the folder, so adding a class
# means adding its two files and nothing else.
function(varnel_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    varnel_target_options(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# varnel_test_dir(NAME LABEL label DEPS lib...)
# One GoogleTest program made of every .cpp file in the current folder.
function(varnel_test_dir name)
  cmake_parse_arguments(ARG "" "LABEL" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} varnel_test_support GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VARNEL_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    VARNEL_BUILD_DIR="${CMAKE_BINARY_DIR}")
  varnel_target_options(${name})
  # Window tests share one display, its input focus and clipboard: never two
  # at once.
  set(lock)
  if(ARG_LABEL STREQUAL "window")
    set(lock RESOURCE_LOCK x_display)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300 ${lock})
endfunction()

# Fuzzing builds (clang): every library gets the fuzzer's coverage hooks and
# the address and undefined-behaviour checks, so what a target reaches is
# both guided and checked.
macro(varnel_fuzz_instrumentation)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VARNEL_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endmacro()

# varnel_fuzz(NAME lib...)
# The libFuzzer program fuzz_NAME made of fuzz/NAME.cpp, linked with the
# libraries it exercises. Its seed inputs are the files in fuzz/seeds/NAME.
function(varnel_fuzz name)
  add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(varnel_fuzz_all fuzz_${name})
endfunction()
