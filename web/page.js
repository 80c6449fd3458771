// The page around the game: loading, the first tap (sound and motion permission), the
// browser's back gesture, the exit dialog and the portal link. The game calls ftPage from
// its host services; the entries it offers the page are Module._ft_web_*.
"use strict";

(function () {
  var canvas = document.getElementById("canvas");
  var exitDialog = document.getElementById("exit-dialog");
  var goodbye = document.getElementById("goodbye");
  var config = window.FT_CONFIG || {};

  function byId(id) { return document.getElementById(id); }
  function call(name) {
    var f = Module["_" + name];
    return f ? f.apply(null, Array.prototype.slice.call(arguments, 1)) : undefined;
  }

  // Only web addresses: a configured value must not open local files or scripts.
  function webAddress(url) {
    if (typeof url !== "string" || url === "") return null;
    try {
      var u = new URL(url);
      return u.protocol === "https:" || u.protocol === "http:" ? u.href : null;
    } catch (e) {
      return null;
    }
  }

  // --- The first tap or key: browsers start sound and (on some phones) ask for motion
  // only from a gesture of the player.
  var gestureSeen = false;
  function firstGesture() {
    if (gestureSeen) return;
    gestureSeen = true;
    var sdl = Module["SDL2"];
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") {
      sdl.audioContext.resume();
    }
    if (typeof DeviceMotionEvent !== "undefined" &&
        typeof DeviceMotionEvent.requestPermission === "function") {
      DeviceMotionEvent.requestPermission().catch(function () {});
    }
  }
  ["touchend", "mouseup", "keydown"].forEach(function (type) {
    window.addEventListener(type, firstGesture, true);
  });
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  // --- Back: the browser's back gesture or button leaves an entry we keep pushing, and
  // reaches the game as its back key. Escape comes through SDL's keys.
  function armBack() { history.pushState({ fitnessTrail: true }, ""); }
  window.addEventListener("popstate", function () {
    armBack();
    if (!exitDialog.hidden) {
      closeExitDialog();
      return;
    }
    if (!goodbye.hidden) return;
    call("ft_web_back");
  });

  // --- The exit dialog
  function closeExitDialog() {
    exitDialog.hidden = true;
    canvas.focus();
  }
  byId("exit-keep").addEventListener("click", closeExitDialog);
  byId("exit-quit").addEventListener("click", function () {
    exitDialog.hidden = true;
    call("ft_web_quit");
    goodbye.hidden = false;
    ftPage.state = "quit";
  });
  byId("play-again").addEventListener("click", function () { location.reload(); });
  byId("unread-ok").addEventListener("click", function () {
    byId("unread-progress").hidden = true;
    canvas.focus();
  });
  // While a dialog is open its keys are its own: Escape keeps playing, nothing reaches
  // the game underneath.
  window.addEventListener("keydown", function (e) {
    if (exitDialog.hidden && goodbye.hidden) return;
    e.stopPropagation();
    if (e.key === "Escape" && !exitDialog.hidden) closeExitDialog();
  }, true);
  // A key let go still reaches the game: it acts on presses only, and SDL, shown the press
  // of the Escape that opened the dialog but not its release, would take the next Escape
  // for a key held down (a repeat, which the game ignores) and never ask again.

  // --- Keys the game does not use belong to the browser: SDL cancels the browser's own
  // action for every key it is shown, so F5, Ctrl+R, Ctrl+W or Alt+Left would do nothing
  // while the game has focus. Only these reach it (back, menu, tilt), and only bare: with
  // Ctrl, Alt or the system key a key is the browser's shortcut.
  var gameKeys = { Escape: true, F1: true, ArrowLeft: true, ArrowRight: true, ArrowUp: true,
                   ArrowDown: true };
  function forTheBrowser(e) {
    if (!gameKeys[e.key]) return true;
    // A game key let go reaches the game whatever else is held, or its tilt would stay.
    return e.type !== "keyup" && (e.ctrlKey || e.altKey || e.metaKey);
  }
  ["keydown", "keypress", "keyup"].forEach(function (type) {
    window.addEventListener(type, function (e) {
      if (forTheBrowser(e)) e.stopPropagation();
    }, true);
  });

  window.ftPage = {
    state: "loading",
    started: function () {
      byId("loading").hidden = true;
      ftPage.state = "running";
      armBack();
      canvas.focus();
    },
    failed: function () {
      byId("loading").hidden = true;
      byId("failed").hidden = false;
      ftPage.state = "failed";
    },
    // Once a load: the notice waits for the player's OK, over the game.
    progressUnreadable: function () {
      ftPage.progressNotices += 1;
      byId("unread-progress").hidden = false;
      byId("unread-ok").focus();
    },
    progressNotices: 0,
    confirmExit: function () {
      if (!goodbye.hidden) return;
      exitDialog.hidden = false;
      byId("exit-keep").focus();
    },
    openPortal: function () {
      var url = webAddress(config.portalUrl);
      if (!url) {
        if (config.portalUrl) console.warn("the portal address is not an http(s) address; not opened");
        return;
      }
      window.open(url, "_blank", "noopener");
    },

    // Questions about the running game (the browser test asks them).
    frames: function () { return call("ft_web_frames") || 0; },
    scene: function () { return Module.ccall("ft_web_scene", "string", [], []); },
    // Centre of the index-th (1-based) shown image `name` in page CSS pixels, or null.
    findImage: function (name, index) {
      var out = Module._malloc(8);
      try {
        var found = Module.ccall("ft_web_find_image", "number", ["string", "number", "number"],
                                 [name, index || 1, out]);
        if (!found) return null;
        var r = canvas.getBoundingClientRect();
        return { x: r.left + Module.getValue(out, "float"), y: r.top + Module.getValue(out + 4, "float") };
      } finally {
        Module._free(out);
      }
    },
    // Rotation in degrees (clockwise) of the index-th shown image `name`, or null.
    imageRotation: function (name, index) {
      var out = Module._malloc(4);
      try {
        var found = Module.ccall("ft_web_image_rotation", "number", ["string", "number", "number"],
                                 [name, index || 1, out]);
        return found ? Module.getValue(out, "float") : null;
      } finally {
        Module._free(out);
      }
    },
    canvasSize: function () {
      var out = Module._malloc(8);
      try {
        call("ft_web_canvas", out);
        return { width: Math.round(10 * Module.getValue(out, "float")) / 10,
                 height: Math.round(10 * Module.getValue(out + 4, "float")) / 10 };
      } finally {
        Module._free(out);
      }
    },
    tilt: function () {
      var out = Module._malloc(12);
      try {
        call("ft_web_tilt", out);
        return { x: Module.getValue(out, "float"), y: Module.getValue(out + 4, "float"),
                 z: Module.getValue(out + 8, "float") };
      } finally {
        Module._free(out);
      }
    },
    stored: function (key, fallback) {
      return Module.ccall("ft_web_stored", "number", ["string", "number"], [key, fallback | 0]);
    },
    saving: function () { return !!call("ft_web_saving"); },
    // The frame loop's record: each animation frame's own timestamp, the fixed steps it
    // ran and its callback's time; and how many frames the pacer, replayed on the same
    // timestamps, would have stepped differently.
    frameLogStart: function () { call("ft_web_frame_log_start"); },
    frameLog: function () {
      var n = call("ft_web_frame_log_size") || 0;
      var out = Module._malloc(24 * Math.max(1, n));
      try {
        n = call("ft_web_frame_log_read", out, n);
        var frames = [];
        for (var i = 0; i < n; ++i) {
          frames.push({ t: Module.getValue(out + 24 * i, "double"),
                        steps: Module.getValue(out + 24 * i + 8, "double"),
                        workMs: Module.getValue(out + 24 * i + 16, "double") });
        }
        return frames;
      } finally {
        Module._free(out);
      }
    },
    frameLogMismatches: function () { return call("ft_web_frame_log_mismatches"); },
    // The index in frameLog() of the frame that first drew the image `name` from now on.
    watchImage: function (name) { Module.ccall("ft_web_watch_image", null, ["string"], [name]); },
    watchedFrame: function () { return call("ft_web_watched_frame"); },
    testStore: function (key, value) {
      Module.ccall("ft_web_test_store", null, ["string", "number"], [key, value | 0]);
    },
  };

  var fill = byId("loading-fill");
  var note = byId("loading-note");
  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // "Downloading data... (done/total)"
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) fill.style.width = Math.round(100 * m[1] / m[2]) + "%";
      if (text) note.textContent = text.replace(/\s*\(.*\)$/, "").replace("Downloading data...", "Loading\u2026");
    },
    onAbort: function () { ftPage.failed(); },
  };
})();
