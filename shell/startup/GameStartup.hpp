#pragma once

// The game's start-up entry and lifecycle, for hosts that drive the engine directly (the
// desktop runner) and for the Java renderer's natives. Frame-loop thread.

/// Called each time the host's drawing surface is created, with its size in pixels.
/// The first call starts the game; a later one (a re-created surface while the process
/// lives) only reloads graphics state and keeps the running scene.
void ft_startGame(int widthPx, int heightPx);

/// The host went to the background / came back. No effect before the first start.
void ft_enterBackground();
void ft_enterForeground();
