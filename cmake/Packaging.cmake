# Debian packages made by CPack from the install rules: `lorvan` (the program and what a desktop
# needs to list it) and `lorvan-server` (the server with a systemd user unit). scripts/package.sh
# makes them; tests/packaging checks them. The version is project(VERSION), with Debian
# revision 1; packaging/changelog must have an entry for exactly that version.
include(GNUInstallDirs)

set(lorvan_packaging_source ${PROJECT_SOURCE_DIR}/packaging)
set(lorvan_packaging_binary ${PROJECT_BINARY_DIR}/packaging)
set(lorvan_package_revision 1)
set(lorvan_package_version ${PROJECT_VERSION}-${lorvan_package_revision})
set(lorvan_packages_list ${PROJECT_SOURCE_DIR}/scripts/packages.txt)
set(lorvan_changelog ${lorvan_packaging_source}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lorvan_packages_list} ${lorvan_changelog})

find_program(LORVAN_GZIP gzip REQUIRED)
find_program(LORVAN_HELP2MAN help2man REQUIRED)
find_program(LORVAN_DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
find_program(LORVAN_DPKG_QUERY dpkg-query REQUIRED)

# The newest changelog entry dates the man pages, so that a rebuild makes the same files.
execute_process(COMMAND ${LORVAN_DPKG_PARSECHANGELOG} -l ${lorvan_changelog} -S Version
                OUTPUT_VARIABLE lorvan_changelog_version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${LORVAN_DPKG_PARSECHANGELOG} -l ${lorvan_changelog} -S Timestamp
                OUTPUT_VARIABLE lorvan_release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(lorvan_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${lorvan_release_epoch})
string(TIMESTAMP LORVAN_RELEASE_DATE "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${lorvan_saved_epoch}")

# The packages of the group of scripts/packages.txt that begins with a comment "# <title>:" and
# ends at the next comment.
function(lorvan_package_group title out)
  file(STRINGS ${lorvan_packages_list} lines)
  set(packages)
  set(in_group OFF)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^# ${title}:")
      set(in_group ON)
    elseif(in_group AND line MATCHES "^[a-z0-9]")
      list(APPEND packages ${line})
    elseif(in_group AND packages AND line MATCHES "^#")
      break()
    endif()
  endforeach()
  if(NOT packages)
    message(FATAL_ERROR "scripts/packages.txt has no group of packages after a comment \"# ${title}:\"")
  endif()
  set(${out} ${packages} PARENT_SCOPE)
endfunction()

# A library package is wanted at the version its shlibs file names, as dpkg-shlibdeps would have
# asked for a linked one.
function(lorvan_package_relations packages out)
  set(relations)
  foreach(package IN LISTS packages)
    set(relation ${package})
    if(package MATCHES "^lib")
      execute_process(COMMAND ${LORVAN_DPKG_QUERY} --control-show ${package} shlibs
                      OUTPUT_VARIABLE shlibs RESULT_VARIABLE status ERROR_QUIET)
      # "libcurl 4 libcurl4 (>= 7.88.1)": the library's name and major version, then the dependency.
      if(status EQUAL 0 AND shlibs MATCHES "^[^ \n]+ [^ \n]+ ([^\n]+)")
        set(relation "${CMAKE_MATCH_1}")
      endif()
    endif()
    list(APPEND relations "${relation}")
  endforeach()
  list(JOIN relations ", " relations)
  set(${out} "${relations}" PARENT_SCOPE)
endfunction()

# Run-time dependencies that no linker sees, and what the program uses when present (the
# desktop's file chooser) but does without.
lorvan_package_group("run time" lorvan_runtime_packages)
lorvan_package_relations("${lorvan_runtime_packages}" lorvan_runtime_depends)
# The program builds on Qt Quick's private headers (TextFieldAccessible), whose ABI is that of
# one Qt release only; Debian names it by a virtual package of libqt6qml6, at the version of
# Qt's declarative modules built against, so that an upgrade of Qt cannot leave the program
# installed and broken.
if(NOT Qt6Qml_VERSION)
  message(FATAL_ERROR "The version of Qt's QML module is unknown: find Qt6 with Qml before Packaging")
endif()
string(APPEND lorvan_runtime_depends ", qt6-declarative-abi (= ${Qt6Qml_VERSION})")
lorvan_package_group("run time, recommended" lorvan_recommended_packages)
lorvan_package_relations("${lorvan_recommended_packages}" lorvan_runtime_recommends)

# Man pages: the program's written by hand, the server's made from its --help text, so that the
# two never disagree. Both gzip'ed without names or times, as Debian wants them.
configure_file(${lorvan_packaging_source}/lorvan.1.in ${lorvan_packaging_binary}/lorvan.1 @ONLY)
add_custom_command(
  OUTPUT ${lorvan_packaging_binary}/lorvan.1.gz
  COMMAND ${LORVAN_GZIP} -9nkf lorvan.1
  DEPENDS ${lorvan_packaging_binary}/lorvan.1
  WORKING_DIRECTORY ${lorvan_packaging_binary}
  VERBATIM)
add_custom_command(
  OUTPUT ${lorvan_packaging_binary}/lorvan-server.1.gz
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${lorvan_release_epoch}
          ${LORVAN_HELP2MAN} --no-info --section=1 --version-string=${PROJECT_VERSION}
          "--name=a small collection server for the Lorvan link client"
          --output=lorvan-server.1 $<TARGET_FILE:lorvan-server>
  COMMAND ${LORVAN_GZIP} -9nf lorvan-server.1
  DEPENDS lorvan-server
  WORKING_DIRECTORY ${lorvan_packaging_binary}
  VERBATIM)
add_custom_command(
  OUTPUT ${lorvan_packaging_binary}/changelog.Debian.gz
  COMMAND ${LORVAN_GZIP} -9nc ${lorvan_changelog} > changelog.Debian.gz
  DEPENDS ${lorvan_changelog}
  WORKING_DIRECTORY ${lorvan_packaging_binary})
add_custom_target(lorvan_package_files ALL DEPENDS
  ${lorvan_packaging_binary}/lorvan.1.gz
  ${lorvan_packaging_binary}/lorvan-server.1.gz
  ${lorvan_packaging_binary}/changelog.Debian.gz)

install(FILES ${lorvan_packaging_binary}/lorvan.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT lorvan)
install(FILES ${lorvan_packaging_binary}/lorvan-server.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT lorvan-server)
# Debian's own files, and the user unit, whose ExecStart names /usr/bin: only in the packages
# (a plain `cmake --install` leaves them out).
foreach(package lorvan lorvan-server)
  install(FILES ${lorvan_packaging_binary}/changelog.Debian.gz ${lorvan_packaging_source}/copyright
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${package} EXCLUDE_FROM_ALL)
endforeach()
install(FILES ${lorvan_packaging_source}/lorvan-server.service
        DESTINATION lib/systemd/user COMPONENT lorvan-server EXCLUDE_FROM_ALL)

# CPack: one package per component, stripped, dependencies of the binaries from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lorvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_COMPONENTS_ALL lorvan lorvan-server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${lorvan_package_revision})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lorvan maintainers <maintainers@lorvan.org>")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE lorvan)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_LORVAN_PACKAGE_NAME lorvan)
set(CPACK_DEBIAN_LORVAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_LORVAN_PACKAGE_DEPENDS "${lorvan_runtime_depends}")
set(CPACK_DEBIAN_LORVAN_PACKAGE_RECOMMENDS "${lorvan_runtime_recommends}")
set(CPACK_DEBIAN_LORVAN_PACKAGE_SUGGESTS lorvan-server)
set(CPACK_DEBIAN_LORVAN_DESCRIPTION [[client for a personal collection of web links on a server
Lorvan shows your web links, each with a name, notes and tags, in a desktop
window, and keeps them on a server of your own. List, search and filter them
by tags; create, edit and delete entries and tags; open the links in your web
browser. The session token is kept in the desktop's keyring.

The lorvan-server package holds a server to use it with on this computer.]])

set(CPACK_DEBIAN_LORVAN-SERVER_PACKAGE_NAME lorvan-server)
set(CPACK_DEBIAN_LORVAN-SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_LORVAN-SERVER_DESCRIPTION [[small local server for the Lorvan link collection client
lorvan-server keeps accounts, web link entries and tags in one SQLite file and
serves them to Lorvan over HTTP with JSON. Passwords are hashed with Argon2id.

The package sets it up as a systemd user service that serves on 127.0.0.1:8080
only and keeps its database in the user's XDG data folder:
systemctl --user enable --now lorvan-server]])

# Checked when the packages are made rather than at every configure, so that a version change
# stops only the packaging until the changelog has its entry.
set(CPACK_PROJECT_CONFIG_FILE ${lorvan_packaging_binary}/CPackChecks.cmake)
if(lorvan_changelog_version STREQUAL lorvan_package_version)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "")
else()
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
       "message(FATAL_ERROR \"packaging/changelog: the newest entry is ${lorvan_changelog_version}, "
       "the packages are ${lorvan_package_version}: add an entry for ${lorvan_package_version}\")\n")
endif()
include(CPack)

# Makes the packages from this build tree (no second compile) and checks their contents,
# declared dependencies, the unpacked program and the unpacked server's user unit.
add_test(NAME test_debian_packages
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-keyring.sh
          ${PROJECT_SOURCE_DIR}/tests/packaging/check-packages.sh ${PROJECT_BINARY_DIR})
list(JOIN lorvan_runtime_packages " " lorvan_runtime_package_names)
list(JOIN lorvan_recommended_packages " " lorvan_recommended_package_names)
set_tests_properties(test_debian_packages PROPERTIES
  LABELS "install;package" TIMEOUT 600
  ENVIRONMENT "LORVAN_PACKAGE_VERSION=${lorvan_package_version};LORVAN_RUNTIME_PACKAGES=${lorvan_runtime_package_names};LORVAN_RECOMMENDED_PACKAGES=${lorvan_recommended_package_names}")
