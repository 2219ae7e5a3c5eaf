# GoogleTest from Debian. Its built libraries are for GCC's C++ library, so a
# build against another one, such as clang's libc++, compiles Debian's
# source of it (libgtest-dev ships both) with the same library.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <cstddef>
#ifndef _LIBCPP_VERSION
#error not libc++
#endif
int main() { return 0; }" QUORVIL_WITH_LIBCXX)
if(QUORVIL_WITH_LIBCXX)
  find_path(GOOGLETEST_SOURCE CMakeLists.txt PATHS /usr/src/googletest NO_DEFAULT_PATH REQUIRED)
  set(BUILD_GMOCK OFF CACHE BOOL "GoogleTest's mocks, which no test uses" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "Install GoogleTest with the programs" FORCE)
  # It names its libraries GTest::gtest and GTest::gtest_main, as the
  # installed package does.
  add_subdirectory(${GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
