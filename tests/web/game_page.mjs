// What the browser tests and the frame bench share: the page served from this process, the
// game's questions (ftPage) asked over the DevTools protocol, taps on the game's pictures,
// and a whole barbell round with the page's record of its frames.
import { createServer } from "node:http";
import { readFileSync } from "node:fs";
import { extname, join } from "node:path";
import { sleep } from "./cdp.mjs";

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm", ".data": "application/octet-stream",
                ".png": "image/png", ".otf": "font/otf", ".webmanifest": "application/manifest+json" };

/// Answers `req` with the file it names in the folder `site`, never cached (403 for a path
/// outside the folder, 404 for one that is not there).
export function sendFile(site, req, res) {
  const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
  const file = join(site, path === "/" ? "index.html" : path);
  if (!file.startsWith(site) || path.includes("..")) { res.writeHead(403).end(); return; }
  try {
    const body = readFileSync(file);
    res.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream",
                         "Cache-Control": "no-store" });
    res.end(body);
  } catch {
    res.writeHead(404).end();
  }
}

/// Serves the folder `site` on a port of its own on 127.0.0.1; { server, url } of its page.
export async function serveSite(site) {
  const server = createServer((req, res) => sendFile(site, req, res));
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return { server, url: `http://127.0.0.1:${server.address().port}/index.html` };
}

export async function findImage(page, name, index = 1) {
  return page.eval(`ftPage.findImage(${JSON.stringify(name)}, ${index})`);
}

export async function waitForImage(page, name, timeoutMs = 30000) {
  return page.waitFor(`ftPage.findImage(${JSON.stringify(name)}, 1)`, `${name} on screen`, timeoutMs);
}

/// Taps the image once it is shown and has stopped moving (panels slide in).
export async function tapImage(page, name, index = 1, timeoutMs = 30000) {
  const where = `ftPage.findImage(${JSON.stringify(name)}, ${index})`;
  let p = await page.waitFor(where, `${name} (${index}) on screen`, timeoutMs);
  for (let tries = 0; tries < 50; ++tries) {
    await sleep(150);
    const q = await page.eval(where);
    if (q && Math.abs(q.x - p.x) < 0.5 && Math.abs(q.y - p.y) < 0.5) break;
    if (q) p = q;
  }
  await page.tap(p.x, p.y);
  return p;
}

/// Taps a button until it goes away: a panel that grows in from a dot shows its button
/// where it will be long before the button is large enough to hit.
export async function tapUntilGone(page, name, timeoutMs = 30000) {
  await tapImage(page, name, 1, timeoutMs);
  for (let tries = 0; tries < 8; ++tries) {
    await sleep(700);
    const p = await findImage(page, name);
    if (!p) return;
    await page.tap(p.x, p.y);
  }
  throw new Error(`${name} stays after taps`);
}

/// Loads (or reloads) the game's page and waits for its first frame; the time it took.
export async function loadPage(page, url, reload) {
  const start = Date.now();
  // The mark tells the new page from the one being left.
  await page.eval("window.ftLeaving = true");
  if (reload) await page.send("Page.reload", { ignoreCache: true });
  else await page.send("Page.navigate", { url });
  await page.waitFor("!window.ftLeaving && window.ftPage && ftPage.state !== 'loading'",
                     "the game to start", 60000);
  if (await page.eval("ftPage.state") !== "running") throw new Error("the game did not start on the page");
  await page.waitFor("ftPage.frames() > 0", "the first frame");
  return Date.now() - start;
}

/// The progress of a player with the first `opened` stations open and the man at the last
/// of them, as playing them would leave it (written straight to the page's store).
export async function openStations(page, opened) {
  const calories = [0, 25, 50, 120, 200, 400, 600, 900];
  const progress = { BLINKID: opened - 1, CURSTAGEID: opened - 1, PLAY_GAME_ID: opened - 2,
                     ISBLINK: 0, GAMEPLAYED: 2 * opened,
                     GAME_CALORIE: calories.slice(0, opened).reduce((s, v) => s + v, 0) };
  for (const [key, value] of Object.entries(progress)) {
    await page.eval(`ftPage.testStore(${JSON.stringify(key)}, ${value})`);
  }
}

/// A finger down and up quickly, for a bot that keeps up with the game.
async function quickTap(page, p) {
  const points = [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
  await sleep(15);
  await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

/// Plays a barbell round from the map (the station must be open): pushes the man against
/// his lean, read from the needle, for up to `playSeconds`, then lets him fall. The page
/// records its frames from the countdown to the game-over panel. Returns { frames: the
/// record, mismatches: frames the pacer would have stepped otherwise, pushes,
/// gameOverFrame: the index of the frame that built the panel, or -1 }.
export async function playBarbellRound(page, { playSeconds = 30 } = {}) {
  await tapImage(page, "anniu2.png", 2);
  await tapImage(page, "next1.png");
  // The countdown's pictures go, the arrows stay.
  await page.waitFor("ftPage.findImage('left_1.png', 1) && ftPage.imageRotation('duichengbiao2.png', 1) !== null",
                     "the barbell round", 30000);
  // From the countdown on: its frames are the round's too.
  await page.eval("ftPage.frameLogStart(); ftPage.watchImage('gameover.png')");
  const left = await findImage(page, "left_1.png");
  const right = await findImage(page, "right_1.png");
  const start = Date.now();
  let pushes = 0;
  for (;;) {
    const state = await page.eval(
      "({ lean: ftPage.imageRotation('duichengbiao2.png', 1), over: !!ftPage.findImage('ok1.png', 1) })");
    if (state.over) {
      // The panel grows in over the next second: its frames belong to the round's record.
      await sleep(1500);
      break;
    }
    if (Date.now() - start > (playSeconds + 60) * 1000) throw new Error("the barbell round did not end");
    if (Date.now() - start < playSeconds * 1000 && state.lean !== null && Math.abs(state.lean) > 0.5) {
      // Leaning clockwise (right): the left arrow pushes him back.
      await quickTap(page, state.lean > 0 ? left : right);
      ++pushes;
    } else {
      await sleep(30);
    }
  }
  const frames = await page.eval("ftPage.frameLog()");
  const mismatches = await page.eval("ftPage.frameLogMismatches()");
  const gameOverFrame = await page.eval("ftPage.watchedFrame()");
  return { frames, mismatches, pushes, gameOverFrame };
}

/// Figures of a recorded round: frames that ran no step or two or more, the steady frames
/// (an interval within 0.7 ms of one step: the display's own rhythm, which the pacer
/// takes as exactly one step) among them, the callback times, and the time of the frame
/// `gameOverFrame` (the one that built the game-over panel) and of the worst of the 90
/// frames from there.
export function frameFigures(frames, gameOverFrame = -1, stepMs = 1000 / 60) {
  let none = 0, several = 0, steadyOff = 0, steady = 0, late = 0;
  for (let i = 0; i < frames.length; ++i) {
    if (frames[i].steps === 0) ++none;
    if (frames[i].steps >= 2) ++several;
    if (i > 0 && frames[i].t - frames[i - 1].t >= 1.5 * stepMs) ++late;
    if (i > 0 && Math.abs(frames[i].t - frames[i - 1].t - stepMs) <= 0.7) {
      ++steady;
      if (frames[i].steps !== 1) ++steadyOff;
    }
  }
  const work = frames.map((f) => f.workMs);
  const sorted = [...work].sort((a, b) => a - b);
  return {
    frames: frames.length,
    steps: frames.reduce((s, f) => s + f.steps, 0),
    noStep: none,
    twoOrMoreSteps: several,
    offShare: frames.length ? (none + several) / frames.length : 0,
    // Frames the browser itself delivered a step or more late (it skipped a display
    // frame): they catch up with two or more steps.
    lateFrames: late,
    steadyFrames: steady,
    steadyFramesNotOneStep: steadyOff,
    meanWorkMs: work.reduce((s, v) => s + v, 0) / Math.max(1, work.length),
    p95WorkMs: sorted[Math.floor(sorted.length * 0.95)] ?? 0,
    maxWorkMs: sorted[sorted.length - 1] ?? 0,
    gameOverFrameMs: gameOverFrame >= 0 && gameOverFrame < work.length ? work[gameOverFrame] : null,
    // The worst frame from there while the panel grows in (its pictures first drawn large).
    gameOverPanelMaxMs: gameOverFrame >= 0 ? Math.max(...work.slice(gameOverFrame, gameOverFrame + 90)) : null,
  };
}
