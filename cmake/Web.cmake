# The web build: emscripten, with the libraries tools/build-web.sh built from Debian's
# sources into PH_WEB_DEPS. Defines the targets the desktop gets from find_package.

set(PH_WEB_DEPS "" CACHE PATH "where tools/build-web.sh installed the web libraries")
if(NOT EXISTS "${PH_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in '${PH_WEB_DEPS}': run tools/build-web.sh")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${PH_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${PH_WEB_DEPS}")

# Header-only libraries copied from the desktop's packages.
foreach(t nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${t} INTERFACE IMPORTED)
  set_target_properties(${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${PH_WEB_DEPS}/include")
endforeach()
set(nlohmann_json_FOUND TRUE)
set(CLI11_FOUND TRUE)
# No threads in the page: nothing that starts one is switched on there.
add_library(Threads::Threads INTERFACE IMPORTED)
set(Threads_FOUND TRUE)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION "${PH_WEB_DEPS}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${PH_WEB_DEPS}/include")
set(SQLite3_FOUND TRUE)

add_library(Vorbis::File INTERFACE IMPORTED)
set_target_properties(Vorbis::File PROPERTIES
  INTERFACE_LINK_LIBRARIES "${PH_WEB_DEPS}/lib/libvorbisfile.a;${PH_WEB_DEPS}/lib/libvorbis.a;${PH_WEB_DEPS}/lib/libogg.a"
  INTERFACE_INCLUDE_DIRECTORIES "${PH_WEB_DEPS}/include")

find_package(box2d REQUIRED CONFIG)
find_package(SDL2 REQUIRED CONFIG)
find_package(freetype REQUIRED CONFIG)
# SDL2_image was built with stb_image and miniz (PNG, to save screenshots), but its package
# file asks for libpng all the same.
add_library(PNG::PNG INTERFACE IMPORTED)
foreach(lib mixer ttf image)
  find_package(SDL2_${lib} REQUIRED CONFIG)
  if(NOT TARGET SDL2_${lib}::SDL2_${lib})
    add_library(SDL2_${lib}::SDL2_${lib} ALIAS SDL2_${lib}::SDL2_${lib}-static)
  endif()
endforeach()
# SDL2_ttf's static target names freetype only by name.
target_link_libraries(SDL2_ttf::SDL2_ttf-static INTERFACE freetype)

# libc++ 13 in emscripten 3.1.6 keeps coroutines under std::experimental.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/compat")
# The game catches exceptions (data files, stores); emscripten turns them off by default.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
# EM_ASM blocks name their arguments $0, $1 ...
list(APPEND PH_WARNINGS -Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)

set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Only for the preset's paths; each layer's stand-in headers are made from these.
set(PH_SDL_INCLUDE "${PH_WEB_DEPS}/include/SDL2" CACHE PATH "" FORCE)
set(PH_BOX2D_INCLUDE "${PH_WEB_DEPS}/include" CACHE PATH "" FORCE)
set(PH_SQLITE_INCLUDE "${PH_WEB_DEPS}/include" CACHE PATH "" FORCE)

# The page: data preloaded at /data, the fonts the desktop takes from the system at their own
# paths (cut down by tools/build-web.sh), the save folder on IndexedDB (mounted by the page before main runs).
function(ph_web_page target)
  set(font_dir /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--exclude-file *.ogg"
    "SHELL:--preload-file ${PH_WEB_DEPS}/fonts/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
    "SHELL:--preload-file ${PH_WEB_DEPS}/fonts/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0
    -sENVIRONMENT=web
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/app/web/library.js"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','cwrap','UTF8ToString','addRunDependency','removeRunDependency','FS_createPath','FS_createDataFile']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # The sounds in a package of their own, fetched by the page once the game runs: the first
  # level starts without waiting for them.
  file(GLOB sounds CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/Audio/*.ogg)
  set(sound_args "")
  foreach(f ${sounds})
    get_filename_component(n ${f} NAME)
    list(APPEND sound_args --preload "${f}@/data/Audio/${n}")
  endforeach()
  find_program(PH_FILE_PACKAGER file_packager PATHS /usr/share/emscripten/tools NO_DEFAULT_PATH
               NAMES file_packager file_packager.py REQUIRED)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${PH_FILE_PACKAGER} $<TARGET_FILE_DIR:${target}>/sounds.data ${sound_args}
            --js-output=$<TARGET_FILE_DIR:${target}>/sounds.js --no-node
    COMMAND ${CMAKE_COMMAND} -DBUILD=$<TARGET_FILE_DIR:${target}> -DSOURCE=${CMAKE_SOURCE_DIR}
            -DSITE=$<TARGET_FILE_DIR:${target}>/site -P ${CMAKE_SOURCE_DIR}/cmake/web/MakeSite.cmake)
  # A data change must re-package the data file, a change to the page re-make the site.
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*
       ${CMAKE_SOURCE_DIR}/src/app/web/*.html ${CMAKE_SOURCE_DIR}/src/app/web/*.js
       ${CMAKE_SOURCE_DIR}/src/app/web/*.webmanifest ${CMAKE_SOURCE_DIR}/dist/web/*.png
       ${PH_WEB_DEPS}/fonts/DejaVuSans.ttf ${PH_WEB_DEPS}/fonts/DejaVuSans-Bold.ttf)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data_files})
endfunction()

# Debian's emscripten finds its JavaScript tools (acorn) where Debian's nodejs looks; another
# node on the PATH looks elsewhere.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()
