# Compiles a file that breaks each layer rule, with that layer's flags, and
# fails if any of them compiles.
set(cases
  "game|#include <SDL2/SDL.h>"
  "game|#include <box2d/box2d.h>"
  "game|#include \"render/Renderer.h\""
  "engine|#include \"game/core/Utilities.h\""
  "engine|#include \"services/SimulatedAds.h\""
  "services|#include \"game/core/Utilities.h\""
  "render|#include \"game/level/LevelHandler.h\"")
set(probe_dir "${BUILD_DIR}/layer-rules/probe")
file(MAKE_DIRECTORY "${probe_dir}")
set(failures "")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 layer)
  list(GET parts 1 line)
  file(WRITE "${probe_dir}/probe.cpp" "${line}\nint probe() { return 0; }\n")
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -I${BUILD_DIR}/layer-rules/${layer}
            -I${SOURCE_DIR}/src -I/usr/include/SDL2 ${probe_dir}/probe.cpp
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0)
    list(APPEND failures "${layer}: '${line}' compiled")
  elseif(NOT err MATCHES "may not include")
    list(APPEND failures "${layer}: '${line}' failed for another reason: ${err}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "layer rules not enforced:\n${failures}")
endif()
