// The browser build's figures, in headless Chromium on its software renderer (SwiftShader):
// the time from the page's start to the game's first frame (a new visitor: nothing cached,
// an empty IndexedDB), and the frame rate in the heaviest race (level 30, the largest scene)
// on the phone's viewport of the tests (360 x 640 at 1.5) and on one of a pixel ratio of 3.
// The page is given the save of a player at level 30 (written by the desktop launcher,
// `marrowfen save write`), then the race is started by taps as the launcher's tests do.
// Prints one JSON object.
//
// usage: node bench/web/bench.mjs SAVE_FILE
import fs from "node:fs";
import * as h from "../../tests/web/harness.mjs";

const saveFile = process.argv[2];
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function firstFrameMs(url) {
  const { browser, context } = await h.launch();
  try {
    const { page } = await h.open(context, url);
    return await h.firstFrame(page);
  } finally {
    await browser.close();
  }
}

async function raceFps(url, phone, saveBytes) {
  const { browser, context } = await h.launch(phone);
  try {
    let { page } = await h.open(context, url);
    await h.firstFrame(page);
    // The player's save goes into the data folder (and so into IndexedDB); the reload reads it.
    await page.evaluate((bytes) => FS.writeFile("/data/gamesave.save", new Uint8Array(bytes)), [...saveBytes]);
    await h.until(page, "the save to be kept", (s) => !s.storageBusy, 10000);
    await page.reload();
    await h.firstFrame(page);
    const at = await h.clock(page);
    await at(0.8);
    await h.tap(page, 0.5, 0.45);     // the head under the frame
    await at(2.5);
    await h.tap(page, 0.5, 0.8333);   // tap to play
    await at(3.0);
    await h.tap(page, 0.5, 0.545);    // auto equip, on the start warning
    await h.until(page, "the race to start",
                  (s) => s.events.some((e) => e.kind === "progression" && e.status === "start"), 20000);
    await page.waitForTimeout(6000);  // the countdown
    const a = await h.status(page), t0 = Date.now();
    await page.waitForTimeout(5000);
    // MF_BENCH_SHOT=DIR: what the race looked like halfway, to look at.
    if (process.env.MF_BENCH_SHOT)
      await page.screenshot({ path: `${process.env.MF_BENCH_SHOT}/race-${phone.deviceScaleFactor}.png` });
    await page.waitForTimeout(5000);
    const b = await h.status(page), t1 = Date.now();
    return { scene: b.scene, drawable: b.drawable, fps: ((b.frames - a.frames) * 1000) / (t1 - t0),
             frameMs: b.frameMs, drawMs: b.drawMs };
  } finally {
    await browser.close();
  }
}

const server = await h.serve();
try {
  const loads = [];
  for (let i = 0; i < 3; ++i) loads.push(await firstFrameMs(`${server.url}?arg=--ads&arg=never`));
  const save = fs.readFileSync(saveFile);
  const url = `${server.url}?arg=--ads&arg=never&arg=--seed&arg=1`;
  const phone = await raceFps(url, h.PHONE, save);
  const dense = await raceFps(url, { ...h.PHONE, deviceScaleFactor: 3 }, save);
  console.log(JSON.stringify({ firstFrameMs: { median: median(loads), runs: loads },
                               race: { phone, dense } }));
} finally {
  await server.close();
}
