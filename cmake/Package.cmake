# The Debian package: `cpack -G DEB` in a build configured for it (the
# preset `package`, through scripts/package) gives geninst_<version>_<arch>.deb
# with the install of cmake/Install.cmake under /usr.
set(GENINST_MAINTAINER "The Geninst developers <geninst@example.org>"
    CACHE STRING "Maintainer of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME geninst)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${GENINST_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "generator of vehicle-routing instances on concentric circles")
# CPack writes the summary as the first line of the description itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Geninst generates the instances of one benchmark family for vehicle-routing
research: A points on each of B concentric circles around a depot, each
point carrying a quantity. It writes instance files, and plots instances
and solutions with gnuplot, from a small window (geninst) or from the
command line (geninst-cli).")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages as dpkg-shlibdeps finds them, and gnuplot, which
# the front end runs: by default the one with a screen plot, as a desktop
# wants; any other gnuplot does as well. The figures are drawn in DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gnuplot-qt | gnuplot-x11 | gnuplot-nox, fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Installed as into the real root, so the desktop entry names
# /usr/lib/geninst/geninst.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
