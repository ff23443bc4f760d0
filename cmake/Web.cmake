# The browser build (Emscripten): the libraries the desktop finds on the system come from
# elsewhere. Header-only ones are Debian's own headers, seen through a folder of links so that
# the rest of /usr/include (glibc's headers) stays out of reach; SQLite is compiled from the
# source tools/bootstrap made of the desktop's version.
set(MF_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps")
set(web_headers "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY ${web_headers})
foreach(entry glm nlohmann stb tiny_gltf.h)
  if(NOT EXISTS "/usr/include/${entry}")
    message(FATAL_ERROR "/usr/include/${entry} is missing: run tools/bootstrap")
  endif()
  file(CREATE_LINK "/usr/include/${entry}" "${web_headers}/${entry}" SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_headers})

set(sqlite_dir "${MF_WEB_DEPS}/sqlite")
if(NOT EXISTS "${sqlite_dir}/sqlite3.c")
  message(FATAL_ERROR "${sqlite_dir}/sqlite3.c is missing: run tools/bootstrap")
endif()
add_library(mf_sqlite STATIC "${sqlite_dir}/sqlite3.c")
target_include_directories(mf_sqlite SYSTEM PUBLIC ${sqlite_dir})
# One thread, no loadable extensions; the browser's file system has no locks to take.
target_compile_definitions(mf_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                             SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED)
target_compile_options(mf_sqlite PRIVATE -w)

# Headers of the C++ library that this Emscripten's libc++ lacks.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-include")

# C++ exceptions (the save and scene readers throw and catch) need wasm exceptions on every
# object and at the link; the frame tasks' coroutines hand over to each other by tail calls
# (in every current browser: Chrome 112, Firefox 121, Safari 18.2 on).
add_compile_options(-fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)

# Emscripten's JS tools at the link run on node with Debian's modules (acorn, terser).
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
