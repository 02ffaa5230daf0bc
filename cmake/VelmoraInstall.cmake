# What `cmake --install` puts where, and the Debian package made of it
# (`cpack -G DEB` in the build folder).
#
#   bin/velmora, bin/velmora-cli          the programs users start
#   lib/velmora/                          what they run or load: velmora-shots,
#                                         velmora-cli-full, the modules
#   share/applications, share/metainfo,   the desktop's menu entry, software
#   share/icons/hicolor, share/mime       centre entry, icon, document types
#
# The programs find what is in lib/velmora from their own location (beside
# themselves first, as in a build folder), so an install can go to any
# prefix. The seed home (templates, styles, help, presets) and the art are
# built into the programs' resources: there is nothing more to install.

set(VELMORA_APP_ID com.quomar.Velmora)
set(VELMORA_HELPER_DIR lib/velmora)
set(VELMORA_HOMEPAGE "https://velmora.example" CACHE STRING "The program's home page, named in its software centre entry")
set(VELMORA_SCREENSHOTS_URL "${VELMORA_HOMEPAGE}/screenshots" CACHE STRING
    "Where docs/*.png (the README's screenshots) are published, for the software centre entry")

install(TARGETS velmora velmora-cli RUNTIME DESTINATION bin)
install(TARGETS velmora-cli-full velmora-shots RUNTIME DESTINATION ${VELMORA_HELPER_DIR})
install(TARGETS velmora_pageengine velmora_media LIBRARY DESTINATION ${VELMORA_HELPER_DIR})

# Desktop integration.
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${packaging}/${VELMORA_APP_ID}.desktop DESTINATION share/applications)
configure_file(${packaging}/${VELMORA_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${VELMORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${VELMORA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${packaging}/${VELMORA_APP_ID}.mime.xml DESTINATION share/mime/packages RENAME ${VELMORA_APP_ID}.xml)

# The icon: the program's own art as SVG, and PNG sizes drawn from it by the
# build (tools/svg-to-png).
set(icon_svg ${PROJECT_SOURCE_DIR}/resources/art/AppIcon.svg)
install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/apps RENAME ${VELMORA_APP_ID}.svg)
set(icon_pngs)
foreach(size 16 24 32 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}/${VELMORA_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
    COMMAND svg-to-png ${icon_svg} ${size} ${png}
    DEPENDS svg-to-png ${icon_svg}
    COMMENT "Drawing the ${size}px application icon")
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(velmora_icons ALL DEPENDS ${icon_pngs})

# What a Debian package holds besides: its copyright, its change log
# (compressed, as Debian's tools expect) and the checks' overrides.
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${packaging}/changelog > ${changelog}
  DEPENDS ${packaging}/changelog)
add_custom_target(velmora_changelog ALL DEPENDS ${changelog})
install(FILES ${packaging}/copyright ${changelog} DESTINATION share/doc/velmora)
install(FILES ${packaging}/lintian-overrides DESTINATION share/lintian/overrides RENAME velmora)

# ---- the Debian package --------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Quomar Velmora developers <velmora@quomar.example>")
set(CPACK_PACKAGE_VENDOR Quomar)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop web page builder")
# CPack puts the summary first and indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quomar Velmora builds web pages for people who know no HTML: stack blocks
(heading, paragraph, line, link, email, image) on a page, preview it as a
browser shows it, dress it with a style and upload it with its pictures to
a web server by FTP or SFTP, to S3-compatible storage or to a Git host's
pages.

The package holds the program, velmora, and its command-line companion,
velmora-cli.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELMORA_HOMEPAGE})
# Dependencies from the libraries the programs and modules link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by Qt at run time, so invisible to dpkg-shlibdeps: the picture
# formats beyond PNG and JPEG.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins")
set(CPACK_STRIP_FILES ON)
include(CPack)
