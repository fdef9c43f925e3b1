# Header-only libraries of the build machine (CLI11, nlohmann-json, RapidXML)
# for a cross build. Their package files say the headers are in the build
# machine's /usr/include, where the cross compiler must never look: the build
# machine's C library headers there would shadow the target's. So each
# library's header folder, and its package folder when it has one, are linked
# into a staging tree that holds nothing else, and that tree is added to the
# roots the cross build searches. The unmodified package files then find
# their headers in the staging tree, and find_path finds the headers of a
# library that has no package file.
set(KAVRO_HEADER_ONLY_ROOT ${CMAKE_BINARY_DIR}/header-only-packages)

# Links /usr/FOLDER into the staging tree; `package` names what provides it.
function(kavro_stage_folder folder package)
  set(source /usr/${folder})
  set(link ${KAVRO_HEADER_ONLY_ROOT}/usr/${folder})
  if(NOT IS_DIRECTORY ${source})
    message(FATAL_ERROR "${source} is missing: install the package that provides ${package}")
  endif()
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${source} ${link} SYMBOLIC)
endfunction()

# kavro_stage_header_only_package(PACKAGE HEADER_FOLDER) stages one library:
# PACKAGE is its package name (the folder of its package file under
# /usr/share/cmake), HEADER_FOLDER its folder under /usr/include.
function(kavro_stage_header_only_package package header_folder)
  kavro_stage_folder(share/cmake/${package} ${package})
  kavro_stage_folder(include/${header_folder} ${package})
endfunction()

kavro_stage_header_only_package(CLI11 CLI)
kavro_stage_header_only_package(nlohmann_json nlohmann)
# RapidXML ships its headers alone (/usr/include/rapidxml), without a package
# file.
kavro_stage_folder(include/rapidxml rapidxml)
list(APPEND CMAKE_FIND_ROOT_PATH ${KAVRO_HEADER_ONLY_ROOT})
