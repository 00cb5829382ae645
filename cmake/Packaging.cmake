# The packages a user can run without building (CPack, `cmake --build
# build --target package`):
#   Linux:   d88extract-VERSION-linux-x86_64.tar.gz: bin/ with the four
#            tools, statically linked where the toolchain can (see the top
#            CMakeLists.txt), share/man/man1/ with the man pages, README.md
#            and LICENSE.
#   Windows: d88extract-VERSION-windows-x86_64.zip: the four .exe files,
#            README.txt and LICENSE.txt with CR LF line ends, each man page
#            as HTML (NAME.1.html, rendered by groff or mandoc) and, given
#            -DD88EXTRACT_PAGE=path/to/d88tools.html, the one-file web page.

string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" processor)
set(man_pages d88extract.1 d88info.1 d88repack.1 d88patch.1)

if(WIN32)
  set(platform windows)
  # Text for Notepad: CR LF line ends (a configure-time copy, made anew when
  # the source changes).
  foreach(text README.md:README.txt LICENSE:LICENSE.txt)
    string(REPLACE ":" ";" pair "${text}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    file(READ ${PROJECT_SOURCE_DIR}/${from} content)
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${CMAKE_BINARY_DIR}/package/${to} "${content}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${from})
    install(FILES ${CMAKE_BINARY_DIR}/package/${to} DESTINATION .)
  endforeach()

  # The man pages as HTML, rendered at build time.
  find_program(D88EXTRACT_GROFF groff)
  find_program(D88EXTRACT_MANDOC mandoc)
  if(D88EXTRACT_GROFF)
    # -k: the pages are UTF-8 (the messages in Japanese); -Wchar: the HTML
    # names the characters the typesetter pass has no glyphs for, which it
    # would warn of one by one.
    set(render ${D88EXTRACT_GROFF} -k -Wchar -Thtml -man)
  elseif(D88EXTRACT_MANDOC)
    set(render ${D88EXTRACT_MANDOC} -Thtml -man)
  else()
    message(FATAL_ERROR "The Windows package renders the man pages as HTML with groff or mandoc "
                        "(Debian: groff); neither was found")
  endif()
  set(html_pages "")
  foreach(page ${man_pages})
    set(html ${CMAKE_BINARY_DIR}/package/${page}.html)
    add_custom_command(OUTPUT ${html}
                       COMMAND ${render} ${PROJECT_SOURCE_DIR}/man/${page} > ${html}
                       DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}
                       COMMENT "Rendering ${page} as HTML" VERBATIM)
    list(APPEND html_pages ${html})
  endforeach()
  add_custom_target(man_html ALL DEPENDS ${html_pages})
  install(FILES ${html_pages} DESTINATION .)

  # The web page, from a web build.
  set(D88EXTRACT_PAGE "" CACHE FILEPATH "The one-file web page (d88tools.html) for the Windows package")
  if(D88EXTRACT_PAGE)
    if(NOT EXISTS "${D88EXTRACT_PAGE}")
      message(FATAL_ERROR "D88EXTRACT_PAGE names ${D88EXTRACT_PAGE}, which does not exist")
    endif()
    install(FILES ${D88EXTRACT_PAGE} DESTINATION . RENAME d88tools.html)
    message(STATUS "Windows package: with the web page ${D88EXTRACT_PAGE}")
  else()
    message(STATUS "Windows package: without the web page (configure with -DD88EXTRACT_PAGE=path/to/d88tools.html)")
  endif()
else()
  string(TOLOWER "${CMAKE_SYSTEM_NAME}" platform)
  install(FILES README.md LICENSE DESTINATION .)
endif()

set(CPACK_PACKAGE_NAME d88extract)
set(CPACK_PACKAGE_VENDOR "the d88extract authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Takes the files out of the D88 disk images of one multi-disk title, and puts them back")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME d88extract-${PROJECT_VERSION}-${platform}-${processor})
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
# Every file of the package under one folder of the package's name.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The package holds what installing puts in place, but for the tools' own
# components: on Linux d88extract as linked for the package (statically)
# in place of the build's own (see extract/CMakeLists.txt).
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified packaged)
set(CPACK_ARCHIVE_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
include(CPack)
