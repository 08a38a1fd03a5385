#!/usr/bin/env node
// The page of the web build in headless Chromium (tests/web/support/):
// the time from opening the page to both windows drawn, what the page
// downloads (and gzipped, as a web server compresses it), how many redraws
// a drag across the picture makes a second, and how long a press of Start
// takes. Medians of the runs.
// Usage: bench/web-page.mjs [page folder]   (default build-wasm/page)
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { PageSession } from '../tests/web/support/PageSession.mjs';

const folder = process.argv[2] ?? 'build-wasm/page';
const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

let raw = 0, gzipped = 0;
for (const name of readdirSync(folder)) {
  const data = readFileSync(join(folder, name));
  raw += data.length;
  gzipped += gzipSync(data, { level: 9 }).length;
}
console.log(`The page downloads ${(raw / 1e6).toFixed(1)} MB, ${(gzipped / 1e6).toFixed(1)} MB gzipped`);

// From the navigation's start (the page's time origin) to the panel's canvas
// holding pixels, in the page's own clock.
const loads = [];
for (let run = 0; run < 5; ++run) {
  const page = await PageSession.open(folder);
  await page.waitForFrames(() => page.evaluate(`(() => {
    const canvas = document.querySelector('#qt-shadow-container').shadowRoot.querySelector('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return data.some(value => value !== 0);
  })()`), 'the panel drawn');
  loads.push(await page.evaluate('performance.now()'));
  if (run < 4)
    await page.close();
  else
    globalThis.lastPage = page;
}
console.log(`Opening the page to both windows drawn: ${median(loads).toFixed(0)} ms (on 127.0.0.1)`);

// A drag with the left button turns the patch a degree per 2 pixels: every
// move of 2 pixels is a redraw. Chromium hands the page one mouse move a
// frame, so this is at most the display's rate (60 a second headless).
const page = globalThis.lastPage;
const rates = [], dragScript = [];
await page.click(38 + 216, 90 + 95);
for (let run = 0; run < 6; ++run) {
  const moves = 60;
  const start = performance.now(), script = await page.scriptSeconds();
  // To the right and back, within the angles' range (1 to 89 degrees).
  const step = run % 2 === 0 ? 2 : -2;
  await page.drag(run % 2 === 0 ? 560 : 680, 340, moves, step);
  rates.push(moves / ((performance.now() - start) / 1000));
  dragScript.push((await page.scriptSeconds() - script) * 1000 / moves);
}
console.log(`Dragging across the picture: ${median(rates).toFixed(0)} redraws per second, ` +
            `each move ${median(dragScript).toFixed(1)} ms of the page's scripts and wasm ` +
            `(${(1000 / median(dragScript)).toFixed(0)} a second were the display no limit)`);
// A press of Start: what the page's scripts and its wasm spend on it, the
// whole redraw and the repaint.
const presses = [];
for (let run = 0; run < 21; ++run) {
  const script = await page.scriptSeconds();
  await page.click(38 + 216, 90 + 95);
  presses.push((await page.scriptSeconds() - script) * 1000);
}
console.log(`A press of Start: ${median(presses).toFixed(1)} ms of the page's scripts and wasm`);
await page.close();
