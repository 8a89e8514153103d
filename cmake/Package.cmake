# The Debian package: `make package` (or `cmake --build --preset release --target package`).
# Library dependencies come from dpkg-shlibdeps over the game and its audio
# module; what the game opens by name (the SoundFont, the fonts, Qt's Dutch
# texts for its dialogs) is listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plonkies)
set(CPACK_PACKAGE_VENDOR ZOMTEK)
# On the reserved example domain until a real address is set for a release.
set(PLONKIES_PACKAGE_MAINTAINER "ZOMTEK <plonkies@example.org>"
    CACHE STRING "The package's maintainer, as \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${PLONKIES_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PLONKIES_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture matching game for young children, in Dutch")
# One line of the control file per line here, each at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
  "Four pictures stand in a yellow column. The child drags each one onto the"
  "red dot under the picture it belongs with, and a voice says the names. Two"
  "levels, background music, a help text. Teachers make themes of their own,"
  "with pictures of their own, in Plonkies Maker, and check pairs files with"
  "plonkies-controle.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "\n" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The audio module is the game's own plugin: no shlibs file for others.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "timgm6mb-soundfont | sf2-soundfont-gm, fonts-liberation2 | fonts-liberation, qt6-translations-l10n")
# Only a Wayland session without XWayland (a kiosk) needs Qt's Wayland plugin:
# wherever an X display is set the game takes XWayland, where the window
# manager keeps the board and its help windows as they belong (README, Desktops).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
