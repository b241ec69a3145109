# make package: a Debian package of what make install installs, under /usr.
# Its dependencies are found from the programs' libraries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillfin)
set(CPACK_PACKAGE_VENDOR "The Quillfin developers")
set(CPACK_PACKAGE_CONTACT "The Quillfin developers <quillfin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "predicts the hours when fish and game are most active")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillfin computes sunrise, sunset, moonrise, moonset, the Moon's phase and its nearness for a place\n"
    "and date, and draws from them a chart of the hours when fish and game are most active, in the\n"
    "terminal or in a window of its own. The chart prints on 124 printer models. quillfin-report\n"
    "gives the same predictions, the chart as a PNG and printer jobs from the command line.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
