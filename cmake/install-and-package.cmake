# Where the programs and their documents go, and the packages made of them:
# a Debian package of section games, and a zip for Windows.
set(programs quorvil)
if(TARGET quorvil-report)
  list(APPEND programs quorvil-report)
endif()

if(WIN32)
  # A folder to unpack anywhere: the programs beside a README for the
  # teacher, the license and the notices of the libraries linked in, with
  # Windows line ends, and the manual pages as pages a browser shows.
  install(TARGETS ${programs} RUNTIME DESTINATION .)
  foreach(document doc/windows-readme.txt:README LICENSE:LICENSE doc/copyright:COPYRIGHT)
    string(REPLACE ":" ";" parts ${document})
    list(GET parts 0 source)
    list(GET parts 1 name)
    file(READ ${CMAKE_SOURCE_DIR}/${source} text)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${CMAKE_BINARY_DIR}/${name}.txt "${text}")
    install(FILES ${CMAKE_BINARY_DIR}/${name}.txt DESTINATION .)
  endforeach()
  find_program(MANDOC mandoc REQUIRED)
  set(manual_pages "")
  foreach(page ${programs})
    configure_file(${CMAKE_SOURCE_DIR}/doc/${page}.6.in ${page}.6 @ONLY)
    add_custom_command(OUTPUT ${page}.html
      COMMAND ${MANDOC} -T html -O fragment ${CMAKE_BINARY_DIR}/${page}.6 > ${CMAKE_BINARY_DIR}/${page}.body
      COMMAND ${CMAKE_COMMAND} -DBODY=${CMAKE_BINARY_DIR}/${page}.body -DPAGE=${CMAKE_BINARY_DIR}/${page}.html
        -DTITLE=${page} -P ${CMAKE_SOURCE_DIR}/cmake/manual-page-html.cmake
      DEPENDS ${CMAKE_BINARY_DIR}/${page}.6 ${CMAKE_SOURCE_DIR}/cmake/manual-page-html.cmake VERBATIM)
    list(APPEND manual_pages ${CMAKE_BINARY_DIR}/${page}.html)
  endforeach()
  add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
  install(FILES ${manual_pages} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
else()
  # Debian's place for games: /usr/games, or /usr/local/games for a local
  # install. The manual pages and the changelog are compressed as Debian
  # has them, reproducibly.
  include(GNUInstallDirs)
  install(TARGETS ${programs} RUNTIME DESTINATION games)
  find_program(GZIP gzip REQUIRED)
  set(compressed "")
  foreach(page ${programs})
    configure_file(${CMAKE_SOURCE_DIR}/doc/${page}.6.in ${page}.6 @ONLY)
    list(APPEND compressed ${page}.6)
  endforeach()
  configure_file(${CMAKE_SOURCE_DIR}/doc/changelog.in changelog @ONLY)
  list(APPEND compressed changelog)
  set(compressed_files "")
  foreach(file ${compressed})
    add_custom_command(OUTPUT ${file}.gz
      COMMAND ${GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/${file} > ${CMAKE_BINARY_DIR}/${file}.gz
      DEPENDS ${CMAKE_BINARY_DIR}/${file} VERBATIM)
    list(APPEND compressed_files ${CMAKE_BINARY_DIR}/${file}.gz)
  endforeach()
  add_custom_target(compressed_documents ALL DEPENDS ${compressed_files})
  foreach(page ${programs})
    install(FILES ${CMAKE_BINARY_DIR}/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  endforeach()
  install(FILES README.md doc/teachers-guide.md doc/copyright ${CMAKE_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # Started from the desktop's menu, in a terminal of its own.
  install(FILES doc/quorvil.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

  set(CPACK_GENERATOR DEB)
  # The long description, in lines that fit 80 columns.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A student gives a name and a factor bound, then takes tests of
problems, 20 unless the teacher's settings say otherwise: the product of
two nonzero factors, or the exact quotient of such a product by one of
them. Every answer is judged at once. Each test ends with a summary of
times, number right, percentage, letter grade and a timed score, which is
also appended to records.txt in the working directory, and every answer
to answers.txt beside it; the facts a student keeps missing can come back
in later tests.
.
quorvil-report shows the records and answers of a class as a table, every
test, the facts each student should practise, CSV, JSON lines, a page with
charts, or a spreadsheet file.")
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console drill in integer multiplication and division")
set(CPACK_PACKAGE_CONTACT "quorvil developers <developers@corvalle.example>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
if(NOT TARGET quorvil-report)
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/refuse-package.cmake)
endif()
include(CPack)
