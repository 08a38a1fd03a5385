// Where the page's two windows stand, and the picture the view shows held
// against the one this machine's program draws with --render
// (QUILLMERE_PROGRAM) of the same values, to the bit.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { readBitmap } from './Bitmap.mjs';

export const panel = { x: 38, y: 90, width: 312, height: 285 };
export const view = { x: 350, y: 90, width: 500, height: 505 };

// The view shows the picture from its client area's (1, 1) on, but for the
// picture's last row and column, which the frame covers, as on the desktop.
export const shown = { x: 1, y: 1, width: view.width - 1, height: view.height - 1 };

// The picture --render draws with the options, through a file in the folder.
export function rendered(folder, ...options) {
  const file = join(folder, 'reference.bmp');
  execFileSync(process.env.QUILLMERE_PROGRAM, ['--render', file, ...options]);
  return readBitmap(file);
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

// Waits until the view shows the reference, and fails after many frames.
export async function expectViewShows(page, reference) {
  let last = null;
  await page.waitForFrames(async () => {
    last = difference(await page.pixelsAt(view.x, view.y), reference);
    return last === null;
  }, 'the picture', 120).catch(() => {});
  assert.equal(last, null, 'the view shows what --render draws');
}
