# How everything is compiled and linked.

if(NOT WIN32 OR NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  message(FATAL_ERROR "qvavmod is built for 32-bit Windows only: use ./dev build")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
# C is only for what a neighbour written in C would compile.
set(CMAKE_C_STANDARD 99)
set(CMAKE_C_STANDARD_REQUIRED ON)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_SHARED_LIBRARY_PREFIX "")

set(CMAKE_CXX_FLAGS "-Wall -Wextra -Werror -ffunction-sections -pipe")
set(CMAKE_C_FLAGS "-Wall -Wextra -Werror -ffunction-sections -pipe")
set(CMAKE_CXX_FLAGS_CHECKED
    "-O1 -fsanitize=undefined -fsanitize-undefined-trap-on-error -D_GLIBCXX_ASSERTIONS")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_link_options(-static -Wl,--gc-sections -Wl,--no-insert-timestamp $<$<CONFIG:Release>:-s>)
link_libraries(comctl32 version)

# Also for a file that meets the Windows headers first through an interface header of sdk/.
set(windows_definitions WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0600 NOMINMAX
                        WIN32_LEAN_AND_MEAN)
set(doctest_definitions DOCTEST_CONFIG_NO_MULTITHREADING DOCTEST_CONFIG_SUPER_FAST_ASSERTS)
add_compile_definitions(${windows_definitions})
include_directories(${PROJECT_SOURCE_DIR})

# For ./dev lint.
list(JOIN windows_definitions " -D" windows_flags)
list(JOIN doctest_definitions " -D" doctest_flags)
file(WRITE ${PROJECT_BINARY_DIR}/definitions.txt "-D${windows_flags} -D${doctest_flags}\n")

# The host's include folder must stay off the cross compiler's path, so doctest is linked in.
find_path(DOCTEST_DIR doctest.h PATHS /usr/include/doctest REQUIRED)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/include)
file(CREATE_LINK ${DOCTEST_DIR} ${PROJECT_BINARY_DIR}/include/doctest SYMBOLIC)

# With paths relative to the checkout, several checkouts share their hits.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
