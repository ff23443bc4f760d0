// The browser's kept files when they are bad, in headless Chromium: a save file or an event
// database that holds garbage is set aside beside itself on the next load (and that is kept in
// IndexedDB too), the game starts all the same, and what it stores from then on survives a
// reload. Cases as a table: which file, what it is set aside as.
import assert from "node:assert/strict";
import * as h from "./harness.mjs";

const CASES = [
  { file: "gamesave.save", asideAs: /^gamesave\.save\.corrupt-/ },
  { file: "events.db", asideAs: /^events\.db\.damaged-/ },
];

const files = (page) => page.evaluate(() => FS.readdir("/data").filter((n) => n !== "." && n !== ".."));

async function run(c, url) {
  const { browser, context } = await h.launch();
  try {
    const { page, log } = await h.open(context, url);
    await h.firstFrame(page);
    await h.until(page, "the first files to be kept", (s) => s.storageCopies > 0 && !s.storageBusy, 10000);

    // Garbage in place of the file, kept in IndexedDB as it is.
    await page.evaluate((name) => {
      const bytes = new Uint8Array(4096);
      for (let i = 0; i < bytes.length; ++i) bytes[i] = (i * 131 + 7) & 255;
      FS.writeFile("/data/" + name, bytes);
    }, c.file);
    await h.until(page, "the garbage to be kept", (s) => !s.storageBusy, 10000);

    await page.reload();
    await h.firstFrame(page);
    let s = await h.status(page);
    assert.equal(s.scene, "Level1", `${c.file}: the game starts after a bad file`);
    assert.ok((await files(page)).some((n) => c.asideAs.test(n)),
              `${c.file}: set aside: ${(await files(page)).join(", ")}`);
    await h.frames(page, 1.0);
    await h.until(page, "the new files to be kept", (x) => !x.storageBusy, 10000);
    const stored = (await h.status(page)).events.length;
    assert.ok(stored > 0, `${c.file}: events are stored again`);

    // What was set aside, and what came after, is still there after another reload.
    await page.reload();
    await h.firstFrame(page);
    s = await h.status(page);
    assert.ok((await files(page)).some((n) => c.asideAs.test(n)), `${c.file}: the set-aside file is kept`);
    assert.ok(s.events.length >= stored, `${c.file}: the events stored after it are kept`);
    assert.equal(s.storageProblem, "", `${c.file}: IndexedDB had no problem`);
    console.log(`${c.file}: set aside, the game started, ${s.events.length} events kept`);
    if (log.some((l) => l.startsWith("pageerror"))) throw new Error(log.join("\n"));
  } finally {
    await browser.close();
  }
}

async function main() {
  const server = await h.serve();
  try {
    for (const c of CASES) await run(c, `${server.url}?arg=--ads&arg=never`);
    console.log("browser storage test: passed");
  } finally {
    await server.close();
  }
}

main().catch((e) => {
  console.error(`browser storage test: FAILED: ${e.stack || e}`);
  process.exit(1);
});
