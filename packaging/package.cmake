# What is installed besides the program, and the Debian package (cpack -G DEB):
# the binary (stripped), the tool folder, the manual page (gzipped), the
# completion, and under share/doc/davazad the copyright, the changelog, the JSON
# schemas of the commands and the examples (crontab, systemd units, a board
# profile). The release's version and date come from packaging/changelog, whose
# newest entry must name the version of project().

# The newest entry of the changelog: "davazad (VERSION) ..." and its date line.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog DAVAZAD_CHANGELOG_HEAD LIMIT_COUNT 1)
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog DAVAZAD_CHANGELOG_DATES REGEX "^ -- ")
if(NOT DAVAZAD_CHANGELOG_HEAD MATCHES "^davazad \\(([^)]+)\\)")
  message(FATAL_ERROR "packaging/changelog: the first line is not \"davazad (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog names version ${CMAKE_MATCH_1}, project() ${PROJECT_VERSION}: "
                      "give the release an entry")
endif()
list(GET DAVAZAD_CHANGELOG_DATES 0 date_line)
if(NOT date_line MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date of the form \"Mon, 04 Jan 2027\" in \"${date_line}\"")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
if(month LESS 10)
  set(month 0${month})
endif()
set(DAVAZAD_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1})

# The manual page carries the version and the release date in its heading, and is
# installed compressed as Debian's policy asks (gzip -n: the same bytes every build).
set(DAVAZAD_MAN_PAGE ${CMAKE_BINARY_DIR}/davazad.1)
add_custom_command(OUTPUT ${DAVAZAD_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/docs/davazad.1 -DTARGET=${DAVAZAD_MAN_PAGE}
          -DVERSION=${PROJECT_VERSION} -DDATE=${DAVAZAD_RELEASE_DATE} -P ${CMAKE_SOURCE_DIR}/docs/man_page_version.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/davazad.1 ${CMAKE_SOURCE_DIR}/docs/man_page_version.cmake
          ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Writing the manual page")
find_program(DAVAZAD_GZIP gzip REQUIRED)
set(DAVAZAD_GZIPPED ${CMAKE_BINARY_DIR}/gzipped)
function(davazad_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DAVAZAD_GZIPPED}
    COMMAND ${DAVAZAD_GZIP} -9nc ${source} > ${target}.new
    COMMAND ${CMAKE_COMMAND} -E rename ${target}.new ${target}
    DEPENDS ${source}
    COMMENT "Compressing ${target}")
endfunction()
davazad_gzip(${DAVAZAD_MAN_PAGE} ${DAVAZAD_GZIPPED}/davazad.1.gz)
davazad_gzip(${CMAKE_SOURCE_DIR}/packaging/changelog ${DAVAZAD_GZIPPED}/changelog.gz)
add_custom_target(davazad_man_page ALL DEPENDS ${DAVAZAD_MAN_PAGE} ${DAVAZAD_GZIPPED}/davazad.1.gz
                                               ${DAVAZAD_GZIPPED}/changelog.gz)

set(DAVAZAD_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/davazad)
install(TARGETS davazad RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compilers' version notes (.comment) are of no use in the installed binary.
if(CMAKE_OBJCOPY)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/davazad\" COMMAND_ERROR_IS_FATAL ANY)")
endif()
install(PROGRAMS ${DAVAZAD_TOOLS} DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/davazad)
install(FILES ${DAVAZAD_GZIPPED}/davazad.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/tools/completion/davazad DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${DAVAZAD_GZIPPED}/changelog.gz DESTINATION ${DAVAZAD_DOC_DIR})
file(GLOB DAVAZAD_SCHEMAS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.schema.json)
install(FILES ${DAVAZAD_SCHEMAS} DESTINATION ${DAVAZAD_DOC_DIR})
file(GLOB DAVAZAD_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/contrib/*)
install(FILES ${DAVAZAD_EXAMPLES} DESTINATION ${DAVAZAD_DOC_DIR}/examples)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME davazad)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME davazad)
# Whoever builds a package for others names themselves: -DDAVAZAD_MAINTAINER="Name <address>".
set(DAVAZAD_MAINTAINER "DavAzad maintainers <davazad@example.org>" CACHE STRING "Maintainer field of the package")
set(CPACK_PACKAGE_CONTACT ${DAVAZAD_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maintains the file and message areas of a Probo bulletin board")
# The extended description, in lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "DavAzad is a German-language, full-screen terminal tool with which the"
  "operator of a Probo bulletin-board system maintains its file areas and"
  "message areas: it browses and edits the file lists, moves, copies and"
  "deletes files with their descriptions, imports archives with the"
  "description they carry, sorts the areas, exports the area directories and"
  "shows the day's statistics, on an 80x25 code page 437 screen in any"
  "terminal."
  ""
  "Commands without a screen (check, import, export, stats, sort, list, dupes,"
  "html) do the same work from cron and scripts, with exit statuses of one"
  "meaning each and JSON output where data is asked for.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# sensible-editor opens the file lists when no editor is set. The terminal library
# is linked in; the terminal descriptions it reads come with the essential
# ncurses-base, and those of many more terminals (putty, kitty, konsole, ...) with
# ncurses-term. Shared libraries, where a build links any, are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "sensible-utils")
find_program(DAVAZAD_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DAVAZAD_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# The wrappers of the tool folder drive the archivers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ncurses-term, zip, unzip, arj, lhasa")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jlha-utils")
include(CPack)
