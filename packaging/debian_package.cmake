# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package that `cpack -G DEB` makes from the install rules: name, description and
# the libraries it depends on (found by dpkg-shlibdeps from the installed programs).
set(CPACK_PACKAGE_NAME tavrelo)
set(CPACK_PACKAGE_VENDOR "The Tavrelo developers")
set(CPACK_PACKAGE_CONTACT "The Tavrelo developers <maintainers@users.noreply.c-seed-772db87f.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "piano-roll music editor with wave-table instruments")
# The long description under the summary line; CPack indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tavrelo 3 is a small music editor. Songs are written note by note in a piano
roll of eight melody tracks and eight drum tracks and are played by the
program's own wave-table mixer. Songs can be exported as Standard MIDI files
and audio files; the command-line tool tavrelo-cli renders and converts songs
without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts the editor's pictures and texts are drawn with; the audio plug-ins that let it play
# through PulseAudio or PipeWire where the desktop runs one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2-plugins, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_GENERATOR DEB)
include(CPack)
