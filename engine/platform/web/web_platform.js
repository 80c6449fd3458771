// The JavaScript half of the web backend (linked with --js-library): the calls into the
// browser that C++ cannot make itself.
mergeInto(LibraryManager.library, {
  // The screen's rotation from the device's natural orientation, in degrees.
  ft_web_screen_angle: function () {
    var o = (typeof screen !== "undefined" && screen.orientation) ? screen.orientation.angle
                                                                  : window.orientation;
    return o | 0;
  },

  // Mounts IndexedDB on `folder` and fills it; then ft_web_storage_loaded(1), or (0)
  // when the browser offers no IndexedDB.
  ft_web_storage_mount: function (folderPtr) {
    var folder = UTF8ToString(folderPtr);
    try {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      console.warn("no lasting storage: " + e);
      _ft_web_storage_loaded(0);
      return;
    }
    FS.syncfs(true, function (err) {
      if (err) console.warn("saved progress not read from IndexedDB: " + err);
      _ft_web_storage_loaded(1);
    });
  },
  ft_web_storage_mount__deps: ["$FS", "$IDBFS", "ft_web_storage_loaded"],

  // Copies the mounted folders to IndexedDB; then ft_web_storage_saved().
  ft_web_storage_save: function () {
    FS.syncfs(false, function (err) {
      if (err) console.warn("progress not saved to IndexedDB: " + err);
      _ft_web_storage_saved();
    });
  },
  ft_web_storage_save__deps: ["$FS", "ft_web_storage_saved"],
});
