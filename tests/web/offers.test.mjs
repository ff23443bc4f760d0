// The lucky wheel and the ad-loading window by touch in the browser, in headless Chromium on a
// phone's viewport, from a player at level 2 with no video to be had (the local ad network
// in mode "never"): drags bring the strip's gift box under the frame, a tap on it opens the
// wheel, a tap on its spin asks for a video; none comes, so the ad-loading window shows; its
// try-again button, once it may be pressed, says the video is not ready, and its close button
// closes it.
//
// The places come from the game: an interface node's position is its place on the screen, and
// the gift box, a part on the strip, is where the main camera shows it; drags bring it under
// the frame by where the game says it is.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import * as h from "./harness.mjs";

// level2.save is `marrowfen save write tests/web/level2.save < tests/web/level2.json`.
const SAVE = path.join(path.dirname(new URL(import.meta.url).pathname), "level2.save");

// Taps an interface node where the game draws it (screen pixels, bottom-left origin).
async function tapNode(page, name) {
  const n = await h.node(page, name);
  assert.ok(n.found && n.active, `${name} is on the screen`);
  const s = await h.status(page);
  await h.tap(page, n.position[0] / s.screen[0], 1 - n.position[1] / s.screen[1]);
}
const active = async (page, name) => (await h.node(page, name)).active === true;
async function until(page, what, check, seconds) {
  const end = Date.now() + seconds * 1000;
  while (!(await check())) {
    assert.ok(Date.now() < end, `${what} within ${seconds} s`);
    await h.frames(page, 0.2);
  }
}

async function main() {
  const server = await h.serve();
  const { browser, context } = await h.launch();
  let page, log = [];
  try {
    ({ page, log } = await h.open(context, `${server.url}?arg=--ads&arg=never&arg=--seed&arg=1`));
    await h.firstFrame(page);
    // The player's save into the data folder (and so into IndexedDB); the reload reads it.
    const bytes = [...fs.readFileSync(SAVE)];
    await page.evaluate((b) => FS.writeFile("/data/gamesave.save", new Uint8Array(b)), bytes);
    await h.until(page, "the save to be kept", (s) => !s.storageBusy, 10000);
    await page.reload();
    await h.firstFrame(page);
    assert.equal((await h.status(page)).scene, "Level2", "the player is at level 2");
    await h.frames(page, 1.0);

    // The strip: the gift box (the special head) under the frame. A drag moves the strip by
    // slots, more the faster the finger, and it settles on one; the next drag goes by where
    // the game shows the box (its place through the main camera, screen pixels).
    const screen = (await h.status(page)).screen;
    const box = async () => (await h.node(page, "PickHead7Special")).screen;
    // How far a drag throws depends on the frame time too (the same drag throws farther on a
    // slower machine), so the drag's length follows what the last one did: shorter after one
    // that threw the box past the frame, longer after one that did not move it.
    let length = 0.2, last = null;
    const seen = [];
    for (let tries = 0; ; ++tries) {
      const off = (await box())[0] - screen[0] / 2;
      if (Math.abs(off) < screen[0] * 0.12) break;
      seen.push(Math.round(off));
      assert.ok(tries < 20, `the gift box comes under the frame (px off after each drag: ${seen})`);
      if (last !== null && Math.abs(off - last) < 2) length = Math.min(length * 1.3, 0.48);
      else if (last !== null && Math.sign(off) !== Math.sign(last) && Math.abs(off) >= Math.abs(last) * 0.8)
        length *= 0.7;
      last = off;
      const far = Math.abs(off) > screen[0] * 0.37;
      const to = 0.5 + (off < 0 ? 1 : -1) * (far ? 0.48 : length);
      await h.drag(page, [0.5, 0.45], [to, 0.45], far ? 0.4 : 0.3);
      await h.frames(page, 1.5);
    }
    const at = await box();
    await h.tap(page, at[0] / screen[0], 1 - at[1] / screen[1]);
    await until(page, "the lucky wheel", () => active(page, "LuckyWheel"), 5);
    await h.frames(page, 1.0);
    const wheel = await page.screenshot({ path: path.join(h.DRIVER, "shots", "lucky_wheel.png") });

    // Spin: a video is asked for, none comes: the ad-loading window.
    await tapNode(page, "SpinButton");
    await until(page, "the ad-loading window", () => active(page, "AdLoading"), 5);
    await h.frames(page, 0.5);
    const loading = await page.screenshot({ path: path.join(h.DRIVER, "shots", "ad_loading.png") });
    const d = h.difference(h.readPng(wheel), h.readPng(loading));
    assert.ok(d > 4, `the ad-loading window shows over the wheel (${d.toFixed(1)})`);

    // Try again, once the window lets it be pressed: still no video, the window says so.
    let tries = 0;
    while (!(await active(page, "NotReady"))) {
      assert.ok(tries++ < 12, "try again says the video is not ready");
      await h.frames(page, 1.0);
      await tapNode(page, "AdLoadingTryAgain");
      await h.frames(page, 0.3);
    }
    assert.ok(await active(page, "AdLoading"), "the window stays while no video comes");

    // Close.
    await tapNode(page, "AdLoadingClose");
    await until(page, "the window to close", async () => !(await active(page, "AdLoading")), 5);
    const s = await h.status(page);
    const offers = s.events.filter((e) => e.kind === "design" && e.name.startsWith("rv:")).map((e) => e.name);
    console.log(`offer events: ${offers.join(", ")}`);
    assert.ok(offers.some((n) => n.startsWith("rv:attempt:")) && offers.some((n) => n.startsWith("rv:failure:")),
              "the offer was tried and failed, as the events say");
    console.log("browser offers test: passed");
  } catch (e) {
    if (page) await page.screenshot({ path: path.join(h.DRIVER, "shots", "offers-failure.png") }).catch(() => {});
    console.error(log.slice(-20).join("\n"));
    throw e;
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(`browser offers test: FAILED: ${e.stack || e}`);
  process.exit(1);
});
