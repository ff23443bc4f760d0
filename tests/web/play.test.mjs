// A new player's first level in the browser build, played by touch in headless Chromium on a
// phone's viewport: the page loads to its first frame; a tap takes the middle packet and a
// drag opens its flaps; the assembly takes taps (the sport legs, the strong body); tap to play
// starts the race, which a drag steers sideways; the racer runs into the base, done completes
// the level and the next tap opens Level2. The page is hidden (the app pause: the game saves
// and the files go to IndexedDB) and reloaded: it resumes at Level2 with every stored event
// still there. Screenshots of the packet, the assembly and the race are written to
// build/web-test/shots/ and must be neither blank nor alike.
//
// The touches are those of tests/launcher/headless_new_player.sh, as fractions of the canvas
// from its top-left corner (the script's are from the bottom).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import * as h from "./harness.mjs";

const SHOTS = path.join(h.DRIVER, "shots");
const progression = (s, status, name) =>
  s.events.some((e) => e.kind === "progression" && e.status === status && e.name === name);

async function shot(page, name) {
  const file = path.join(SHOTS, `${name}.png`);
  const png = await page.screenshot({ path: file });
  return { name, file, img: h.readPng(png) };
}

async function main() {
  fs.mkdirSync(SHOTS, { recursive: true });
  const server = await h.serve();
  const { browser, context } = await h.launch();
  let page, log = [];
  try {
    // The local ad network fills every ad: the interstitial before level 2 is its page.
    ({ page, log } = await h.open(context, `${server.url}?arg=--ads&arg=always&arg=--seed&arg=1`));
    const firstMs = await h.firstFrame(page);
    let s = await h.status(page);
    assert.equal(s.scene, "Level1", "a new player starts at level 1");
    assert.deepEqual(s.window, [h.PHONE.width, h.PHONE.height], "the canvas fills the phone's page");
    assert.deepEqual(s.drawable, [h.PHONE.width * h.PHONE.deviceScaleFactor,
                                  h.PHONE.height * h.PHONE.deviceScaleFactor],
                     "the drawing buffer has the device's pixels");
    console.log(`first frame after ${firstMs.toFixed(0)} ms`);
    // The loading bar followed the packed assets to the end, and is gone with the first frame.
    const shown = await page.evaluate(() => ({
      loaded: window.mfPage.loaded, overlay: getComputedStyle(document.getElementById("loading")).display }));
    assert.ok(shown.loaded.length > 0 && shown.loaded[shown.loaded.length - 1] === 1,
              `the loading bar showed the assets' progress: ${JSON.stringify(shown.loaded)}`);
    assert.equal(shown.overlay, "none", "the loading screen is gone once the game shows");

    // The packet: a tap takes the middle one, a drag across opens its flaps.
    const at = await h.clock(page);
    await at(1.0);
    await h.tap(page, 0.5, 0.6);
    await at(3.0);
    const packet = await shot(page, "packet");
    await at(3.5);
    await h.drag(page, [0.15, 0.55], [0.85, 0.55], 0.7);
    const racerBefore = await h.node(page, "Racer");

    // The assembly: the sport legs under the frame, the strip dragged left, the strong body.
    await at(12.0);
    await h.tap(page, 0.5, 0.545);
    await at(14.0);
    const assembly = await shot(page, "assembly");
    await at(14.5);
    // The strip's travel grows with the square of the finger's speed and with the frame time;
    // the browser's frames come at their own pace, so the finger goes a little less far than
    // the launcher's script (0.13) and the body still stops under the frame.
    await h.drag(page, [0.5, 0.545], [0.27, 0.545], 0.33);
    await at(16.5);
    // The body is tapped once the strip has come to rest under the frame; a tap while it
    // still glides finds nothing, and is made again. With the body on, tap to play shows.
    const playShown = async () => (await h.node(page, "TapToPlayButton")).active;
    for (let tries = 0; ; ++tries) {
      await h.tap(page, 0.5, 0.497);
      const end = Date.now() + 3000;
      while (!(await playShown()) && Date.now() < end) await h.frames(page, 0.25);
      if (await playShown()) break;
      assert.ok(tries < 3, "the strong body goes on with a tap, and tap to play shows");
    }
    await h.frames(page, 0.5);

    // Tap to play: the race starts.
    await h.tap(page, 0.5, 0.833);
    s = await h.until(page, "the race to start", (x) => progression(x, "start", "Level1"), 15000);
    // The camera's move and the countdown; then the racer runs.
    const racer = await h.node(page, "Racer");
    assert.ok(racer.found && racer.active, "the racer is in the scene");
    for (let tries = 0; ; ++tries) {
      const a = await h.node(page, "Racer");
      await h.frames(page, 0.5);
      const b = await h.node(page, "Racer");
      if (b.position[2] - a.position[2] > 1.0) break;
      assert.ok(tries < 40, "the racer starts running within 20 s");
    }
    assert.ok(racerBefore.found, "the racer was there before the race");

    // Steering: a finger held and moved a fifth of the width to the right moves the racer
    // to the right (+x: level 1's track runs along +z), back to the left brings it back. A
    // racer that stops to punch through a wall is not steered: such a drag is made again.
    const sideways = async (from, to) => {
      for (let tries = 0; tries < 8; ++tries) {
        const a = await h.node(page, "Racer");
        await h.drag(page, [from, 0.7], [to, 0.7], 0.5);
        const b = await h.node(page, "Racer");
        const moved = { dx: b.position[0] - a.position[0], dz: b.position[2] - a.position[2] };
        // Running all through the drag (a racer at a wall barely moves forward).
        if (moved.dz > 4.0) return moved;
        await h.frames(page, 1.0);
      }
      throw new Error("the racer did not run forward during a drag");
    };
    const right = await sideways(0.5, 0.7);
    const race = await shot(page, "race");
    const left = await sideways(0.7, 0.5);
    console.log(`steering: right ${JSON.stringify(right)}, left ${JSON.stringify(left)}`);
    assert.ok(right.dx > 0.2 && left.dx < -0.2,
              `the drags steer the racer: right ${JSON.stringify(right)}, left ${JSON.stringify(left)}`);

    // The racer crosses the finish line and runs into the base by itself; done (at the foot
    // of the screen) completes the level and the same place then opens the next one.
    await h.until(page, "the finish line", (x) => x.events.some((e) => e.name === "level_start:1:3"), 90000);
    const tapUntil = async (what, check, seconds) => {
      for (let t = 0; ; t += 2) {
        await h.tap(page, 0.5, 0.833);
        await h.frames(page, 2.0);
        const x = await h.status(page);
        if (check(x)) return x;
        assert.ok(t < seconds, `${what} within ${seconds} s of taps: ${JSON.stringify(x)}`);
      }
    };
    await tapUntil("done", (x) => progression(x, "complete", "Level1"), 40);
    // The next level opens after an interstitial (the local ad network always fills): the ad
    // page, closed by a tap on its close button at the top right.
    let adPage = null;
    const pageShown = async () => (await h.node(page, "Page")).active;
    for (let t = 0; !adPage; t += 2) {
      await h.tap(page, 0.5, 0.833);
      await h.frames(page, 2.0);
      if (await pageShown()) adPage = await shot(page, "ad_page");
      assert.ok(t < 20, "the interstitial's page shows within 20 s of taps");
    }
    await h.tap(page, 0.881, 0.108);
    await h.frames(page, 1.0);
    assert.ok(!(await pageShown()), "a tap on the close button closes the ad page");
    s = await h.until(page, "Level2 to open", (x) => x.scene === "Level2", 20000);

    // The app pause: the page goes hidden, the game saves and its files go to IndexedDB.
    const copies = s.storageCopies;
    await h.fakeVisibility(page, true);
    s = await h.until(page, "the files to be kept", (x) => x.storageCopies > copies && !x.storageBusy, 10000);
    assert.ok(s.hidden, "the game heard the page go hidden");
    const stored = s.events;
    assert.ok(stored.length >= 4, `events were stored: ${JSON.stringify(stored)}`);

    // A reload (the same origin) resumes at the saved level with the stored events.
    await page.reload();
    await h.firstFrame(page);
    s = await h.status(page);
    assert.equal(s.scene, "Level2", "the reload resumes at the saved level");
    const key = (e) => `${e.kind}/${e.status}/${e.name}`;
    const after = new Map();
    for (const e of s.events) after.set(key(e), (after.get(key(e)) || 0) + 1);
    for (const e of stored) {
      assert.ok((after.get(key(e)) || 0) > 0, `the stored event ${key(e)} is still there`);
      after.set(key(e), after.get(key(e)) - 1);
    }
    assert.ok(progression(s, "complete", "Level1"), "the completed level's event is kept");

    // The screenshots: each shows a picture, and no two are alike.
    const shots = [packet, assembly, race, adPage];
    for (const x of shots) {
      const v = h.variety(x.img);
      console.log(`${x.name}: deviation ${v.deviation.toFixed(1)}, ${v.colours} colours (${x.file})`);
      assert.ok(v.deviation > 12 && v.colours > 40, `${x.name} is not blank: ${JSON.stringify(v)}`);
    }
    for (let i = 0; i < shots.length; ++i)
      for (let j = i + 1; j < shots.length; ++j) {
        const d = h.difference(shots[i].img, shots[j].img);
        console.log(`${shots[i].name} vs ${shots[j].name}: ${d.toFixed(1)}`);
        assert.ok(d > 8, `${shots[i].name} and ${shots[j].name} differ (${d.toFixed(1)})`);
      }
    console.log("browser play test: passed");
  } catch (e) {
    if (page) await page.screenshot({ path: path.join(SHOTS, "failure.png") }).catch(() => {});
    console.error(log.slice(-30).join("\n"));
    throw e;
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(`browser play test: FAILED: ${e.stack || e}`);
  process.exit(1);
});
