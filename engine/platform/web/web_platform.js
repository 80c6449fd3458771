// The JavaScript half of the web backend (linked with --js-library): the calls into the
// browser that C++ cannot make itself.
mergeInto(LibraryManager.library, {
  // The screen's rotation from the device's natural orientation, in degrees.
  ft_web_screen_angle: function () {
    var o = (typeof screen !== "undefined" && screen.orientation) ? screen.orientation.angle
                                                                  : window.orientation;
    return o | 0;
  },

  // Mounts IndexedDB on `folder` and fills it; then ft_web_storage_loaded(1, unreadable),
  // or (0, 0) when the browser offers no IndexedDB.
  ft_web_storage_mount: function (folderPtr) {
    var folder = UTF8ToString(folderPtr);
    try {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      console.warn("no lasting storage: " + e);
      _ft_web_storage_loaded(0, 0);
      return;
    }
    ftSetAsideDamagedEntries(folder, function (setAside) {
      FS.syncfs(true, function (err) {
        if (err) console.warn("saved progress not read from IndexedDB: " + err);
        _ft_web_storage_loaded(1, setAside > 0 || err ? 1 : 0);
      });
    });
  },
  ft_web_storage_mount__deps: ["$FS", "$IDBFS", "ft_web_storage_loaded",
                               "$ftSetAsideDamagedEntries"],

  // IDBFS reads only entries it can index by their timestamp and overwrites a damaged one
  // with the next save, or stops reading at one it cannot turn into a file: either way the
  // progress in it is gone without a word. So before it reads, every entry of `folder` that
  // is not a whole file or folder is moved to "<key>.damaged-<time>", kept as it was inside
  // a record without a timestamp, which IDBFS never lists, reads or removes. Then
  // `done(number set aside)`; 0 too when IndexedDB cannot be read (IDBFS says so itself).
  $ftSetAsideDamagedEntries: function (folder, done) {
    function whole(v) {
      if (!v || typeof v !== "object") return false;
      if (!(v.timestamp instanceof Date) || isNaN(v.timestamp.getTime())) return false;
      if (typeof v.mode !== "number") return false;
      if (FS.isDir(v.mode)) return true;
      return FS.isFile(v.mode) && (ArrayBuffer.isView(v.contents) ||
                                   v.contents instanceof ArrayBuffer);
    }
    IDBFS.getDB(folder, function (err, db) {
      if (err) return done(0);
      var setAside = 0;
      var tx;
      try {
        tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      } catch (e) {
        return done(0);
      }
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      store.openCursor().onsuccess = function (e) {
        var cursor = e.target.result;
        if (!cursor) return;
        // Entries set aside before stay as they are.
        var keptAside = cursor.value && typeof cursor.value === "object" &&
                        "damagedEntry" in cursor.value;
        if (!keptAside && !whole(cursor.value)) {
          var key = String(cursor.primaryKey);
          var aside = key + ".damaged-" + Date.now() + "-" + setAside;
          console.warn("saved progress " + key + " is damaged; kept aside as " + aside);
          store.put({ damagedEntry: cursor.value, key: key }, aside);
          cursor.delete();
          ++setAside;
        }
        cursor.continue();
      };
      var finished = false;
      function finish(n) {
        if (!finished) done(n);
        finished = true;
      }
      tx.oncomplete = function () { finish(setAside); };
      tx.onerror = tx.onabort = function () { finish(0); };
    });
  },
  $ftSetAsideDamagedEntries__deps: ["$FS", "$IDBFS"],

  // Copies the mounted folders to IndexedDB; then ft_web_storage_saved().
  ft_web_storage_save: function () {
    FS.syncfs(false, function (err) {
      if (err) console.warn("progress not saved to IndexedDB: " + err);
      _ft_web_storage_saved();
    });
  },
  ft_web_storage_save__deps: ["$FS", "ft_web_storage_saved"],
});
