# The Debian package, made by `cpack -G DEB` in the build folder (or
# scripts/build.sh --package). Shared-library dependencies (Qt 6, fontconfig,
# ...) are worked out by dpkg-shlibdeps from the installed programs; what the
# programs need without linking it is named here: a Chinese font, and the
# libraries opened when first used: libcurl for the vendor's server, SQLCipher
# for the daily file and the draw history, libsodium for the download checks
# and libXrandr for the display mode; and Qt's Wayland platform plugin, which
# Qt loads in a Wayland session.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME numsieve)
set(CPACK_PACKAGE_VENDOR "numsieve")
set(CPACK_PACKAGE_CONTACT "${NUMSIEVE_MAINTAINER}")  # packaging/CMakeLists.txt
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D / Pick 3 lottery number filter (明策通数码精筛)")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "numsieve filters the numbers of the three-digit lotteries 福彩3D and 排列3 by\n"
    "conditions and shows the survivors as a text report that can be saved.\n"
    "numsieve-cli runs the same selection from a scheme file.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY numsieve)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcurl4, libsqlcipher0, libsodium23, libxlsxwriter4, libxrandr2, libqt6printsupport6, qt6-wayland, fonts-wqy-microhei | fonts-wqy-zenhei | fonts-noto-cjk")
# The scheme files' type and the menu entry's MimeType= take effect through
# the triggers of shared-mime-info and desktop-file-utils (the type database
# and the programs for each type); xdg-utils opens a file with its program.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-user-dirs, xdg-utils, shared-mime-info, desktop-file-utils")
# The vendor's settings in /etc are the administrator's to edit: a conffile
# (packaging/CMakeLists.txt). Control files get the modes dpkg expects.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${NUMSIEVE_DEB_CONFFILES})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
