// The browser backend's input as the game sees it, in headless Chromium on a phone's viewport:
// fingers are numbered from 1 (the mouse plays finger 0), several at once keep their own
// numbers and places, a lifted finger ends, and every place is the canvas point in the game's
// screen pixels (bottom-left origin, whatever the device pixel ratio). The page hidden and shown
// again releases the fingers that were down. Cases as a table: the ratio, the points. On a
// wide screen the canvas is an upright column.
import assert from "node:assert/strict";
import * as h from "./harness.mjs";

const ENDED = 3, CANCELED = 4;  // TouchPhase
const CASES = [
  { name: "ratio 1.5", phone: h.PHONE, fingers: [[0.25, 0.75], [0.8, 0.2]] },
  { name: "ratio 3", phone: { ...h.PHONE, deviceScaleFactor: 3 }, fingers: [[0.1, 0.1], [0.5, 0.5], [0.9, 0.6]] },
];

async function touches(page, type, points) {
  const b = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const session = page.__cdp || (page.__cdp = await page.context().newCDPSession(page));
  await session.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([fx, fy], i) => ({ x: b.x + fx * b.w, y: b.y + fy * b.h, id: i + 1 })),
  });
}

// Where a canvas fraction (top-left origin) lands in the game's screen.
const expected = (s, [fx, fy]) => [fx * s.screen[0], (1 - fy) * s.screen[1]];
const near = (a, b, what) =>
  assert.ok(Math.abs(a[0] - b[0]) <= 2 && Math.abs(a[1] - b[1]) <= 2, `${what}: ${a} is not ${b}`);

async function run(c, url) {
  const { browser, context } = await h.launch(c.phone);
  try {
    const { page } = await h.open(context, url);
    await h.firstFrame(page);
    await h.frames(page, 0.5);

    // Every finger down at once: each has its number from 1 and its place.
    await touches(page, "touchStart", c.fingers);
    let s = await h.until(page, "the fingers", (x) => x.touches.length === c.fingers.length, 5000);
    const ids = s.touches.map((t) => t.id).sort();
    assert.deepEqual(ids, c.fingers.map((_, i) => i + 1), `${c.name}: fingers numbered from 1`);
    for (const t of s.touches) near(t.position, expected(s, c.fingers[t.id - 1]), `${c.name}: finger ${t.id}`);

    // The last finger moves; the others stay where they are.
    const moved = c.fingers.map((p, i) => (i === c.fingers.length - 1 ? [p[0] - 0.05, p[1] + 0.05] : p));
    await touches(page, "touchMove", moved);
    s = await h.until(page, "the move", (x) => x.touches.some((t) => t.id === c.fingers.length &&
      Math.abs(t.position[0] - expected(x, moved[moved.length - 1])[0]) <= 2), 5000);
    for (const t of s.touches) near(t.position, expected(s, moved[t.id - 1]), `${c.name}: after the move, finger ${t.id}`);

    // The page hidden: the fingers down are let go (canceled), and none is left.
    await h.fakeVisibility(page, true);
    await h.fakeVisibility(page, false);
    s = await h.until(page, "the fingers to go", (x) => x.touches.every((t) => t.phase === CANCELED || t.phase === ENDED) ||
                      x.touches.length === 0, 5000);
    await touches(page, "touchEnd", []);
    await h.until(page, "no fingers", (x) => x.touches.length === 0, 5000);

    // The mouse plays finger 0, at its place.
    const b = await page.evaluate(() => document.getElementById("canvas").getBoundingClientRect().toJSON());
    await page.mouse.move(b.x + 0.3 * b.width, b.y + 0.4 * b.height);
    await page.mouse.down();
    s = await h.until(page, "the mouse's finger", (x) => x.touches.some((t) => t.id === 0), 5000);
    const mouse = s.touches.find((t) => t.id === 0);
    assert.ok(mouse.phase !== CANCELED && mouse.phase !== ENDED, `${c.name}: the mouse's finger is down`);
    near(mouse.position, expected(s, [0.3, 0.4]), `${c.name}: the mouse`);
    await page.mouse.up();
    await h.until(page, "the mouse's finger to end", (x) => !x.touches.some((t) => t.id === 0), 5000);
    console.log(`${c.name}: ${c.fingers.length} fingers and the mouse as the game sees them`);
  } finally {
    await browser.close();
  }
}

async function main() {
  const server = await h.serve();
  try {
    for (const c of CASES) await run(c, `${server.url}?arg=--ads&arg=never`);
    // On a wide screen the game keeps upright: a portrait column (3:4 at the widest) in the
    // middle, where its touches land as on a phone.
    const { browser, context } = await h.launch({ width: 1000, height: 600, deviceScaleFactor: 1 });
    try {
      const { page } = await h.open(context, `${server.url}?arg=--ads&arg=never`);
      await h.firstFrame(page);
      await h.frames(page, 0.3);
      const s = await h.status(page);
      assert.deepEqual(s.window, [450, 600], "a portrait column of the wide page");
      await touches(page, "touchStart", [[0.5, 0.5]]);
      const t = await h.until(page, "the finger", (x) => x.touches.length === 1, 5000);
      near(t.touches[0].position, expected(t, [0.5, 0.5]), "wide page: the finger");
      await touches(page, "touchEnd", []);
    } finally {
      await browser.close();
    }
    console.log("browser input test: passed");
  } finally {
    await server.close();
  }
}

main().catch((e) => {
  console.error(`browser input test: FAILED: ${e.stack || e}`);
  process.exit(1);
});
