# Where an installation puts Nodequest, and the Debian package made from it.
include(GNUInstallDirs)

foreach(program nodequest nodequest-cli nodequest-devsim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

set(NODEQUEST_APP_ID io.github.nodequest.Nodequest)
install(DIRECTORY resources/lang/ DESTINATION ${CMAKE_INSTALL_DATADIR}/nodequest/lang FILES_MATCHING PATTERN "*.ini")
install(FILES resources/demo/fleet.json DESTINATION ${CMAKE_INSTALL_DATADIR}/nodequest/demo)
install(FILES resources/desktop/${NODEQUEST_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/desktop/${NODEQUEST_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/icons/nodequest.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES resources/icons/hicolor/${size}x${size}/apps/nodequest.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES docs/man/nodequest-cli.1 docs/man/nodequest-devsim.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES resources/completion/nodequest-cli.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME nodequest-cli)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nodequest)
set(CPACK_PACKAGE_VENDOR "Nodequest")
set(CPACK_PACKAGE_CONTACT "Nodequest developers <developers@nodequest.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Find and set up network video devices")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # runtime dependencies from the linked libraries
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Find and set up network video devices
 Nodequest finds IP cameras, video servers, DVRs and NVRs on the local network or through a relay,
 changes their network settings one by one or as a batch, reads firmware versions, upgrades firmware,
 restarts and resets devices, and exports the device list.")
include(CPack)
