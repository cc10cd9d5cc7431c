// The page side of the browser host (linked in front of the game's JavaScript): the store's
// folder on IndexedDB, loaded before the game starts and written back after each save; the
// browser's back button as the phone's back key; the page shown when there is no WebGL 2.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/store');
  FS.mount(IDBFS, {}, '/store');
  addRunDependency('sr-store');
  FS.syncfs(true, function (err) {
    // An unreadable database leaves an empty folder: the game starts from defaults.
    if (err) console.error('error: [Storage] the saved game could not be read from IndexedDB: ' + err);
    removeRunDependency('sr-store');
  });
});

// Copies /store to IndexedDB. The game's save has already replaced the file atomically in
// memory; syncs never overlap, and a request during one runs once it is done.
(function () {
  var running = false, again = false, waiting = [];
  Module.srSyncStore = function (done) {
    if (done) waiting.push(done);
    if (running) { again = true; return; }
    running = true;
    var finished = waiting; waiting = [];
    FS.syncfs(false, function (err) {
      if (err) console.error('error: [Storage] the saved game could not be written to IndexedDB: ' + err);
      running = false;
      finished.forEach(function (f) { f(); });
      if (again) { again = false; Module.srSyncStore(); }
    });
  };
})();

// The back button pops the entry the game pushed; the game then saves and quits, and the
// host goes back for real. A game that stays re-arms it.
Module.srArmBack = function () {
  if (!(history.state && history.state.squadrun)) history.pushState({ squadrun: true }, '');
};
window.addEventListener('popstate', function () {
  if (Module.calledRun && Module._sr_web_back) Module._sr_web_back();
});
Module.preRun.push(function () { Module.srArmBack(); });

Module.srShowNoWebGL = Module.srShowNoWebGL || function () {
  document.body.innerHTML = '<p class="nowebgl">Squad Run needs WebGL 2, which this browser does not offer.</p>';
};

// SDL2's browser audio asks the toolchain to resume its audio context on the first gesture;
// this emscripten predates that helper, so the host supplies it.
if (typeof autoResumeAudioContext === 'undefined') {
  var autoResumeAudioContext = function (ctx) {
    ['keydown', 'mousedown', 'touchend'].forEach(function (type) {
      document.addEventListener(type, function resume() {
        if (ctx.state === 'suspended') ctx.resume();
        document.removeEventListener(type, resume, true);
      }, true);
    });
  };
}

// SDL2's browser audio calls its mixing callback through dynCall, which this emscripten only
// links on request; a call through the function table does the same.
if (typeof dynCall === 'undefined') {
  var dynCall = function (sig, ptr, args) {
    return wasmTable.get(ptr).apply(null, args || []);
  };
}

// The test scene asked for in the address ("?scene=demo"): letters and dashes only.
Module.srSceneInAddress = function () {
  var name = new URLSearchParams(location.search).get('scene') || '';
  return name.replace(/[^a-z-]/g, '');
};

// The canvas's budget of drawing pixels asked for in the address ("?max-pixels=2527200" draws
// a 1080x2340 phone at its full ratio); 0 when not asked (the game's own budget holds).
Module.srMaxPixelsInAddress = function () {
  var n = parseInt(new URLSearchParams(location.search).get('max-pixels') || '', 10);
  return n > 0 && n < 1e8 ? n : 0;
};
