#!/usr/bin/env node
// Opens the page in headless Chromium, as the browser tests do, presses
// Start and saves a picture of the page's top left, both windows in it, once
// the view shows the scene. Usage: scripts/page-screenshot.mjs
// [page-folder] [output.png]; `make web` builds the folder.
import { writeFileSync } from 'node:fs';
import { PageSession } from '../tests/web/support/PageSession.mjs';

const [folder = 'build-wasm/page', output = 'docs/page-screenshot.png'] = process.argv.slice(2);
const page = await PageSession.open(folder);
try {
  await page.press('Space');
  // The picture's first line is drawn by the time the view is no longer
  // blank; the whole scene a frame later, as a redraw paints once.
  await page.waitForFrames(async () => (await page.pixelsAt(350, 90)).some(
    (channel, index) => index % 4 !== 3 && channel < 128), 'the picture');
  await page.waitForFrames(async () => true, 'a frame');
  writeFileSync(output, await page.screenshot({ x: 0, y: 0, width: 890, height: 635 }));
  console.log(`saved ${output}`);
} finally {
  await page.close();
}
