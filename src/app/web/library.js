// JavaScript the game's web build links in.
mergeInto(LibraryManager.library, {
  // SDL's audio and timers call these emscripten helpers, which its own port would add;
  // the game names them here so the link keeps them.
  ph_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  ph_keep_sdl_helpers: function() {},

  // Once main has been left, every call into the game starts its stack at top, below the
  // frames main left running.
  ph_hold_stack_above: function(top) {
    addOnPostRun(function() { stackRestore(top); });
  },
});
