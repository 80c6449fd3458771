#pragma once

// The page's side (page_library.js, page.js): what the runner and the host services ask of
// the page around the game.
extern "C" {
/// The game runs: the loading screen goes.
void ft_page_started();
/// The game cannot run in this browser: the page says so.
void ft_page_failed();
/// Opens the configured portal address in a new tab (page.js checks it is http(s)).
void ft_page_open_portal();
/// Shows the exit dialog; its "quit" calls ft_web_quit().
void ft_page_confirm_exit();
/// Tells the player that the saved progress could not be read and the game starts anew.
void ft_page_progress_unreadable();
}
