# Where the parts of the program live. `lumzo` in bin/ is the light command; the full program
# and the engine modules sit in a private folder, at the same place relative to bin/ in the
# build tree as when installed, so one relative path finds them from either.
include(GNUInstallDirs)
set(LUMZO_PRIVATE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/lumzo)
set(LUMZO_PRIVATE_OUTPUT_DIR ${CMAKE_BINARY_DIR}/${LUMZO_PRIVATE_INSTALL_DIR})
file(RELATIVE_PATH LUMZO_PRIVATE_DIR_FROM_BIN
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${LUMZO_PRIVATE_INSTALL_DIR})
