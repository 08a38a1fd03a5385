// The program's windows on the page as the tests see them: where the panel
// and the view stand, the view's picture held against the one `quillmere
// --render` (QUILLMERE_PROGRAM, the native program) draws of the same values,
// to the bit, and the error box closed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { readBitmap } from './Bitmap.mjs';

export const panel = { x: 38, y: 90, width: 312, height: 285 };
export const view = { x: 350, y: 90, width: 500, height: 505 };

// The view shows the picture from its client area's (1, 1) on, but for the
// picture's last row and column, which the frame covers, as on the desktop.
export const shown = { x: 1, y: 1, width: view.width - 1, height: view.height - 1 };

// The pictures --render draws, in a scratch folder of their own.
export class References {
  #scratch = mkdtempSync(join(tmpdir(), 'quillmere-page-'));

  // The picture of the stored values changed by the options (--alpha 10 ...).
  rendered(...options) {
    const file = join(this.#scratch, 'reference.bmp');
    execFileSync(process.env.QUILLMERE_PROGRAM, ['--render', file, ...options]);
    return readBitmap(file);
  }

  remove() {
    rmSync(this.#scratch, { recursive: true, force: true });
  }
}

// How many pixels of the picture (RGBA rows, from its (0, 0) on) differ from
// the reference, and the first of them; null for none.
export function pictureDifference(picture, reference, from = { x: 0, y: 0 }, size = reference) {
  let count = 0, first = null;
  for (let y = 0; y < size.height; ++y) {
    for (let x = 0; x < size.width; ++x) {
      const at = ((from.y + y) * picture.width + from.x + x) * 4, to = (y * reference.width + x) * 4;
      if ([0, 1, 2].every(channel => picture.pixels[at + channel] === reference.pixels[to + channel]))
        continue;
      if (count++ === 0)
        first = `(${x}, ${y}) of the picture shows rgb(${picture.pixels.slice(at, at + 3)}), ` +
                `--render drew rgb(${reference.pixels.slice(to, to + 3)})`;
    }
  }
  return count === 0 ? null : `${count} pixels differ; the first, ${first}`;
}

// The same for what the view window shows (its pixels as pixelsAt reads them).
export function difference(pixels, reference) {
  return pictureDifference({ width: view.width, pixels }, reference, shown, shown);
}

// The view's client area where the page has it, if not where it stands
// before the page scrolls.
export async function expectViewShows(page, reference, at = view) {
  let last = null;
  await page.waitForFrames(async () => {
    last = difference(await page.pixelsAt(at.x, at.y), reference);
    return last === null;
  }, 'the picture', 120).catch(() => {});
  assert.equal(last, null, 'the view shows what --render draws');
}

// Return on the open box (its OK button); the page has the two windows again.
export async function dismissTheErrorBox(page) {
  await page.waitForFrames(async () => (await page.windows()).length === 3, 'the error box');
  await page.press('Enter');
  await page.waitForFrames(async () => (await page.windows()).length === 2, 'the box to close');
}
