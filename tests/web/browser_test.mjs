// The web version in headless Chromium, driven through the DevTools protocol as a player
// would: the page loads, the title looks as on the desktop and follows the window's size,
// Escape asks before quitting, the portal opens (http(s) only) in a new tab, a tap plays,
// a whole rope round is played with touches to the result, the progress survives a
// reload, a device tilt moves the yoga man, a barbell round's frames each run the steps
// their own timestamps ask for, and the back gesture and "quit" end the game.
// Screenshots and the figures (load time, sizes, frame times of the rounds) go to --out.
//
//   node browser_test.mjs --site DIR --chromium PATH --desktop PATH --resources DIR --out DIR
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { Browser, sleep } from "./cdp.mjs";
import { findImage as pageFindImage, frameFigures, loadPage as pageLoad, playBarbellRound, serveSite, tapImage as pageTapImage,
         tapUntilGone as pageTapUntilGone, waitForImage as pageWaitForImage } from "./game_page.mjs";
import { compareImages, decodePng } from "./png.mjs";

const options = {};
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].slice(2)] = process.argv[i + 1];
for (const name of ["site", "chromium", "desktop", "resources", "out"]) {
  if (!options[name]) throw new Error(`--${name} is required`);
}
mkdirSync(options.out, { recursive: true });
const W = 480, H = 800;

const { server, url } = await serveSite(options.site);

const figures = {};
const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

let browser;
let page;
async function shot(name) {
  const png = await page.screenshot();
  writeFileSync(join(options.out, name), png);
  return png;
}
const findImage = (name, index = 1) => pageFindImage(page, name, index);
const waitForImage = (name, timeoutMs = 30000) => pageWaitForImage(page, name, timeoutMs);
const tapImage = (name, index = 1, timeoutMs = 30000) => pageTapImage(page, name, index, timeoutMs);
const tapUntilGone = (name, timeoutMs = 30000) => pageTapUntilGone(page, name, timeoutMs);
const g = 9.80665;
/// The accelerometer's reading (m/s^2, the device's axes): the push holding it up.
async function setGravityPush(x, y, z) {
  await page.send("Emulation.setSensorOverrideReadings",
                  { type: "accelerometer", reading: { xyz: { x, y, z } } });
}
async function loadPage(reload) {
  const ms = await pageLoad(page, url, reload);
  check(true, "the game started on the page");
  return ms;
}

try {
  ({ browser, page } = await Browser.launch(options.chromium, { width: W, height: H }));
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride",
                  { width: W, height: H, deviceScaleFactor: 1, mobile: true });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  // A phone's motion sensors, lying flat until the tilt check; they must exist before the
  // page asks for motion.
  for (const type of ["accelerometer", "linear-acceleration", "gyroscope"]) {
    await page.send("Emulation.setSensorOverrideEnabled", { enabled: true, type });
    await page.send("Emulation.setSensorOverrideReadings",
                    { type, reading: { xyz: { x: 0, y: 0, z: 0 } } });
  }
  await setGravityPush(0, 0, g);

  // --- load
  figures.loadMs = await loadPage(false);
  figures.sizes = {};
  for (const f of readdirSync(options.site)) {
    const p = join(options.site, f);
    if (!statSync(p).isFile()) continue;
    const bytes = readFileSync(p);
    figures.sizes[f] = { bytes: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
  }

  // --- the title as the desktop draws it at the same size
  await page.waitFor("ftPage.frames() >= 30", "frame 30");
  await shot("01_title.png");
  const desktopDir = mkdtempSync(join(tmpdir(), "ft-desktop-"));
  try {
    writeFileSync(join(desktopDir, "title.script"), "30 screenshot title.png\n31 quit\n");
    execFileSync(options.desktop, ["--headless", "--mute", "--size", `${W}x${H}`, "--resources",
                                   options.resources, "--data-dir", join(desktopDir, "data"),
                                   "--script", join(desktopDir, "title.script")],
                 { cwd: desktopDir, stdio: "ignore" });
    writeFileSync(join(options.out, "01_title_desktop.png"), readFileSync(join(desktopDir, "title.png")));
    const d = compareImages(decodePng(readFileSync(join(options.out, "01_title.png"))),
                            decodePng(readFileSync(join(desktopDir, "title.png"))));
    figures.titleDifference = d;
    // Filtering and the moving title pieces differ a little; a wrong or shifted layout
    // differs a lot.
    check(d.meanDifference < 8 && d.farShare < 0.05,
          `the title matches the desktop's (mean difference ${d.meanDifference.toFixed(2)}, ` +
          `far pixels ${(100 * d.farShare).toFixed(2)}%)`);
  } finally {
    rmSync(desktopDir, { recursive: true, force: true });
  }

  // --- the page follows the window: a tablet-shaped one shows the same game with bars
  await page.send("Emulation.setDeviceMetricsOverride",
                  { width: 768, height: 1024, deviceScaleFactor: 1, mobile: true });
  await page.waitFor("document.getElementById('canvas').width === 768", "the canvas to resize");
  await sleep(300);
  await shot("01_title_768x1024.png");
  const wide = await findImage("start1.png");
  check(wide && Math.abs(wide.x - 384) < 2, "the resized page keeps the game centred");
  await page.send("Emulation.setDeviceMetricsOverride",
                  { width: W, height: H, deviceScaleFactor: 1, mobile: true });
  await page.waitFor(`document.getElementById('canvas').width === ${W}`, "the canvas to resize back");

  // --- started in a landscape window (a computer's browser), the game stands upright at a
  // phone's proportions with bars beside it, as the desktop shows it at that size
  await page.send("Emulation.setDeviceMetricsOverride",
                  { width: 1920, height: 1080, deviceScaleFactor: 1, mobile: false });
  await loadPage(true);
  await page.waitFor("ftPage.frames() >= 30", "frame 30 in the landscape window");
  await shot("01_title_1920x1080.png");
  const landscape = await findImage("start1.png");
  const upright = await page.eval("ftPage.canvasSize()");
  check(landscape && Math.abs(landscape.x - 960) < 2 && Math.abs(upright.height - 533.3) < 0.1,
        `a landscape window shows the upright phone layout, centred (button at ` +
        `${landscape ? landscape.x.toFixed(1) : "none"}, canvas ${upright.width}x${upright.height})`);
  await page.send("Emulation.setDeviceMetricsOverride",
                  { width: W, height: H, deviceScaleFactor: 1, mobile: true });
  await loadPage(true);

  // --- keys the game does not use are the browser's (F5, Ctrl+R reload): the page keeps
  // them from SDL, which would cancel them; the arrow keys still reach the game
  const cancelled = await page.eval(`(() => {
    const canvas = document.getElementById("canvas");
    const press = (key, ctrlKey) => !canvas.dispatchEvent(new KeyboardEvent("keydown",
        { key, code: key === "r" ? "KeyR" : key, ctrlKey, bubbles: true, cancelable: true }));
    const out = { f5: press("F5", false), ctrlR: press("r", true), arrow: press("ArrowLeft", false) };
    canvas.dispatchEvent(new KeyboardEvent("keyup", { key: "ArrowLeft", code: "ArrowLeft", bubbles: true }));
    return out;
  })()`);
  check(!cancelled.f5 && !cancelled.ctrlR && cancelled.arrow,
        `F5 and Ctrl+R are left to the browser, the arrow keys are the game's (${JSON.stringify(cancelled)})`);

  // --- Escape on the title asks before quitting; "keep playing" goes back to the game
  await page.key("Escape", "Escape", 27);
  await page.waitFor("!document.getElementById('exit-dialog').hidden", "the exit dialog");
  await shot("02_exit_dialog.png");
  const keep = await page.eval(
    "(() => { const r = document.getElementById('exit-keep').getBoundingClientRect();" +
    " return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()");
  await page.tap(keep.x, keep.y);
  await page.waitFor("document.getElementById('exit-dialog').hidden", "the dialog to close");
  check(await page.eval("ftPage.state") === "running", "keep playing leaves the game running");
  // Enter takes the answer in focus, which is keep playing: a child looking for pause who
  // presses it stays in the game.
  await page.key("Escape", "Escape", 27);
  await page.waitFor("!document.getElementById('exit-dialog').hidden", "the exit dialog again");
  await page.typeKey("Enter", "Enter", 13, "\r");
  await page.waitFor("document.getElementById('exit-dialog').hidden", "Enter to close the dialog");
  check(await page.eval("ftPage.state") === "running", "Enter keeps playing");

  // --- the "more games" button opens the configured portal in a new tab, and only an
  // http(s) address
  // Discovery first reports the pages already there; a new tab may start blank and then
  // navigate, so every page but ours counts, under its latest address.
  const opened = new Map();
  const { targetInfos } = await browser.send("Target.getTargets");
  const before = new Set(targetInfos.map((t) => t.targetId));
  browser.on((m) => {
    if ((m.method === "Target.targetCreated" || m.method === "Target.targetInfoChanged") &&
        m.params.targetInfo.type === "page" && !before.has(m.params.targetInfo.targetId)) {
      opened.set(m.params.targetInfo.targetId, m.params.targetInfo.url);
    }
  });
  await browser.send("Target.setDiscoverTargets", { discover: true });
  const portal = await waitForImage("ui_start.png");
  await page.eval("window.FT_CONFIG.portalUrl = 'javascript:alert(1)'");
  await page.tap(portal.x, portal.y);
  await sleep(1000);
  check(opened.size === 0, "a portal address that is not http(s) opens nothing");
  const portalUrl = `http://127.0.0.1:${server.address().port}/portal-check`;
  await page.eval(`window.FT_CONFIG.portalUrl = ${JSON.stringify(portalUrl)}`);
  await page.tap(portal.x, portal.y);
  const due = Date.now() + 10000;
  const tabOf = () => [...opened].find(([, u]) => u === portalUrl);
  while (!tabOf() && Date.now() < due) await sleep(100);
  check(!!tabOf(), `the portal opens in a new tab (${JSON.stringify([...opened.values()])})`);
  for (const id of opened.keys()) await browser.send("Target.closeTarget", { targetId: id });
  await browser.send("Target.setDiscoverTargets", { discover: false });
  check(await page.eval("ftPage.state") === "running", "the game page stays");

  // --- a tap plays: the title's button opens the map, and the sound is running
  await tapImage("start1.png");
  await waitForImage("anniu2.png");
  check(true, "a tap on the title's button opens the map");
  check(await page.eval("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'") === "running",
        "the sound runs after the first tap");
  await sleep(500);
  await shot("03_map.png");

  // --- a rope round, by touch, with the browser's trace recording the frames
  await tapImage("anniu2.png");
  await tapImage("next1.png");
  await waitForImage("jump1.png");
  const traceEvents = [];
  const onTrace = (m) => {
    if (m.method === "Tracing.dataCollected") traceEvents.push(...m.params.value);
  };
  browser.on(onTrace);
  await browser.send("Tracing.start", {
    categories: "devtools.timeline,disabled-by-default-devtools.timeline.frame",
    transferMode: "ReportEvents",
  });
  const playStart = Date.now();
  let jumps = 0;
  let shotPlay = false;
  // Jumping again as soon as possible keeps the man in the air over most passes.
  while (!(await findImage("ok1.png"))) {
    if (Date.now() - playStart > 90000) throw new Error("the round did not end");
    const jump = await findImage("jump1.png");
    if (jump) {
      await page.tap(jump.x, jump.y);
      ++jumps;
    }
    if (!shotPlay && Date.now() - playStart > 8000) {
      shotPlay = true;
      await shot("04_rope_play.png");
    }
    await sleep(150);
  }
  const done = new Promise((r) => browser.on((m) => { if (m.method === "Tracing.tracingComplete") r(); }));
  await browser.send("Tracing.end");
  await done;
  const frames = traceEvents.filter((e) => e.name === "FireAnimationFrame" && e.ph === "X" && e.dur);
  const ms = frames.map((e) => e.dur / 1000).sort((a, b) => a - b);
  if (ms.length) {
    figures.ropeRoundFrames = {
      animationFrames: ms.length,
      meanMs: ms.reduce((s, v) => s + v, 0) / ms.length,
      p95Ms: ms[Math.floor(ms.length * 0.95)],
      maxMs: ms[ms.length - 1],
    };
  }
  check(jumps > 0, `the round was played by touch (${jumps} taps on the jump button)`);
  await shot("05_game_over.png");
  await tapUntilGone("ok1.png");
  await waitForImage("done1.png", 60000);
  await sleep(3000);  // the result's counters fill
  await shot("06_result.png");
  await tapImage("done1.png");
  await waitForImage("anniu2.png");
  const best = await page.eval("ftPage.stored('GAME_ROPESKIP_BESTSCORE', -1)");
  const calories = await page.eval("ftPage.stored('GAME_CALORIE', -1)");
  check(best > 0 && calories > 0, `the round reached the result and was stored (best ${best}, calories ${calories})`);
  await shot("07_map_after.png");

  // --- the progress survives a reload
  await page.waitFor("!ftPage.saving()", "the progress to reach the browser's storage");
  figures.reloadMs = await loadPage(true);
  check(await page.eval("ftPage.stored('GAME_ROPESKIP_BESTSCORE', -1)") === best &&
        await page.eval("ftPage.stored('GAME_CALORIE', -1)") === calories,
        "the progress survives a reload");
  check(await page.eval("ftPage.progressNotices") === 0, "readable progress brings no notice");

  // --- a damaged entry in the browser's storage (the store's, its timestamp gone) is kept
  // aside under a second key, the game starts without it, and the page says so once
  const damaged = await page.eval(`new Promise((resolve) => {
    const open = indexedDB.open("/progress", 21);
    open.onerror = () => resolve(false);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(["FILE_DATA"], "readwrite");
      const files = tx.objectStore("FILE_DATA");
      files.get("/progress/store.sqlite").onsuccess = (e) => {
        const entry = e.target.result;
        if (!entry) return;
        delete entry.timestamp;
        files.put(entry, "/progress/store.sqlite");
      };
      tx.oncomplete = () => { db.close(); resolve(true); };
      tx.onerror = () => resolve(false);
    };
  })`);
  check(damaged, "the store's entry was damaged for the test");
  await loadPage(true);
  await page.waitFor("ftPage.progressNotices > 0", "the notice that the progress was unreadable");
  check(await page.eval("!document.getElementById('unread-progress').hidden"),
        "the page shows that the progress could not be read");
  await shot("07b_progress_unreadable.png");
  check(await page.eval("ftPage.stored('GAME_CALORIE', -1)") === -1, "the game starts without it");
  const aside = await page.eval(`new Promise((resolve) => {
    const open = indexedDB.open("/progress", 21);
    open.onerror = () => resolve([]);
    open.onsuccess = () => {
      const db = open.result;
      const keys = db.transaction(["FILE_DATA"]).objectStore("FILE_DATA").getAllKeys();
      keys.onsuccess = () => { db.close(); resolve(keys.result.map(String)); };
      keys.onerror = () => resolve([]);
    };
  })`);
  check(aside.some((k) => k.startsWith("/progress/store.sqlite.damaged-")),
        `the damaged entry is kept aside (${JSON.stringify(aside)})`);
  await page.eval("document.getElementById('unread-ok').click()");
  check(await page.eval("document.getElementById('unread-progress').hidden"), "OK closes the notice");
  await page.waitFor("!ftPage.saving()", "the storage to settle");
  await loadPage(true);
  check(await page.eval("ftPage.progressNotices") === 0, "the notice comes once, not at every load");

  // --- a device tilt reaches the game as the accelerometer and moves the yoga man. The
  // store is given the progress of a player who has just opened yoga (station 6) with the
  // man at station 5, as playing the stations before would leave it.
  const progress = { BLINKID: 5, CURSTAGEID: 5, PLAY_GAME_ID: 4, ISBLINK: 0, GAMEPLAYED: 10,
                     GAME_CALORIE: 25 + 50 + 120 + 200 + 400 };
  for (const [key, value] of Object.entries(progress)) {
    await page.eval(`ftPage.testStore(${JSON.stringify(key)}, ${value})`);
  }
  await tapImage("start1.png");
  await page.waitFor("ftPage.findImage('anniu2.png', 6)", "the yoga station's button");
  await sleep(500);
  await shot("09_map_yoga_open.png");
  await tapImage("anniu2.png", 6);
  await tapImage("next1.png");
  await page.waitFor("ftPage.scene() && ftPage.findImage('ren1.png', 1) && !ftPage.findImage('iphone.png', 1)",
                     "the yoga round to start", 30000);
  // Tilted 30 degrees to the right, face up: the push holding the phone is up and left.
  await setGravityPush(-g * Math.sin(Math.PI / 6), 0, g * Math.cos(Math.PI / 6));
  const tilt = await page.waitFor("(() => { const t = ftPage.tilt(); return t.x > 0.1 ? t : null; })()",
                                  "the tilt to reach the game", 10000).catch(() => null);
  check(tilt && Math.abs(tilt.x - 0.5) < 0.02 && Math.abs(tilt.y) < 0.02 && Math.abs(tilt.z + 0.866) < 0.02,
        `a device tilt reaches the game (${tilt ? `${tilt.x.toFixed(3)}, ${tilt.y.toFixed(3)}, ${tilt.z.toFixed(3)}` : "none"})`);
  // The man leans by his drift plus the tilt's x every frame: standing on its right edge
  // (1 g to the right) for a few frames, then on its left, he must lean right faster in
  // the first part than in the second (the drift is at most 1 degree a frame).
  async function manAt() {
    return page.eval("({ p: ftPage.findImage('ren1.png', 1), f: ftPage.frames() })");
  }
  async function leanRate(pushX, ms) {
    await setGravityPush(pushX, 0, 0);
    await sleep(100);  // the new reading reaches the game
    const a = await manAt();
    await sleep(ms);
    const b = await manAt();
    return (b.p.x - a.p.x) / Math.max(1, b.f - a.f);
  }
  const right = await leanRate(-g, 150);
  await shot("10_yoga_tilted_right.png");
  const left = await leanRate(g, 250);
  await shot("11_yoga_tilted_left.png");
  check(right > left, `the tilt moves the yoga man (${right.toFixed(2)} px a frame tilted right, ` +
        `${left.toFixed(2)} tilted left)`);
  // Leaning on, he falls and the round ends.
  await setGravityPush(-g, 0, 0);
  await page.waitFor("ftPage.findImage('ok1.png', 1)", "the yoga round to end", 60000);
  await setGravityPush(0, 0, g);
  await tapUntilGone("ok1.png");
  await tapImage("done1.png", 1, 60000);
  await waitForImage("anniu2.png");

  // --- a barbell round (station 2, open with the progress above) paced by the animation
  // frames' own timestamps: the page's record of its frames, replayed through the pacer,
  // gives the steps the loop ran, and no frame that came in the display's rhythm showed
  // the same picture again or skipped one. How many frames ran no step or two depends on
  // how loaded the machine is: a figure, not a check (bench/web_frame_pacing.mjs measures
  // it at normal speed and with the processor throttled).
  const barbellStart = Date.now();
  const barbell = await playBarbellRound(page, { playSeconds: 15 });
  const pacing = frameFigures(barbell.frames, barbell.gameOverFrame);
  figures.barbellRound = { ...pacing, pushes: barbell.pushes };
  writeFileSync(join(options.out, "barbell_frames.json"), JSON.stringify(barbell.frames) + "\n");
  check(barbell.frames.length > 300 && barbell.mismatches === 0,
        `the frame loop steps as the pacer decides from each frame's timestamp ` +
        `(${barbell.mismatches} of ${barbell.frames.length} frames otherwise)`);
  check(pacing.steadyFrames > 0 && pacing.steadyFramesNotOneStep === 0,
        `every frame in the display's rhythm runs one step (${pacing.steadyFramesNotOneStep} of ` +
        `${pacing.steadyFrames} do not; ${pacing.noStep} frames ran none and ` +
        `${pacing.twoOrMoreSteps} two or more of ${pacing.frames})`);
  await shot("12_barbell_game_over.png");
  await tapUntilGone("ok1.png");
  await waitForImage("done1.png", 60000);
  await tapUntilGone("done1.png");
  await waitForImage("anniu2.png");
  figures.barbellSectionSeconds = (Date.now() - barbellStart) / 1000;
  await page.eval("history.back()");
  await page.waitFor("!document.getElementById('exit-dialog').hidden", "the exit dialog on the map");
  await page.key("Escape", "Escape", 27);
  await page.waitFor("document.getElementById('exit-dialog').hidden", "Escape to close the dialog");

  // --- the browser's back gesture is the back key: the map asks, and "quit" ends the game
  await page.eval("history.back()");
  await page.waitFor("!document.getElementById('exit-dialog').hidden", "the exit dialog after back");
  const quit = await page.eval(
    "(() => { const r = document.getElementById('exit-quit').getBoundingClientRect();" +
    " return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()");
  await page.tap(quit.x, quit.y);
  await page.waitFor("!document.getElementById('goodbye').hidden", "the goodbye card");
  const framesAtQuit = await page.eval("ftPage.frames()");
  await sleep(500);
  check(await page.eval("ftPage.frames()") === framesAtQuit, "quit stops the game");
  await shot("08_goodbye.png");
} catch (e) {
  failures.push(e.message);
  console.log(`FAIL ${e.message}`);
  if (page) {
    await shot("failure.png").catch(() => {});
    console.log("page console:\n" + page.console.slice(-40).join("\n"));
  }
} finally {
  if (browser) await browser.close();
  server.close();
}

writeFileSync(join(options.out, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log("figures: " + JSON.stringify(figures));
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
