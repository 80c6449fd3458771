// What the game's runner asks of the page (linked with --js-library); page.js defines
// ftPage.
mergeInto(LibraryManager.library, {
  ft_page_started: function () { ftPage.started(); },
  ft_page_failed: function () { ftPage.failed(); },
  ft_page_open_portal: function () { ftPage.openPortal(); },
  ft_page_confirm_exit: function () { ftPage.confirmExit(); },
  ft_page_progress_unreadable: function () { ftPage.progressUnreadable(); },
});
