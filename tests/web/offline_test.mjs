// The web version as an installed app, in headless Chromium: the page is installable (its
// manifest as the browser reads it, the service worker active with the build's files kept),
// a reload with the network cut starts the game from the kept copy, which plays a yoga round
// and keeps the progress; then a second build on the server is announced on the page while
// the first one goes on running, and takes over on the next start with the same profile.
//
//   node offline_test.mjs --site DIR --chromium PATH --src DIR --out DIR
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { appendFileSync, cpSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Browser, Page, sleep } from "./cdp.mjs";
import { sendFile } from "./game_page.mjs";

const options = {};
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].slice(2)] = process.argv[i + 1];
for (const name of ["site", "chromium", "src", "out"]) {
  if (!options[name]) throw new Error(`--${name} is required`);
}
mkdirSync(options.out, { recursive: true });
const W = 480, H = 800;

// --- the server: its folder can be swapped for another build, and its network cut (every
// connection dropped unanswered, as when the machine goes offline)
let root = options.site;
let cut = false;
let requestsWhileCut = 0;
const server = createServer((req, res) => {
  if (cut) {
    ++requestsWhileCut;
    req.socket.destroy();
    return;
  }
  sendFile(root, req, res);
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const url = `http://127.0.0.1:${server.address().port}/index.html`;

const figures = {};
const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

let browser;
let page;
const tmp = mkdtempSync(join(tmpdir(), "ft-offline-"));

async function preparePage(p) {
  await p.send("Runtime.enable");
  await p.send("Page.enable");
  await p.send("Emulation.setDeviceMetricsOverride",
               { width: W, height: H, deviceScaleFactor: 1, mobile: true });
  await p.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  for (const type of ["accelerometer", "linear-acceleration", "gyroscope"]) {
    await p.send("Emulation.setSensorOverrideEnabled", { enabled: true, type });
    await p.send("Emulation.setSensorOverrideReadings",
                 { type, reading: { xyz: { x: 0, y: 0, z: type === "accelerometer" ? g : 0 } } });
  }
}
async function waitForGame(p, what) {
  await p.waitFor("!window.ftLeaving && window.ftPage && ftPage.state !== 'loading'", what, 60000);
  check(await p.eval("ftPage.state") === "running", `${what}: the game runs`);
  await p.waitFor("ftPage.frames() > 0", `${what}: the first frame`);
}
async function load(p, how) {
  const start = Date.now();
  await p.eval("window.ftLeaving = true").catch(() => {});
  if (how === "reload") await p.send("Page.reload");
  else await p.send("Page.navigate", { url });
  await waitForGame(p, how === "reload" ? "the reload" : "the visit");
  return Date.now() - start;
}
/// The build of the worker running the page, asked through a message channel.
async function workerBuild(p) {
  return p.eval(`new Promise((resolve) => {
    const c = navigator.serviceWorker.controller;
    if (!c) { resolve(null); return; }
    const channel = new MessageChannel();
    channel.port1.onmessage = (e) => resolve(e.data);
    c.postMessage("build", [channel.port2]);
  })`);
}
async function tapImage(name, index = 1, timeoutMs = 30000) {
  const where = `ftPage.findImage(${JSON.stringify(name)}, ${index})`;
  let at = await page.waitFor(where, `${name} (${index}) on screen`, timeoutMs);
  for (let tries = 0; tries < 50; ++tries) {
    await sleep(150);
    const q = await page.eval(where);
    if (q && Math.abs(q.x - at.x) < 0.5 && Math.abs(q.y - at.y) < 0.5) break;
    if (q) at = q;
  }
  await page.tap(at.x, at.y);
}
async function tapUntilGone(name, timeoutMs = 30000) {
  await tapImage(name, 1, timeoutMs);
  for (let tries = 0; tries < 8; ++tries) {
    await sleep(700);
    const at = await page.eval(`ftPage.findImage(${JSON.stringify(name)}, 1)`);
    if (!at) return;
    await page.tap(at.x, at.y);
  }
  throw new Error(`${name} stays after taps`);
}
const g = 9.80665;
async function setGravityPush(x, y, z) {
  await page.send("Emulation.setSensorOverrideReadings",
                  { type: "accelerometer", reading: { xyz: { x, y, z } } });
}
async function stored(key) { return page.eval(`ftPage.stored(${JSON.stringify(key)}, -1)`); }

try {
  ({ browser, page } = await Browser.launch(options.chromium, { width: W, height: H }));
  await preparePage(page);

  // --- the first visit: installable, and the whole build kept
  figures.firstVisitMs = await load(page, "navigate");
  await page.waitFor("navigator.serviceWorker.controller && navigator.serviceWorker.controller.state === 'activated'",
                     "the service worker to take charge of the page", 60000);
  const firstBuild = await workerBuild(page);
  check(/^[0-9a-f]{16}$/.test(firstBuild ?? ""), `the service worker is active (build ${firstBuild})`);
  const kept = await page.eval(`caches.keys().then(async (names) => ({ names,
    files: (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) }))`);
  check(kept.names.length === 1 && kept.names[0] === `fitness-trail-${firstBuild}`,
        `one cache, named after the build (${kept.names})`);
  for (const f of ["/index.html", "/index.js", "/index.wasm", "/index.data", "/page.js", "/config.js"]) {
    check(kept.files.includes(f), `the cache keeps ${f}`);
  }
  const manifest = await page.send("Page.getAppManifest");
  check(manifest.errors.length === 0 && manifest.url.endsWith("/manifest.webmanifest"),
        `the browser reads the manifest (${manifest.url}; errors ${JSON.stringify(manifest.errors)})`);
  const m = JSON.parse(manifest.data || "{}");
  check(m.name === "Fitness Trail" && m.display === "fullscreen" && m.orientation === "portrait",
        `the manifest names the game, full screen, portrait (${m.name}, ${m.display}, ${m.orientation})`);
  const icons = m.icons ?? [];
  check(icons.some((i) => parseInt(i.sizes, 10) >= 144), `an icon large enough to install (${JSON.stringify(icons.map((i) => i.sizes))})`);
  for (const i of icons) {
    const r = await page.eval(`fetch(${JSON.stringify(i.src)}).then((r) => r.ok && r.headers.get("Content-Type"))`);
    check(r === "image/png", `the icon ${i.src} is there`);
  }
  const installable = await page.send("Page.getInstallabilityErrors").catch(() => null);
  if (installable) {
    check(installable.installabilityErrors.length === 0,
          `Chromium finds the page installable (${JSON.stringify(installable.installabilityErrors)})`);
  }

  // --- a player who has just opened yoga (station 6), as the earlier stations leave it
  const progress = { BLINKID: 5, CURSTAGEID: 5, PLAY_GAME_ID: 4, ISBLINK: 0, GAMEPLAYED: 10,
                     GAME_CALORIE: 25 + 50 + 120 + 200 + 400 };
  for (const [key, value] of Object.entries(progress)) {
    await page.eval(`ftPage.testStore(${JSON.stringify(key)}, ${value})`);
  }
  await page.waitFor("!ftPage.saving()", "the progress to reach the browser's storage");

  // --- offline: the reload comes from the kept copy, and the progress is there
  cut = true;
  await page.send("Network.enable");
  await page.send("Network.emulateNetworkConditions",
                  { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  figures.offlineReloadMs = await load(page, "reload");
  check(await workerBuild(page) === firstBuild, "the reload without a network runs the kept build");
  check(await stored("GAME_CALORIE") === progress.GAME_CALORIE && await stored("BLINKID") === progress.BLINKID,
        "the progress is there without a network");
  check(await stored("GAME_YOGA_BESTSCORE") === -1, "no yoga round played yet");

  // --- and a whole yoga round plays: the pictures and sounds are the kept ones
  await tapImage("start1.png");
  await page.waitFor("ftPage.findImage('anniu2.png', 6)", "the yoga station's button");
  await tapImage("anniu2.png", 6);
  await tapImage("next1.png");
  await page.waitFor("ftPage.scene() && ftPage.findImage('ren1.png', 1) && !ftPage.findImage('iphone.png', 1)",
                     "the yoga round to start", 30000);
  await shot("offline_1_yoga.png");
  await setGravityPush(-g, 0, 0);
  await page.waitFor("ftPage.findImage('ok1.png', 1)", "the yoga round to end", 60000);
  await setGravityPush(0, 0, g);
  await tapUntilGone("ok1.png");
  await tapImage("done1.png", 1, 60000);
  await page.waitFor("ftPage.findImage('anniu2.png', 1)", "the map after the round");
  await page.waitFor("!ftPage.saving()", "the round's progress to reach the browser's storage");
  const yogaBest = await stored("GAME_YOGA_BESTSCORE");
  check(yogaBest >= 0, `the round played offline is stored (best ${yogaBest})`);
  await shot("offline_2_map_after.png");
  figures.requestsWhileCut = requestsWhileCut;

  // --- a second build on the server: announced, not mixed in, and started next time
  cut = false;
  await page.send("Network.emulateNetworkConditions",
                  { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  const second = join(tmp, "site");
  cpSync(options.site, second, { recursive: true });
  appendFileSync(join(second, "page.js"), "\nwindow.ftSecondBuild = true;\n");
  writeBuild(second);
  root = second;
  await load(page, "navigate");
  await page.waitFor("document.getElementById('update-note')", "the page to say an update is ready", 60000);
  await shot("offline_3_update_ready.png");
  check(await page.eval("window.ftSecondBuild === undefined") && await workerBuild(page) === firstBuild,
        "the page goes on with the first build whole while the second waits");
  const both = await page.eval("caches.keys()");
  check(both.length === 2, `the second build is kept beside the first (${both})`);

  // The next start: the game's page closed, and opened again in the same profile. The old
  // build's worker hands over once no page of it is left, on the browser's own time: the new
  // start waits for that, as a player's later one would, watching the workers' states.
  const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
  const versions = new Map();
  browser.on((message) => {
    if (message.sessionId !== sessionId || message.method !== "ServiceWorker.workerVersionUpdated") return;
    for (const v of message.params.versions) versions.set(v.versionId, v.status);
  });
  const blank = new Page(browser, sessionId);
  await blank.send("ServiceWorker.enable");
  await browser.send("Target.closeTarget", { targetId: await pageTarget(targetId) });
  page = blank;
  await preparePage(page);
  const due = Date.now() + 60000;
  for (;;) {
    const states = [...versions.values()];
    if (states.includes("redundant") && states.includes("activated") &&
        !states.includes("installed") && !states.includes("activating")) break;
    if (Date.now() > due) throw new Error(`the second build never took over (${JSON.stringify([...versions])})`);
    await sleep(100);
  }
  await load(page, "navigate");
  const secondBuild = (await page.eval("window.ftSecondBuild === true")) ? await workerBuild(page) : null;
  check(secondBuild && secondBuild !== firstBuild, `the next start runs the second build (${secondBuild})`);
  check(JSON.stringify(await page.eval("caches.keys()")) === JSON.stringify([`fitness-trail-${secondBuild}`]),
        "the first build's cache is gone");
  check(await page.eval("!document.getElementById('update-note')"), "no update note on the new build");
  check(await stored("GAME_YOGA_BESTSCORE") === yogaBest && await stored("GAME_CALORIE") >= progress.GAME_CALORIE,
        "the progress is kept across the update");
  await shot("offline_4_second_build.png");

  // --- a third build, started at once from the note: the page starts again on it
  const third = join(tmp, "site3");
  cpSync(second, third, { recursive: true });
  appendFileSync(join(third, "page.js"), "\nwindow.ftThirdBuild = true;\n");
  writeBuild(third);
  root = third;
  await load(page, "navigate");
  const note = await page.waitFor(
    "(() => { const n = document.getElementById('update-note'); if (!n) return null;" +
    " const r = n.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()",
    "the note on the second build", 60000);
  await page.eval("window.ftLeaving = true");
  await page.tap(note.x, note.y);
  await waitForGame(page, "the restart from the note");
  check(await page.eval("window.ftThirdBuild === true") && await workerBuild(page) !== secondBuild,
        "tapping the note starts the new build at once");
  check((await page.eval("caches.keys()")).length === 1, "one cache again after the restart");
} catch (e) {
  failures.push(e.message);
  console.log(`FAIL ${e.message}`);
  if (page) {
    await shot("offline_failure.png").catch(() => {});
    console.log("page console:\n" + page.console.slice(-40).join("\n"));
  }
} finally {
  if (browser) await browser.close();
  server.close();
  rmSync(tmp, { recursive: true, force: true });
}

/// Writes the worker of the site in `dir` as the build does.
function writeBuild(dir) {
  execFileSync("cmake", [`-DFT_SITE_DIR=${dir}`, `-DFT_WORKER_TEMPLATE=${join(options.src, "web/sw.js.in")}`,
                         "-P", join(options.src, "web/OfflineCache.cmake")], { stdio: "inherit" });
}

/// The page target other than `keep` (the game's page before the new start).
async function pageTarget(keep) {
  const { targetInfos } = await browser.send("Target.getTargets");
  return targetInfos.find((t) => t.type === "page" && t.targetId !== keep).targetId;
}

async function shot(name) {
  writeFileSync(join(options.out, name), await page.screenshot());
}

writeFileSync(join(options.out, "offline_figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log("figures: " + JSON.stringify(figures));
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
