# Install rules for the desktop: the program, its desktop entry, icons, AppStream data, bus
# activation, translations, man page and shell completion. Each target installs itself, so a
# module library added later needs only its own install(TARGETS) line.
include(GNUInstallDirs)

set(LUMZO_APP_ID "org.tarvena.Lumzo")
set(lumzo_data "${CMAKE_SOURCE_DIR}/data")
set(lumzo_generated "${CMAKE_BINARY_DIR}/data")

# The package's changelog names the version it builds: it must be the project's.
file(STRINGS "${CMAKE_SOURCE_DIR}/debian/changelog" lumzo_changelog_head LIMIT_COUNT 1)
string(REGEX MATCH "^lumzo \\(([^)-]+)" lumzo_changelog_match "${lumzo_changelog_head}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog is at version '${CMAKE_MATCH_1}', the project at '${PROJECT_VERSION}': "
                      "add a changelog entry (dch -v ${PROJECT_VERSION}-1) or fix project(VERSION)")
endif()

configure_file(${lumzo_data}/${LUMZO_APP_ID}.metainfo.xml.in ${lumzo_generated}/${LUMZO_APP_ID}.metainfo.xml @ONLY)
configure_file(${lumzo_data}/lumzo.1.in ${lumzo_generated}/lumzo.1 @ONLY)

install(TARGETS Quilmo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop entry and the bus service start the installed binary by its full path, and the
# prefix is only known for sure at install time (cmake --install --prefix).
function(lumzo_install_with_binary_path template destination)
  get_filename_component(name ${template} NAME_WLE)
  install(CODE "
    set(LUMZO_INSTALLED_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lumzo\")
    set(target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${name}\")
    message(STATUS \"Installing: \${target}\")
    configure_file(\"${template}\" \"\${target}\" @ONLY)
  ")
endfunction()
lumzo_install_with_binary_path(${lumzo_data}/${LUMZO_APP_ID}.desktop.in ${CMAKE_INSTALL_DATADIR}/applications)
lumzo_install_with_binary_path(${lumzo_data}/${LUMZO_APP_ID}.service.in ${CMAKE_INSTALL_DATADIR}/dbus-1/services)
install(FILES ${lumzo_generated}/${LUMZO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${lumzo_generated}/lumzo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${lumzo_data}/lumzo.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME lumzo)

set(lumzo_icons "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES ${lumzo_data}/icons/${LUMZO_APP_ID}.svg DESTINATION ${lumzo_icons}/scalable/apps)
install(FILES ${lumzo_data}/icons/${LUMZO_APP_ID}-symbolic.svg DESTINATION ${lumzo_icons}/symbolic/apps)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${lumzo_data}/icons/hicolor/${size}x${size}/${LUMZO_APP_ID}.png
          DESTINATION ${lumzo_icons}/${size}x${size}/apps)
endforeach()

# The program reads its translations from here first, so they can be updated without a rebuild.
install(DIRECTORY ${CMAKE_BINARY_DIR}/translations/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumzo/translations
        FILES_MATCHING PATTERN "*.qm")
