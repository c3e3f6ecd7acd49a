// The page side of the game, run inside the module before it starts: the save folder kept in
// IndexedDB, the page's lifecycle, audio unlocking, and window.dockhop for tests and bots.

// The save folder is kept in memory and copied to IndexedDB in the layout emscripten's IDBFS
// used (database "/save", store "FILE_DATA", one record a path), so saves stored by earlier
// builds load. The copying is done here rather than by IDBFS: IDBFS reports a failed open as a
// success, waits forever on a transaction aborted for quota, and needs IndexedDB to start at all.
// Whatever fails, the game plays on with the save in memory, says once that progress can't be
// saved, and tries again at the next save.
var dockhopSave = {
  running: false, again: false, done: 0, failed: 0,
  // null until the stored save is read; false where it could not be (nothing is written then
  // until a later read shows there is nothing stored to overwrite).
  readOk: null,
  notices: 0, lastError: null, db: null,  // notices: how often the notice was shown
};
var DOCKHOP_SAVE_DIR = '/save', DOCKHOP_SAVE_DB = '/save', DOCKHOP_SAVE_STORE = 'FILE_DATA';
// An IndexedDB call that has not answered by then has failed (a loaded phone answers in well
// under a second).
var DOCKHOP_SAVE_TIMEOUT_MS = 8000;

// Calls done(err, result) once: with the operation's answer, or with a time-out.
function dockhopOnce(start, done) {
  var over = false;
  var timer = setTimeout(function () {
    if (over) return;
    over = true;
    done(new Error('IndexedDB did not answer'));
  }, DOCKHOP_SAVE_TIMEOUT_MS);
  try {
    start(function (err, result) {
      if (over) return;
      over = true;
      clearTimeout(timer);
      done(err, result);
    });
  } catch (e) {
    if (!over) {
      over = true;
      clearTimeout(timer);
      done(e);
    }
  }
}

function dockhopOpenSaveDb(done) {
  if (dockhopSave.db) return done(null, dockhopSave.db);
  if (typeof indexedDB === 'undefined' || !indexedDB) return done(new Error('this browser has no IndexedDB'));
  var req = indexedDB.open(DOCKHOP_SAVE_DB, 21);  // IDBFS's version, so its databases open as they are
  req.onupgradeneeded = function () {
    var db = req.result;
    var store = db.objectStoreNames.contains(DOCKHOP_SAVE_STORE) ? req.transaction.objectStore(DOCKHOP_SAVE_STORE)
                                                                  : db.createObjectStore(DOCKHOP_SAVE_STORE);
    if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
  };
  req.onsuccess = function () {
    var db = req.result;
    // Another tab upgrading, or the browser clearing the site's data: open again next time.
    db.onversionchange = function () { db.close(); if (dockhopSave.db === db) dockhopSave.db = null; };
    db.onclose = function () { if (dockhopSave.db === db) dockhopSave.db = null; };
    dockhopSave.db = db;
    done(null, db);
  };
  req.onerror = function (e) {
    e.preventDefault();
    done(req.error || new Error('IndexedDB would not open'));
  };
}

// A transaction on the save's store, or null after done(error) where the database was closed
// under us (it is opened again next time).
function dockhopTransaction(db, mode, done) {
  try {
    return db.transaction([DOCKHOP_SAVE_STORE], mode);
  } catch (e) {
    if (dockhopSave.db === db) dockhopSave.db = null;
    done(e);
    return null;
  }
}

// The stored records, as [path, record] pairs of paths inside the save folder.
function dockhopReadStored(done) {
  dockhopOpenSaveDb(function (err, db) {
    if (err) return done(err);
    var tx = dockhopTransaction(db, 'readonly', done);
    if (!tx) return;
    var records = [];
    var cursor = tx.objectStore(DOCKHOP_SAVE_STORE).openCursor();
    cursor.onsuccess = function () {
      var c = cursor.result;
      if (!c) return;
      var path = String(c.key);
      // The records are outside input: only plain paths inside the save folder are taken.
      if (path.indexOf(DOCKHOP_SAVE_DIR + '/') === 0 && path.split('/').indexOf('..') < 0 && c.value) records.push([path, c.value]);
      c.continue();
    };
    tx.oncomplete = function () { done(null, records); };
    tx.onabort = function () { done(tx.error || new Error('reading the save was cancelled')); };
  });
}

function dockhopLoadRecords(records) {
  records.sort(function (a, b) { return a[0] < b[0] ? -1 : 1; });  // folders before their files
  records.forEach(function (r) {
    var path = r[0], rec = r[1];
    try {
      if (FS.isDir(rec.mode)) {
        if (!FS.analyzePath(path).exists) FS.mkdir(path);
      } else if (rec.contents) {
        FS.writeFile(path, new Uint8Array(rec.contents));
        var t = rec.timestamp instanceof Date ? rec.timestamp.getTime() : Date.now();
        FS.utime(path, t, t);
      }
    } catch (e) {
      console.error('save: could not restore ' + path + ':', e);
    }
  });
}

// The save folder as records: copied at once, so the stored copy is one moment's.
function dockhopSaveRecords() {
  var records = [];
  (function walk(dir) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var st = FS.stat(path);
      if (FS.isDir(st.mode)) {
        records.push([path, { timestamp: st.mtime, mode: st.mode }]);
        walk(path);
      } else if (FS.isFile(st.mode)) {
        records.push([path, { timestamp: st.mtime, mode: st.mode, contents: FS.readFile(path) }]);
      }
    });
  })(DOCKHOP_SAVE_DIR);
  return records;
}

// Replaces the stored records with these in one transaction: the stored save is the old one or
// the new one, never a mix.
function dockhopWriteStored(records, done) {
  dockhopOpenSaveDb(function (err, db) {
    if (err) return done(err);
    var tx = dockhopTransaction(db, 'readwrite', done);
    if (!tx) return;
    tx.oncomplete = function () { done(null); };
    // A failed request (a full quota among them) aborts the transaction.
    tx.onabort = function () { done(tx.error || new Error('writing the save was cancelled')); };
    try {
      var store = tx.objectStore(DOCKHOP_SAVE_STORE);
      store.clear();
      records.forEach(function (r) { store.put(r[1], r[0]); });
    } catch (e) {
      // Never let the clearing commit without the new records.
      try { tx.abort(); } catch (e2) { /* already ended */ }
      done(e);
    }
  });
}

// Says once a session that progress is kept only until the page closes.
function dockhopSaveFailed(err) {
  dockhopSave.lastError = String(err && (err.name ? err.name + ': ' + err.message : err));
  console.warn('save: progress is kept in memory only:', dockhopSave.lastError);
  if (dockhopSave.notices > 0) return;
  dockhopSave.notices = 1;
  if (Module.onSaveUnavailable) Module.onSaveUnavailable();
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(DOCKHOP_SAVE_DIR);
  addRunDependency('dockhop-save');
  dockhopOnce(dockhopReadStored, function (err, records) {
    if (err) {
      dockhopSave.readOk = false;
      dockhopSaveFailed(err);
    } else {
      dockhopSave.readOk = true;
      dockhopLoadRecords(records);
    }
    removeRunDependency('dockhop-save');
  });
});

// One copy to IndexedDB at a time; a request during a copy runs once it is done.
Module.dockhopPersist = function () {
  if (dockhopSave.running) {
    dockhopSave.again = true;
    return;
  }
  dockhopSave.running = true;
  var finish = function (err) {
    dockhopSave.running = false;
    if (err) {
      dockhopSave.failed++;
      dockhopSaveFailed(err);
    } else {
      dockhopSave.done++;
    }
    if (dockhopSave.again) {
      dockhopSave.again = false;
      Module.dockhopPersist();
    }
  };
  var write = function () { dockhopOnce(function (cb) { dockhopWriteStored(dockhopSaveRecords(), cb); }, finish); };
  if (dockhopSave.readOk) return write();
  // The stored save could not be read at the start: write only where nothing is stored, so a
  // fresh game never replaces progress the browser still holds.
  dockhopOnce(dockhopReadStored, function (err, records) {
    if (err) return finish(err);
    if (records.length > 0) return finish(new Error('a stored save could not be read at the start and is kept'));
    dockhopSave.readOk = true;
    write();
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
// Closing, reloading or leaving the page, and a phone freezing a background tab: the save is
// written first.
['pagehide', 'freeze'].forEach(function (ev) {
  (ev === 'freeze' ? document : window).addEventListener(ev, function () {
    if (Module._dockhop_pagehide && runtimeInitialized) Module._dockhop_pagehide();
  });
});

// The keyboard on the game's screens: Tab and the arrows move a ring among the buttons a tap
// could press (PLAY first on the home screen), Enter or Space presses the one in the ring.
// During a level Space is the hold, as on the desktop.
var dockhopFocus = { path: null, shown: false };
function dockhopControls() {
  if (!runtimeInitialized || !Module._dockhop_controls) return null;
  var p = Module._dockhop_controls();
  if (!p) return null;
  var all = JSON.parse(UTF8ToString(p));
  return all.controls.length > 0 ? all : null;
}
function dockhopShowFocus(all, c) {
  var ring = document.getElementById('focus');
  if (!ring) return;
  if (!c) {
    ring.hidden = true;
    return;
  }
  var box = Module.canvas.getBoundingClientRect();
  var sx = box.width / all.screen[0], sy = box.height / all.screen[1];
  ring.style.left = (box.left + c.rect[0] * sx - 4) + 'px';
  ring.style.top = (box.top + box.height - (c.rect[1] + c.rect[3]) * sy - 4) + 'px';
  ring.style.width = (c.rect[2] * sx + 8) + 'px';
  ring.style.height = (c.rect[3] * sy + 8) + 'px';
  ring.hidden = false;
}
window.addEventListener('keydown', function (e) {
  var keys = { Enter: 0, ' ': 0, Tab: 1, ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 };
  if (!(e.key in keys) || e.altKey || e.ctrlKey || e.metaKey) return;
  if (!runtimeInitialized || (Module._dockhop_paused && Module._dockhop_paused())) return;
  if (Module._dockhop_mid_level && Module._dockhop_mid_level() && e.key === ' ') return;  // the hold
  var all = dockhopControls();
  if (!all) return;
  e.preventDefault();
  e.stopImmediatePropagation();
  var paths = all.controls.map(function (c) { return c.path; });
  // The ring stays where it was while that control can be pressed; else it starts on PLAY, or
  // on the first control of the screen.
  var at = dockhopFocus.shown ? paths.indexOf(dockhopFocus.path) : -1;
  var step = e.key === 'Tab' ? (e.shiftKey ? -1 : 1) : keys[e.key];
  if (at < 0) {
    at = Math.max(0, paths.indexOf('Canvas/HomePanel/StartButton'));
  } else if (step !== 0) {
    at = (at + step + paths.length) % paths.length;
  }
  dockhopFocus.path = paths[at];
  dockhopFocus.shown = true;
  dockhopShowFocus(all, all.controls[at]);
  if (step === 0) Module._dockhop_press(at);
}, true);
// The ring follows its control, and goes when the control does (a closed dialog).
setInterval(function () {
  if (!dockhopFocus.shown) return;
  var all = dockhopControls();
  var c = all && all.controls.filter(function (x) { return x.path === dockhopFocus.path; })[0];
  dockhopShowFocus(all, c || null);
}, 500);
// A touch or a click puts the ring away.
['pointerdown', 'touchstart'].forEach(function (ev) {
  window.addEventListener(ev, function () {
    dockhopFocus.shown = false;
    dockhopShowFocus(null, null);
  }, { capture: true, passive: true });
});

window.dockhop = {
  // The control the keyboard's ring is on (null before a key is used).
  focused: function () {
    return dockhopFocus.shown ? dockhopFocus.path : null;
  },
  // The build this page runs (a hash of the site's files), from the page.
  build: Module.build || null,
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
    return { done: dockhopSave.done, failed: dockhopSave.failed, running: dockhopSave.running,
             notices: dockhopSave.notices, readOk: dockhopSave.readOk, lastError: dockhopSave.lastError };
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
