// The web version's frame pacing and worst frame, measured in headless Chromium: whole
// barbell rounds at normal speed and with the processor throttled (the DevTools protocol's
// Emulation.setCPUThrottlingRate), each from the page's own record of its animation
// frames: the frames that ran no step or two or more (the man shown twice, or a step
// skipped), the callback times, and the frame that builds the game-over panel. Figures,
// not checks: they depend on the machine. Build the page first (scripts/web.sh).
//
//   node bench/web_frame_pacing.mjs --site build/web/site [--chromium PATH] [--rates 1,4,6]
//        [--seconds 30] [--out FILE.json] [--frames DIR]
//
// --frames writes each round's record (timestamp, steps, callback ms per frame) to
// DIR/barbell_<rate>x.json. --profile N samples the page's main thread during each round
// and prints the N functions it spent most time in, and the share of the sound's
// decoding and mixing (the WebAssembly's names are there only in a build linked with
// --profiling-funcs).
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { Browser } from "../tests/web/cdp.mjs";
import { frameFigures, loadPage, openStations, playBarbellRound, serveSite, tapImage,
         tapUntilGone, waitForImage } from "../tests/web/game_page.mjs";

const options = { chromium: "/usr/bin/chromium", rates: "1,4,6", seconds: "30" };
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].slice(2)] = process.argv[i + 1];
if (!options.site) throw new Error("--site is required (the folder scripts/web.sh built)");
const rates = options.rates.split(",").map(Number);

// Self time by function over a sampled profile: the top `top`, and the share of the busy
// (not idle) time spent decoding and mixing sound.
function profileFigures(profile, top) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  let busy = 0;
  const counts = new Map();
  for (const id of profile.samples) counts.set(id, (counts.get(id) ?? 0) + 1);
  for (const [id, n] of counts) {
    const name = byId.get(id).callFrame.functionName || "(anonymous)";
    if (name === "(idle)" || name === "(program)") continue;
    busy += n;
    self.set(name, (self.get(name) ?? 0) + n);
  }
  const sound = /mp3|mpg|Mix_|mix_channels|music_|SDL_AudioStream|SDL_Convert|SDL_Resample|SDL_Mix|audio/i;
  let soundSamples = 0;
  for (const [name, n] of self) if (sound.test(name)) soundSamples += n;
  const share = (n) => Number((100 * n / Math.max(1, busy)).toFixed(2));
  return {
    busySamples: busy,
    soundSharePercent: share(soundSamples),
    top: [...self].sort((a, b) => b[1] - a[1]).slice(0, top).map(([name, n]) => `${share(n)}% ${name}`),
  };
}

const { server, url } = await serveSite(resolve(options.site));
const { browser, page } = await Browser.launch(options.chromium, { width: 480, height: 800 });
const results = {};
try {
  await page.send("Runtime.enable");
  await page.send("Page.enable");
  await page.send("Emulation.setDeviceMetricsOverride",
                  { width: 480, height: 800, deviceScaleFactor: 1, mobile: true });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await loadPage(page, url, false);
  await openStations(page, 2);
  await tapImage(page, "start1.png");
  await waitForImage(page, "anniu2.png");
  for (const rate of rates) {
    await page.send("Emulation.setCPUThrottlingRate", { rate });
    if (options.profile) {
      await page.send("Profiler.enable");
      await page.send("Profiler.setSamplingInterval", { interval: 200 });
      await page.send("Profiler.start");
    }
    const round = await playBarbellRound(page, { playSeconds: Number(options.seconds) });
    if (options.profile) {
      const { profile } = await page.send("Profiler.stop");
      results[`${rate}x profile`] = profileFigures(profile, Number(options.profile));
      console.log(`${rate}x profile: ` + JSON.stringify(results[`${rate}x profile`], null, 1));
    }
    await page.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    const f = frameFigures(round.frames, round.gameOverFrame);
    if (options.frames) {
      mkdirSync(options.frames, { recursive: true });
      writeFileSync(join(options.frames, `barbell_${rate}x.json`), JSON.stringify(round.frames) + "\n");
    }
    results[`${rate}x`] = { ...f, pacerMismatches: round.mismatches, pushes: round.pushes };
    console.log(`${rate}x: ${f.frames} frames, ${f.steps} steps; no step ${f.noStep}, two or more ` +
                `${f.twoOrMoreSteps} (${(100 * f.offShare).toFixed(2)} %; the browser delivered ${f.lateFrames} ` +
                `frames a display frame or more late); steady frames not one ` +
                `step ${f.steadyFramesNotOneStep} of ${f.steadyFrames}; callback mean ` +
                `${f.meanWorkMs.toFixed(2)} ms, p95 ${f.p95WorkMs.toFixed(2)} ms, max ` +
                `${f.maxWorkMs.toFixed(2)} ms; game-over frame ${f.gameOverFrameMs?.toFixed(2)} ms (worst while the panel grows ${f.gameOverPanelMaxMs?.toFixed(2)} ms); ` +
                `pacer replay mismatches ${round.mismatches}`);
    await tapUntilGone(page, "ok1.png");
    await waitForImage(page, "done1.png", 60000);
    await tapUntilGone(page, "done1.png");
    await waitForImage(page, "anniu2.png");
  }
} finally {
  await browser.close();
  server.close();
}
if (options.out) writeFileSync(options.out, JSON.stringify(results, null, 2) + "\n");
