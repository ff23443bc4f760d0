// What the browser tests and the browser benchmark share: a static server for build/web on
// 127.0.0.1, Debian's Chromium through playwright-core with a phone's viewport and touch, touches
// and drags at fractions of the game's canvas, the game's status, and a PNG reader for
// screenshots.
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";

export const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
export const SITE = process.env.MF_WEB_SITE || path.join(ROOT, "build/web");
export const DRIVER = process.env.MF_WEB_DRIVER || path.join(ROOT, "build/web-test");

// A phone held upright: 360 × 640 CSS pixels at a device pixel ratio of 1.5 (540 × 960
// pixels, the desktop window's size: the game's drags, measured in pixels a frame, then go as
// far as the launcher's input scripts make them go).
export const PHONE = { width: 360, height: 640, deviceScaleFactor: 1.5 };

export function findChromium() {
  if (process.env.MF_CHROMIUM) return process.env.MF_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  return "";
}

const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                ".wasm": "application/wasm", ".data": "application/octet-stream" };

// Serves the site; resolves to { url, close() }. The port stays for the whole test, so the
// page's IndexedDB (kept per origin) survives its reloads.
export function serve(dir = SITE) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(dir, name === "/" ? "index.html" : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                         "Cache-Control": "no-cache" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => new Promise((done) => server.close(done)),
    }));
  });
}

export async function launch(phone = PHONE) {
  const require = createRequire(path.join(DRIVER, "package.json"));
  const { chromium } = require("playwright-core");
  const args = ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update",
                "--no-first-run", "--disable-sync", "--disable-quic"];
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });
  const context = await browser.newContext({
    viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.deviceScaleFactor, isMobile: true, hasTouch: true,
  });
  return { browser, context };
}

// A page of the game, with what it logs kept for a failure's message.
export async function open(context, url) {
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => log.push(`pageerror: ${e.message}`));
  await page.goto(url);
  return { page, log };
}

export async function firstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => window.mfPage.firstFrameMs !== null || window.mfPage.failed,
                             null, { timeout });
  const p = await page.evaluate(() => window.mfPage);
  if (p.failed) throw new Error(`the game failed to start: ${p.failed}`);
  return p.firstFrameMs;
}

export const status = (page) => page.evaluate(() => window.mfStatus());
export const node = (page, name) =>
  page.evaluate((n) => JSON.parse(Module.ccall("mf_node", "string", ["string"], [n])), name);

// The canvas's rectangle in CSS pixels; touches go to fractions of it (top-left origin).
async function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
}

async function cdp(page) {
  if (!page.__cdp) page.__cdp = await page.context().newCDPSession(page);
  return page.__cdp;
}

export async function tap(page, fx, fy) {
  const b = await canvasBox(page);
  await page.touchscreen.tap(b.x + fx * b.w, b.y + fy * b.h);
}

// The page's next animation frame after the one it is on.
async function nextFrame(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

// One finger from one fraction of the canvas to another over `seconds`, one move a frame (as
// a finger on a phone is sampled: the game reads how far it went in each frame).
export async function drag(page, from, to, seconds) {
  const steps = Math.max(2, Math.round(seconds * 60));
  const b = await canvasBox(page);
  const at = (t) => ({ x: b.x + (from[0] + (to[0] - from[0]) * t) * b.w,
                       y: b.y + (from[1] + (to[1] - from[1]) * t) * b.h, id: 1 });
  const session = await cdp(page);
  await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at(0)] });
  for (let i = 1; i <= steps; ++i) {
    await nextFrame(page);
    await session.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [at(i / steps)] });
  }
  await nextFrame(page);
  await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// Waits until `check(status)` holds; the last status goes into the error.
export async function until(page, what, check, timeout = 30000) {
  const end = Date.now() + timeout;
  let s;
  for (;;) {
    s = await status(page);
    if (check(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; status ${JSON.stringify(s)}`);
    await page.waitForTimeout(100);
  }
}

// Game seconds pass at the page's frame rate: waits for `seconds` of frames at 60 a second.
export async function frames(page, seconds, timeout = 120000) {
  const start = (await status(page)).frames;
  const want = start + Math.round(seconds * 60);
  // The frame loop steps by real time (at most 0.1 s a frame): at low frame rates game time
  // still passes in real time, so real time bounds the wait as well.
  const end = Date.now() + seconds * 1000;
  await until(page, `${seconds} s of frames`, (s) => s.frames >= want || Date.now() >= end, timeout);
}

// A clock of game seconds from a moment of the page: at(t) waits until t seconds of frames
// (60 a second) have passed since the clock was made, or t real seconds at lower frame rates.
export async function clock(page) {
  const start = { frames: (await status(page)).frames, ms: Date.now() };
  return async (t) => {
    await until(page, `game second ${t}`,
                (s) => s.frames - start.frames >= Math.round(t * 60) || Date.now() - start.ms >= t * 1000,
                t * 1000 + 60000);
  };
}

export async function fakeVisibility(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible",
                                                         configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// --- PNG ---------------------------------------------------------------------------------
// Decodes an 8-bit RGB or RGBA, non-interlaced PNG (what Chromium's screenshots are) into
// { width, height, channels, data }.
export function readPng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buffer.length) {
    const len = buffer.readUInt32BE(pos);
    const kind = buffer.toString("latin1", pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + len);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("only 8-bit, non-interlaced PNGs");
      type = body[9];
    } else if (kind === "IDAT") idat.push(body);
    else if (kind === "IEND") break;
    pos += 12 + len;
  }
  const channels = type === 6 ? 4 : type === 2 ? 3 : 0;
  if (!channels) throw new Error(`PNG colour type ${type} is not RGB(A)`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const data = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = data.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? data.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = up[i];
      const c = i >= channels ? up[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 255;
    }
  }
  return { width, height, channels, data };
}

// How much the picture varies: the standard deviation of its luminance (0 for one colour),
// and the number of distinct colours among its pixels (to 5 bits a channel).
export function variety(img) {
  let sum = 0, sq = 0;
  const colours = new Set();
  const n = img.width * img.height;
  for (let i = 0; i < n; ++i) {
    const o = i * img.channels;
    const r = img.data[o], g = img.data[o + 1], b = img.data[o + 2];
    const l = 0.299 * r + 0.587 * g + 0.114 * b;
    sum += l;
    sq += l * l;
    colours.add(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
  }
  const mean = sum / n;
  return { deviation: Math.sqrt(Math.max(0, sq / n - mean * mean)), colours: colours.size };
}

// The mean difference of two pictures of one size, per channel, 0 to 255.
export function difference(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 255;
  let total = 0, count = 0;
  for (let i = 0; i < a.width * a.height; ++i)
    for (let c = 0; c < 3; ++c) {
      total += Math.abs(a.data[i * a.channels + c] - b.data[i * b.channels + c]);
      ++count;
    }
  return total / count;
}
