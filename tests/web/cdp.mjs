// A small DevTools-protocol client for a headless Chromium it starts itself, talking over
// the browser's debugging pipe (file descriptors 3 and 4): no sockets, no packages.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export class Browser {
  static async launch(executable, { width = 480, height = 800, extraArgs = [] } = {}) {
    const profile = mkdtempSync(join(tmpdir(), "ft-chromium-"));
    const args = [
      "--headless=new", "--remote-debugging-pipe", "--no-first-run", "--no-default-browser-check",
      "--disable-extensions", "--disable-background-networking", "--disable-sync",
      "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
      "--disable-backgrounding-occluded-windows", "--autoplay-policy=no-user-gesture-required",
      "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      `--window-size=${width},${height}`, `--user-data-dir=${profile}`, ...extraArgs,
    ];
    // Chromium's sandbox needs user namespaces, which containers and root often lack.
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    // Its own process group, so closing ends the helper processes that write the profile too.
    const child = spawn(executable, [...args, "about:blank"],
                        { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"], detached: true });
    const browser = new Browser(child, profile);
    const { targetInfos } = await browser.send("Target.getTargets");
    const page = targetInfos.find((t) => t.type === "page");
    const { sessionId } = await browser.send("Target.attachToTarget",
                                             { targetId: page.targetId, flatten: true });
    return { browser, page: new Page(browser, sessionId) };
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = "";
    this.exited = false;
    let buffered = "";
    child.stdio[4].on("data", (chunk) => {
      buffered += chunk.toString("utf8");
      let end;
      while ((end = buffered.indexOf("\0")) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.dispatch(message);
      }
    });
    child.stderr.on("data", (d) => { this.stderr = (this.stderr + d).slice(-20000); });
    child.on("exit", () => {
      this.exited = true;
      for (const { reject } of this.pending.values()) reject(new Error("the browser ended"));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiter = this.pending.get(message.id);
      if (!waiter) return;
      this.pending.delete(message.id);
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const l of this.listeners) l(message);
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error("the browser ended"));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  on(listener) { this.listeners.push(listener); }

  async close() {
    if (!this.exited) {
      try { await Promise.race([this.send("Browser.close"), sleep(3000)]); } catch { /* gone */ }
      if (!this.exited) this.child.kill("SIGKILL");
      await Promise.race([new Promise((r) => this.child.once("exit", r)), sleep(3000)]);
    }
    try { process.kill(-this.child.pid, "SIGKILL"); } catch { /* the group has ended */ }
    // A helper process may still be finishing a write into the profile for a moment; the
    // folder is only a temporary one, so one that cannot be removed is reported, not fatal.
    for (let attempt = 0;; ++attempt) {
      try {
        rmSync(this.profile, { recursive: true, force: true });
        return;
      } catch (e) {
        if (attempt >= 50) {
          console.error(`could not remove the browser profile ${this.profile}: ${e.message}`);
          return;
        }
        await sleep(200);
      }
    }
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    browser.on((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Runtime.consoleAPICalled") {
        this.console.push(m.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
      } else if (m.method === "Runtime.exceptionThrown") {
        this.console.push("exception: " + (m.params.exceptionDetails.exception?.description ??
                                           m.params.exceptionDetails.text));
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  /// The value of a JavaScript expression in the page (promises are awaited).
  async eval(expression) {
    const r = await this.send("Runtime.evaluate",
                              { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) {
      throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ??
                                         r.exceptionDetails.text}`);
    }
    return r.result.value;
  }

  /// Polls `expression` until it is truthy; its value, or an error naming `what`.
  async waitFor(expression, what, timeoutMs = 30000) {
    const due = Date.now() + timeoutMs;
    for (;;) {
      const v = await this.eval(expression).catch(() => undefined);
      if (v) return v;
      if (Date.now() > due) throw new Error(`timed out waiting for ${what}`);
      await sleep(50);
    }
  }

  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }

  /// One finger down and up at a point in CSS pixels.
  async tap(x, y) {
    const points = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
    await sleep(40);
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  async click(x, y) {
    const base = { x, y, button: "left", clickCount: 1 };
    await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
    await this.send("Input.dispatchMouseEvent", { type: "mousePressed", ...base });
    await sleep(40);
    await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", ...base });
  }

  async key(key, code, keyCode) {
    const base = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await this.send("Input.dispatchKeyEvent", { type: "rawKeyDown", ...base });
    await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
  }

  /// A key that types a character (Enter, Space) as a keyboard sends it: its press as well,
  /// which is what a focused button acts on.
  async typeKey(key, code, keyCode, text) {
    const base = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await this.send("Input.dispatchKeyEvent", { type: "keyDown", text, ...base });
    await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
  }
}

export function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }
