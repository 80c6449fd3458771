// Keeps the page playable without a network (the service worker in sw.js) and tells the
// player when a new build of the game is ready: it starts the next time the game is opened,
// or at once from the note.
"use strict";

(function () {
  if (!("serviceWorker" in navigator)) return;
  var note = null;
  var restarting = false;

  function showUpdate(worker) {
    if (note) return;
    note = document.createElement("button");
    note.type = "button";
    note.id = "update-note";
    note.textContent = "A new version is ready: it starts next time. Tap here to restart now.";
    note.style.cssText =
      "position:fixed;left:50%;top:8px;transform:translateX(-50%);z-index:20;max-width:90%;" +
      "padding:8px 14px;border:3px solid #f4902c;border-radius:14px;background:#fff3c4;" +
      "color:#6b4a2b;font:inherit;font-size:16px;cursor:pointer";
    note.addEventListener("click", function () {
      restarting = true;
      worker.postMessage("take-over");
    });
    document.body.appendChild(note);
  }

  function watch(registration) {
    // Only a page run by an older build has anything to update; on the first visit the
    // worker just fills its cache.
    if (registration.waiting && navigator.serviceWorker.controller) showUpdate(registration.waiting);
    registration.addEventListener("updatefound", function () {
      var worker = registration.installing;
      if (!worker) return;
      worker.addEventListener("statechange", function () {
        if (worker.state === "installed" && navigator.serviceWorker.controller) showUpdate(worker);
      });
    });
  }

  // The new build took over (asked from this page's note or another's): this page's files
  // are the old build's, so it starts again on the new one.
  navigator.serviceWorker.addEventListener("controllerchange", function () {
    if (note || restarting) location.reload();
  });

  window.addEventListener("load", function () {
    navigator.serviceWorker.register("sw.js").then(watch, function (e) {
      console.warn("the page cannot be kept for offline play: " + e.message);
    });
  });
})();
