# The WebAssembly build (Emscripten, scripts/build-wasm.sh): the kavro command
# is the main program, and the module is a side module that the host loads at
# run time with dlopen and dlsym, as on Linux. Included by the top
# CMakeLists.txt after project().

# Emscripten's platform file declares no shared libraries, and would turn the
# module into a static library; its dynamic linking makes a side module of a
# MODULE library linked with -sSIDE_MODULE=1 (kavro_wasm_side_module).
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS TRUE)
set(CMAKE_SHARED_MODULE_SUFFIX .wasm)

# Every object may be linked into the side module, which must be
# position-independent; the host reports errors with C++ exceptions, which
# Emscripten catches only when asked to, in every object alike.
add_compile_options(-fPIC -fexceptions)
add_link_options(-fexceptions)

# kavro_wasm_main_program(TARGET): links a program as the main module, with
# the whole C and C++ library that side modules link against
# (-sMAIN_MODULE=2 would strip the parts the module needs), run under Node
# with the real file system.
function(kavro_wasm_main_program target)
  target_link_options(${target} PRIVATE -sMAIN_MODULE=1 -sNODERAWFS=1 -sENVIRONMENT=node
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    --pre-js ${PROJECT_SOURCE_DIR}/cmake/emscripten-node-pre.js
    "SHELL:-Wl,--whole-archive $<TARGET_FILE:kavro_platform> -Wl,--no-whole-archive")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/cmake/emscripten-node-pre.js)
endfunction()

# kavro_wasm_worker_program(TARGET): links the web page's host program as the
# main module, run in a Web Worker: a factory (createKavroPage) that the
# worker calls, the module file written into its in-memory file system, and
# the page's requests reaching the functions the program exports.
function(kavro_wasm_worker_program target)
  target_link_options(${target} PRIVATE -sMAIN_MODULE=1 -sENVIRONMENT=worker
    -sMODULARIZE=1 -sEXPORT_NAME=createKavroPage -sALLOW_MEMORY_GROWTH=1
    -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString','stringToUTF8','lengthBytesUTF8','HEAPF32']"
    "SHELL:-Wl,--whole-archive $<TARGET_FILE:kavro_platform> -Wl,--no-whole-archive")
  set_target_properties(${target} PROPERTIES SUFFIX .js)
endfunction()

# kavro_wasm_side_module(TARGET RES_FILE): links a MODULE library as a side
# module, its undefined symbols served by the main program when it is loaded;
# after each link, puts the compiled resources into it as the custom section the host
# reads (kResourceSectionName), as the Linux build puts them into an ELF
# section. The file then carries its code and its resources together.
function(kavro_wasm_side_module target res_file)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  target_link_options(${target} PRIVATE -sSIDE_MODULE=1)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${res_file})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/add_wasm_section.py
            $<TARGET_FILE:${target}> .kavro_rsrc ${res_file}
    VERBATIM)
endfunction()
