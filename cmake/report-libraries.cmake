# The report's libraries: CLI11 for the command line and nlohmann-json for
# JSON, both header-only, and libxlsxwriter for spreadsheets. The cross
# build takes Debian's headers from a folder of links of its own, so that no
# other header of the host is seen, and builds libxlsxwriter from Debian's
# source package. Without them the report is not built, unless tests are asked for.
set(report_libraries_required "")
if(BUILD_TESTING)
  set(report_libraries_required REQUIRED)
endif()

add_library(report_libraries INTERFACE)
if(CMAKE_CROSSCOMPILING)
  find_path(CLI11_HEADERS CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH ${report_libraries_required})
  find_path(NLOHMANN_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
    ${report_libraries_required})
  if(CLI11_HEADERS AND NLOHMANN_JSON_HEADERS)
    set(host_headers ${CMAKE_CURRENT_BINARY_DIR}/host-headers)
    file(MAKE_DIRECTORY ${host_headers})
    file(CREATE_LINK ${CLI11_HEADERS}/CLI ${host_headers}/CLI SYMBOLIC)
    file(CREATE_LINK ${NLOHMANN_JSON_HEADERS}/nlohmann ${host_headers}/nlohmann SYMBOLIC)
    target_include_directories(report_libraries SYSTEM INTERFACE ${host_headers})
    include(cmake/debian-source.cmake)
    enable_language(C)
    # libxlsxwriter as Debian builds it for MinGW, with its own minizip and
    # Debian's mingw zlib linked in.
    debian_source(libxlsxwriter xlsxwriter_source)
    file(GLOB xlsxwriter_sources ${xlsxwriter_source}/src/*.c)
    # Its minizip's unzip reads the book back, to see it whole.
    add_library(xlsxwriter STATIC ${xlsxwriter_sources} ${xlsxwriter_source}/third_party/minizip/ioapi.c
      ${xlsxwriter_source}/third_party/minizip/zip.c ${xlsxwriter_source}/third_party/minizip/unzip.c
      ${xlsxwriter_source}/third_party/tmpfileplus/tmpfileplus.c ${xlsxwriter_source}/third_party/md5/md5.c)
    target_compile_definitions(xlsxwriter PRIVATE NOCRYPT NOUNCRYPT USE_FILE32API)
    target_compile_options(xlsxwriter PRIVATE -w)
    find_library(MINGW_ZLIB libz.a REQUIRED)
    find_path(MINGW_ZLIB_HEADERS zlib.h REQUIRED)
    target_include_directories(xlsxwriter SYSTEM PUBLIC ${xlsxwriter_source}/include
      ${xlsxwriter_source}/third_party/minizip PRIVATE ${MINGW_ZLIB_HEADERS})
    target_link_libraries(xlsxwriter PUBLIC ${MINGW_ZLIB})
    target_link_libraries(report_libraries INTERFACE xlsxwriter)
    set(QUORVIL_REPORT_LIBRARIES_FOUND ON)
  endif()
else()
  find_package(CLI11 2 CONFIG ${report_libraries_required})
  find_package(nlohmann_json 3.10 CONFIG ${report_libraries_required})
  find_package(PkgConfig ${report_libraries_required})
  if(PkgConfig_FOUND)
    pkg_check_modules(XLSXWRITER ${report_libraries_required} IMPORTED_TARGET xlsxwriter>=1.0)
    # The minizip that libxlsxwriter is built with, whose unzip reads the
    # book back.
    pkg_check_modules(MINIZIP ${report_libraries_required} IMPORTED_TARGET minizip)
  endif()
  if(CLI11_FOUND AND nlohmann_json_FOUND AND XLSXWRITER_FOUND AND MINIZIP_FOUND)
    target_link_libraries(report_libraries INTERFACE CLI11::CLI11 nlohmann_json::nlohmann_json PkgConfig::XLSXWRITER
      PkgConfig::MINIZIP)
    set(QUORVIL_REPORT_LIBRARIES_FOUND ON)
  endif()
endif()
if(NOT QUORVIL_REPORT_LIBRARIES_FOUND)
  message(STATUS "quorvil-report is not built: it needs Debian's libcli11-dev, nlohmann-json3-dev, libxlsxwriter-dev and libminizip-dev")
endif()
