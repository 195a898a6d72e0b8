# The Debian package: `cpack -G DEB` in a build configured with prefix /usr
# (scripts/package.sh does both). Library dependencies come from
# dpkg-shlibdeps, not from a hand-written list.
set(CPACK_PACKAGE_NAME varnel)
set(CPACK_PACKAGE_VENDOR "The Varnel developers")
set(CPACK_PACKAGE_CONTACT "Varnel developers <maintainers@users.noreply.c-seed-df110c72.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-panel file manager for the keyboard")
set(CPACK_PACKAGE_DESCRIPTION
"Varnel shows two file panels side by side above a command line, in a
text-mode screen of character cells painted into a desktop window. It
copies, moves and deletes with progress and overwrite questions, runs
commands on a terminal screen behind the panels, views and edits files
with syntax colouring, opens archives like directories, finds files and
compares directories.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program uses without linking it: the default console font and the
# desktop's opener for files and the manual.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
