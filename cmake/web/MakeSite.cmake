# What a browser is served, gathered into SITE: the page, the game, its data, the manifest and
# icons, and the service worker with the list of them and a version from their contents.
#   cmake -DBUILD=<dir of prankhouse.js> -DSOURCE=<checkout> -DSITE=<dir> -P MakeSite.cmake
file(MAKE_DIRECTORY "${SITE}")
set(files index.html prankhouse.js prankhouse.wasm prankhouse.data sounds.js sounds.data
    manifest.webmanifest
    icon-192.png icon-512.png icon-maskable-512.png)
foreach(f index.html manifest.webmanifest)
  configure_file("${SOURCE}/src/app/web/${f}" "${SITE}/${f}" COPYONLY)
endforeach()
foreach(f prankhouse.js prankhouse.wasm prankhouse.data sounds.js sounds.data)
  configure_file("${BUILD}/${f}" "${SITE}/${f}" COPYONLY)
endforeach()
foreach(f icon-192.png icon-512.png icon-maskable-512.png)
  configure_file("${SOURCE}/dist/web/${f}" "${SITE}/${f}" COPYONLY)
endforeach()
set(hashes "")
set(list "'./'")
foreach(f ${files})
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND hashes "${h}")
  string(APPEND list ", '${f}'")
endforeach()
string(SHA256 VERSION "${hashes}")
string(SUBSTRING "${VERSION}" 0 16 VERSION)
set(FILES "${list}")
configure_file("${SOURCE}/src/app/web/sw.js" "${SITE}/sw.js" @ONLY)
# Brotli copies of the big files, made once a build, for browsers that take them: a fifth
# smaller than gzip.
find_program(BROTLI brotli)
if(BROTLI)
  foreach(f prankhouse.js prankhouse.wasm prankhouse.data)
    execute_process(COMMAND "${BROTLI}" -f -n -q 11 -o "${SITE}/${f}.br" "${SITE}/${f}"
                    RESULT_VARIABLE failed)
    if(failed)
      file(REMOVE "${SITE}/${f}.br")
    endif()
  endforeach()
endif()
