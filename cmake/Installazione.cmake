# What `cmake --install` puts under its prefix: the programs, one manual page
# for each, and in the documentation folder the examples, the copyright and
# the changelog. Nothing of the tests, fuzzers or benchmarks is installed.
include(GNUInstallDirs)

# Each installed program has its manual page, whose source is
# man/<program>.1.
set(PROGRAMMI_INSTALLATI orvelo-sol orvelo-disegna trabelle-sol mirtalo-sol mirtalo)

install(TARGETS ${PROGRAMMI_INSTALLATI} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Pages and changelog are installed compressed at the highest level, with no
# name or time in the header, as Debian wants them: the same sources give the
# same bytes.
find_program(GZIP gzip REQUIRED)
function(comprimi sorgente compresso)
  get_filename_component(cartella ${compresso} DIRECTORY)
  file(MAKE_DIRECTORY ${cartella})
  add_custom_command(OUTPUT ${compresso}
    COMMAND ${GZIP} -9 -n -c ${sorgente} > ${compresso}
    DEPENDS ${sorgente}
    COMMENT "Compressing ${sorgente}")
endfunction()

# `mandoc -Tlint` judges each page's macros; any finding fails the test.
find_program(MANDOC mandoc)
if(BUILD_TESTING AND NOT MANDOC)
  message(STATUS "mandoc not found: the manual pages are not linted")
endif()

# Each page is written whole in man/ of the build, with the fragments that
# its source brings in with `.so` in place: what is installed, linted and
# held against the programs by the tests.
file(GLOB frammenti CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/frammenti/*.roff)
set(pagine)
set(compressi)
foreach(programma IN LISTS PROGRAMMI_INSTALLATI)
  set(sorgente ${PROJECT_SOURCE_DIR}/man/${programma}.1)
  set(pagina ${PROJECT_BINARY_DIR}/man/${programma}.1)
  set(compressa ${PROJECT_BINARY_DIR}/man/${programma}.1.gz)
  add_custom_command(OUTPUT ${pagina}
    COMMAND ${CMAKE_COMMAND} -DSORGENTE=${sorgente} -DPAGINA=${pagina} -DRADICE=${PROJECT_SOURCE_DIR}
            -DNOME=${programma} -P ${PROJECT_SOURCE_DIR}/cmake/ComponiPagina.cmake
    DEPENDS ${sorgente} ${frammenti} ${PROJECT_SOURCE_DIR}/cmake/ComponiPagina.cmake
    COMMENT "Composing ${pagina}")
  list(APPEND pagine ${pagina})
  comprimi(${pagina} ${compressa})
  list(APPEND compressi ${compressa})
  install(FILES ${compressa} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(BUILD_TESTING AND MANDOC)
    add_test(NAME pagina_${programma}_mandoc COMMAND ${MANDOC} -Tlint -W warning ${pagina})
    set_tests_properties(pagina_${programma}_mandoc PROPERTIES FAIL_REGULAR_EXPRESSION ".")
  endif()
endforeach()
add_custom_target(pagine ALL DEPENDS ${pagine})

# The changelog's first entry is the version being built.
file(STRINGS pacchetto/changelog voce LIMIT_COUNT 1)
if(NOT voce MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "pacchetto/changelog does not start with version ${PROJECT_VERSION}: ${voce}")
endif()
comprimi(${PROJECT_SOURCE_DIR}/pacchetto/changelog ${PROJECT_BINARY_DIR}/pacchetto/changelog.gz)
list(APPEND compressi ${PROJECT_BINARY_DIR}/pacchetto/changelog.gz)
add_custom_target(compressi ALL DEPENDS ${compressi})
# The pages are composed once, before anything is compressed from them.
add_dependencies(compressi pagine)

install(FILES pacchetto/copyright ${PROJECT_BINARY_DIR}/pacchetto/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
