// The page side of the game, run inside the module before it starts: the save folder kept in
// IndexedDB, the page's lifecycle, audio unlocking, and window.dockhop for tests and bots.

// The save folder lives in IndexedDB; its contents are loaded before main() runs.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('dockhop-save');
  FS.syncfs(true, function (err) {
    if (err) console.error('save: could not read the stored save:', err);
    removeRunDependency('dockhop-save');
  });
});

// One copy to IndexedDB at a time; a request during a copy runs once it is done.
var dockhopSave = { running: false, again: false, done: 0, failed: 0 };
Module.dockhopPersist = function () {
  if (dockhopSave.running) {
    dockhopSave.again = true;
    return;
  }
  dockhopSave.running = true;
  FS.syncfs(false, function (err) {
    dockhopSave.running = false;
    if (err) {
      dockhopSave.failed++;
      console.error('save: could not write the save to IndexedDB:', err);
    } else {
      dockhopSave.done++;
    }
    if (dockhopSave.again) {
      dockhopSave.again = false;
      Module.dockhopPersist();
    }
  });
};

var dockhopFirstFrameMs = null;
Module.dockhopFirstFrame = function () {
  dockhopFirstFrameMs = performance.now();
  if (Module.onFirstFrame) Module.onFirstFrame(dockhopFirstFrameMs);
};

// SDL 2.26 calls this emscripten helper, which 3.1.6 does not have. Browsers start an audio
// context suspended until the page is touched: resume it on the first touch, click or key.
function autoResumeAudioContext(ctx) {
  var resume = function () {
    if (ctx.state === 'suspended' && !document.hidden) ctx.resume();
  };
  ['touchend', 'mousedown', 'keydown'].forEach(function (ev) {
    document.addEventListener(ev, resume, { capture: true });
  });
  if (navigator.userActivation && navigator.userActivation.hasBeenActive) resume();
}

// SDL's audio calls the table helper dynCall, which emscripten leaves out unless a build asks
// for it through a setting CMake cannot spell ($ in a name).
function dynCall(sig, ptr, args) {
  return wasmTable.get(ptr).apply(null, args || []);
}

function dockhopAudioContext() {
  return Module.SDL2 && Module.SDL2.audioContext;
}

// The main loop stops with the page's frames once hidden, so pausing and saving happen here,
// in the event itself.
document.addEventListener('visibilitychange', function () {
  var ctx = dockhopAudioContext();
  if (ctx) {
    if (document.hidden) ctx.suspend();
    else if (navigator.userActivation === undefined || navigator.userActivation.hasBeenActive) ctx.resume();
  }
  if (Module._dockhop_visibility && runtimeInitialized) Module._dockhop_visibility(document.hidden ? 1 : 0);
});
window.addEventListener('pagehide', function () {
  if (Module._dockhop_pagehide && runtimeInitialized) Module._dockhop_pagehide();
});

window.dockhop = {
  // The state snapshot as a JSON string (null before the game runs).
  state: function () {
    if (!runtimeInitialized || !Module._dockhop_state) return null;
    var p = Module._dockhop_state();
    return p ? UTF8ToString(p) : null;
  },
  // Game frames stepped so far.
  frames: function () {
    return runtimeInitialized && Module._dockhop_frames ? Module._dockhop_frames() : 0;
  },
  // Steps up to n game frames at once (a bot's run only) and returns how many ran.
  step: function (n) {
    return runtimeInitialized && Module._dockhop_step ? Module._dockhop_step(n) : 0;
  },
  // Frames drawn on screen so far.
  drawn: function () {
    return runtimeInitialized && Module._dockhop_drawn ? Module._dockhop_drawn() : 0;
  },
  // True once the run has ended (--frames or --levels reached).
  ended: function () {
    return runtimeInitialized && Module._dockhop_ended ? Module._dockhop_ended() !== 0 : false;
  },
  paused: function () {
    return runtimeInitialized && Module._dockhop_paused ? Module._dockhop_paused() !== 0 : false;
  },
  // The 3D pass's resolution as a share of the view's (it drops where frames run long).
  renderScale: function () {
    return runtimeInitialized && Module._dockhop_render_scale ? Module._dockhop_render_scale() : 1;
  },
  firstFrameMs: function () {
    return dockhopFirstFrameMs;
  },
  // Finished and failed copies of the save to IndexedDB.
  saves: function () {
    return { done: dockhopSave.done, failed: dockhopSave.failed, running: dockhopSave.running };
  },
  // The save file as the game sees it, for comparing with the stored copy.
  saveBytes: function () {
    try {
      return Array.from(FS.readFile('/save/prefs.sqlite3'));
    } catch (e) {
      return null;
    }
  },
};
