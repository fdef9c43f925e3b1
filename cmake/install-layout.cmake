# Where an installed tree puts each part. The kavro command looks for its
# module beside itself, then in KAVRO_INSTALLED_MODULE_FOLDER seen from its
# own folder (app/module_path.cpp), on every platform; each layout below puts
# the module in one of those two places, so an installed tree works wherever
# it lies.
set(KAVRO_INSTALLED_MODULE_FOLDER ../lib/kavro)
if(WIN32)
  # The Windows zip: the programs and the module side by side at its top.
  set(KAVRO_INSTALL_PROGRAM_DIR .)
  set(KAVRO_INSTALL_MODULE_DIR .)
  set(KAVRO_INSTALL_DOC_DIR doc)
else()
  # bin/kavro finds lib/kavro/kavro.so; the platform library sits beside the
  # module, and both the programs and the module find it there by a
  # run-time search path relative to their own file.
  set(KAVRO_INSTALL_PROGRAM_DIR bin)
  set(KAVRO_INSTALL_MODULE_DIR lib/kavro)
  set(KAVRO_INSTALL_DOC_DIR share/doc/kavro)
  set(KAVRO_INSTALL_MAN_DIR share/man/man1)
  set(KAVRO_PROGRAM_INSTALL_RPATH "$ORIGIN" "$ORIGIN/${KAVRO_INSTALLED_MODULE_FOLDER}")
endif()
# The folder of a 32-bit Windows module in the zip, apart from the 64-bit one
# that kavro.exe loads: the DLL real hosts load.
set(KAVRO_INSTALL_MODULE_32_DIR 32-bit)
