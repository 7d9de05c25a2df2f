// The page around the game: picks the 320 x 480 or the tall 320 x 568 design for the window,
// scales the canvas to the window keeping its aspect, turns mouse and touch into the game's one
// finger and passes on the keys it plays by, starts sound on the first gesture, shows the loading
// progress, keeps the store's folder in IndexedDB, and has the service worker (sw.js) keep the
// site for offline play.
//
// One tab plays at a time: the page holds a Web Lock for as long as it is open, and a second tab
// waits, with a notice, until the first is closed, then starts with the store that one left. So
// two tabs never write the same store. (Without Web Locks, outside a secure context, each tab
// plays; every copy to IndexedDB is a whole, finished database, so the last save wins whole.)
'use strict';
(function () {
  const kDesignWidth = 320;
  const kTallDesignHeight = 568;
  const kDesignHeight = 480;
  const kStoreFolder = '/store';
  const kLockName = 'lumigrid-store';
  const kPhase = { down: 0, move: 1, up: 2, cancel: 3 };

  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const statusText = document.getElementById('status');
  const fill = document.getElementById('fill');

  // The tall design where the window is at least as tall, for its width, as that design.
  function chooseDesignHeight() {
    const asked = Number(params.get('design'));
    if (asked === kDesignHeight || asked === kTallDesignHeight) return asked;
    return innerHeight / innerWidth >= kTallDesignHeight / kDesignWidth ? kTallDesignHeight
                                                                         : kDesignHeight;
  }
  const designHeight = chooseDesignHeight();

  // The page's state, for its own code and for tools that drive it.
  const page = window.lumigridPage = {
    designHeight,
    phase: 'waiting',    // waiting (for the lock), loading, running, failed
    syncs: 0,            // copies of the store to IndexedDB finished
    syncErrors: 0,
    syncing: false,
    describe: () => call('lumigrid_describe'),
    buttonPoint: (name) => JSON.parse(call('lumigrid_button_point', name)),
    storeValue: (key) => call('lumigrid_store_value', key),
    audioState: () => (audioContext() ? audioContext().state : 'none'),
    // The content fetched after the start: files listed, in, and failed (tried again later).
    lateContent: () => ({ listed: late.listed, arrived: late.arrived, failed: late.failed.length }),
  };

  function call(name, arg) {
    if (page.phase !== 'running') return null;
    return arg === undefined ? Module.ccall(name, 'string', [], [])
                             : Module.ccall(name, 'string', ['string'], [arg]);
  }

  function layout() {
    const scale = Math.min(innerWidth / kDesignWidth, innerHeight / designHeight);
    const width = Math.floor(kDesignWidth * scale);
    const height = Math.floor(designHeight * scale);
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.style.left = Math.floor((innerWidth - width) / 2) + 'px';
    canvas.style.top = Math.floor((innerHeight - height) / 2) + 'px';
  }
  addEventListener('resize', layout);
  layout();

  function setProgress(fraction, text) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (text) statusText.textContent = text;
  }

  function fail(why) {
    page.phase = 'failed';
    console.error('lumigrid: ' + why);
    loading.hidden = true;
    document.getElementById('failed').hidden = false;
  }

  // --- The store: its folder in IndexedDB -----------------------------------------------------
  // Copies run one at a time; a save during a copy is copied again right after it.
  let syncAgain = false;
  function syncStore() {
    if (page.syncing) {
      syncAgain = true;
      return;
    }
    page.syncing = true;
    FS.syncfs(false, (error) => {
      page.syncing = false;
      if (error) {
        page.syncErrors++;
        console.error('lumigrid: the store could not be copied to IndexedDB: ' + error);
      } else {
        page.syncs++;
      }
      if (syncAgain) {
        syncAgain = false;
        syncStore();
      }
    });
  }

  function mountStore() {
    addRunDependency('lumigrid-store');
    FS.mkdir(kStoreFolder);
    FS.mount(IDBFS, {}, kStoreFolder);
    FS.syncfs(true, (error) => {
      // Without IndexedDB (a private window may refuse it) the game runs on a store that lasts
      // as long as the page.
      if (error) console.error('lumigrid: no store in IndexedDB, progress lasts until the page closes: ' + error);
      removeRunDependency('lumigrid-store');
    });
  }

  // --- Sound --------------------------------------------------------------------------------
  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }
  // Browsers let a page play sound only after a gesture; every gesture asks until it plays.
  function startSound() {
    const context = audioContext();
    if (context && context.state !== 'running') context.resume().catch(() => {});
  }

  // --- The content the first screens do not need --------------------------------------------
  // lumigrid.data holds what the loading screen, the menu and the daily bonus show; the rest is
  // listed in content-later.json (inside it) and fetched, one file at a time, from the player's
  // first touch or key on (the music could not play before that anyway). Each file is written
  // into the file system and handed to the game in a task of its own, so that decoding one
  // picture is all the work of that task.
  const late = { queue: [], failed: [], listed: 0, arrived: 0, fetching: false, wanted: false };
  function listLateContent() {
    try {
      const list = JSON.parse(FS.readFile('/content-later.json', { encoding: 'utf8' }));
      late.queue = list.files;
      late.listed = list.files.length;
    } catch (error) {
      console.error('lumigrid: no list of the later content: ' + error);
    }
    if (late.wanted) fetchLateContent();
  }
  function fetchLateContent() {
    late.wanted = true;
    if (page.phase !== 'running' || late.fetching) return;
    late.queue = late.queue.concat(late.failed);  // tried again with each new gesture
    late.failed = [];
    late.fetching = true;
    fetchNextFile();
  }
  function fetchNextFile() {
    const file = late.queue.shift();
    if (!file) {
      late.fetching = false;
      return;
    }
    fetch(file.url).then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then((bytes) => {
      const path = '/Resources/' + file.name;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(bytes));
      Module.ccall('lumigrid_content_arrived', null, ['string'], [file.name]);
      late.arrived++;
    }).catch((error) => {
      console.warn('lumigrid: ' + file.url + ' did not come (' + error + '); tried again later');
      late.failed.push(file);
    }).then(() => setTimeout(fetchNextFile, 0));
  }

  // --- Input: the first finger plays --------------------------------------------------------
  let finger = null;  // the pointer id of the finger that plays
  function send(phase, event) {
    if (page.phase !== 'running') return;
    const box = canvas.getBoundingClientRect();
    const x = (event.clientX - box.left) * canvas.width / box.width;
    const y = (event.clientY - box.top) * canvas.height / box.height;
    Module._lumigrid_touch(phase, x, y);
  }
  canvas.addEventListener('pointerdown', (event) => {
    startSound();
    fetchLateContent();
    canvas.focus();
    event.preventDefault();
    if (finger !== null || (event.pointerType === 'mouse' && event.button !== 0)) return;
    finger = event.pointerId;
    canvas.setPointerCapture(finger);
    send(kPhase.down, event);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerId === finger) send(kPhase.move, event);
  });
  for (const [type, phase] of [['pointerup', kPhase.up], ['pointercancel', kPhase.cancel]]) {
    canvas.addEventListener(type, (event) => {
      if (event.pointerId !== finger) return;
      finger = null;
      send(phase, event);
    });
  }
  // The keyboard play of the desktop window: the arrows, Tab, Enter, Space and the letters, by
  // the names the game's input scripts give them; a letter with Ctrl, Alt or Meta stays the
  // browser's.
  const kNamedKeys = { ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down',
                       Tab: 'tab', Enter: 'enter', ' ': 'space' };
  function gameKeyName(event) {
    if (kNamedKeys[event.key]) return kNamedKeys[event.key];
    if (event.ctrlKey || event.altKey || event.metaKey) return null;
    return /^[a-zA-Z]$/.test(event.key) ? event.key.toLowerCase() : null;
  }
  function sendKey(event, down) {
    const name = gameKeyName(event);
    if (!name) return;
    event.preventDefault();  // the page neither scrolls nor moves its focus
    if (page.phase !== 'running' || (down && event.repeat)) return;
    Module.ccall('lumigrid_key', null, ['number', 'string'], [down ? 1 : 0, name]);
  }
  addEventListener('keydown', (event) => {
    startSound();
    fetchLateContent();
    if (event.key === 'Escape' || event.key === 'Backspace') {
      event.preventDefault();
      if (page.phase === 'running' && !event.repeat) Module._lumigrid_back();
      return;
    }
    sendKey(event, true);
  });
  addEventListener('keyup', (event) => sendKey(event, false));

  // --- Hidden and shown: the game saves when the page goes out of sight -------------------------
  function setVisible(visible) {
    if (page.phase !== 'running') return;
    if (!visible) finger = null;
    Module._lumigrid_visible(visible ? 1 : 0);
    // The browser may have suspended the sound while the page was hidden; a page the player has
    // touched before may start it again without a new gesture.
    if (visible) startSound();
  }
  document.addEventListener('visibilitychange', () => setVisible(document.visibilityState === 'visible'));
  addEventListener('pagehide', () => setVisible(false));
  addEventListener('pageshow', (event) => { if (event.persisted) setVisible(true); });

  // --- Start ----------------------------------------------------------------------------------
  const args = [String(designHeight)];
  if (/^\d+$/.test(params.get('seed') || '')) args.push(params.get('seed'));
  window.Module = {
    canvas,
    arguments: args,
    preRun: [mountStore],
    setStatus(text) {
      const counts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (counts) setProgress(Number(counts[1]) / Number(counts[2]), 'Loading\u2026');
    },
    lumigridStoreSaved: syncStore,
    lumigridStarted() {
      page.phase = 'running';
      setProgress(1);
      loading.hidden = true;
      layout();  // the canvas now has its pixel size
      syncStore();  // the store as the game opened it
      listLateContent();
      keepForOffline();
    },
    lumigridFailed: () => fail('the game did not start'),
    onAbort: (what) => fail('stopped: ' + what),
  };

  // --- Offline play: the service worker ---------------------------------------------------------
  // A build the worker fetched during an earlier visit waits until no page runs the old one; a
  // page starting lets it take over first and then starts again, on the new build throughout.
  // Resolves true when the page goes on loading, false when it is about to start again.
  function takeNewBuild() {
    if (!('serviceWorker' in navigator)) return Promise.resolve(true);
    return navigator.serviceWorker.getRegistration().then((registration) => {
      if (!registration || !registration.waiting || !navigator.serviceWorker.controller) return true;
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
      registration.waiting.postMessage('lumigrid-take-over');
      return false;
    }).catch(() => true);
  }
  // Registered once the game runs, so that its download does not slow the first start.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch((error) => {
      console.warn('lumigrid: no offline play: ' + error);
    });
  }

  function load() {
    takeNewBuild().then((goOn) => { if (goOn) loadGame(); });
  }

  function loadGame() {
    page.phase = 'loading';
    document.getElementById('notice').hidden = true;
    loading.hidden = false;
    // The game's megabytes are asked for once the page's first text is on screen, so that on a
    // slow line the player sees the loading panel at once, not after the downloads have taken
    // the line.
    afterFirstPaint(() => {
      warmUp();
      const script = document.createElement('script');
      script.src = 'lumigrid.js';
      script.onerror = () => fail('lumigrid.js could not be loaded');
      document.body.appendChild(script);
    });
  }

  // Calls `then` once the browser reports the page's first contentful paint (at once when that
  // was earlier), or after a second where it reports none (a hidden tab paints nothing).
  function afterFirstPaint(then) {
    let done = false;
    const once = () => {
      if (!done) then();
      done = true;
    };
    try {
      const observer = new PerformanceObserver((list) => {
        if (!list.getEntriesByName('first-contentful-paint').length) return;
        observer.disconnect();
        once();
      });
      observer.observe({ type: 'paint', buffered: true });
    } catch (error) {
      // No paint timing in this browser: the timer alone.
    }
    setTimeout(once, 1000);
  }

  // Two of the browser's services hold the page's thread for tens of milliseconds the first
  // time the page uses them, and both are woken here, while the game downloads, without a wait on
  // the page's thread: the GPU process, which a page's first WebGL context connects to (a worker
  // makes that connection with a throwaway context of its own), and the audio service, which the
  // first AudioContext asks for its output device (a list of the devices, asked for in the
  // background, starts it; the list is not looked at).
  function warmUp() {
    if (typeof OffscreenCanvas !== 'undefined' && typeof Worker !== 'undefined') {
      const code = "new OffscreenCanvas(1, 1).getContext('webgl'); postMessage('warm');";
      try {
        const url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
        const worker = new Worker(url);
        worker.onmessage = worker.onerror = () => {
          worker.terminate();
          URL.revokeObjectURL(url);
        };
      } catch (error) {
        console.warn('lumigrid: no early connection to the GPU: ' + error);
      }
    }
    if (navigator.mediaDevices && navigator.mediaDevices.enumerateDevices) {
      navigator.mediaDevices.enumerateDevices().catch(() => {});
    }
  }

  // Holds the lock until the page goes away.
  function playWhileOpen() {
    load();
    return new Promise(() => {});
  }
  if (navigator.locks) {
    navigator.locks.request(kLockName, { ifAvailable: true }, (lock) => {
      if (lock) return playWhileOpen();
      loading.hidden = true;
      document.getElementById('notice').hidden = false;
      navigator.locks.request(kLockName, playWhileOpen);
      return undefined;
    });
  } else {
    console.warn('lumigrid: no Web Locks here (not a secure context): other tabs are not kept out');
    load();
  }
})();
