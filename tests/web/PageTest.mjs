// The web build's page in headless Chromium, beside this machine's program:
// the windows where a desktop without a window manager has them, Start's
// picture the same to the bit as `quillmere --render` of the same values,
// and an error box that says what went wrong and after which the program
// goes on.
// Environment: QUILLMERE_PAGE, the page's folder; QUILLMERE_PROGRAM, the
// native program that draws the reference pictures.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PageSession } from './support/PageSession.mjs';
import { difference, expectViewShows as viewShows, panel, rendered as renderedIn, shown, view }
  from './support/ViewPicture.mjs';

// Places on the panel, from its client area's top left.
const startButton = { x: 197 + 19, y: 85 + 10 };
const leftEdge = { x: 193 + 20, y: 33 + 10 };
const rightEdge = { x: 239 + 20, y: 33 + 10 };
const bottomEdge = { x: 193 + 20, y: 59 + 10 };

let page, scratch;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'quillmere-page-'));
  page = await PageSession.open(process.env.QUILLMERE_PAGE);
});

after(async () => {
  await page?.close();
  rmSync(scratch, { recursive: true, force: true });
});

const rendered = (...options) => renderedIn(scratch, ...options);
const expectViewShows = reference => viewShows(page, reference);

function onPanel(place) {
  return [panel.x + place.x, panel.y + place.y];
}

async function replaceText(place, text) {
  await page.click(...onPanel(place));
  await page.press('a', { ctrl: true });
  await page.type(text);
}

// Return on the open box (its OK button); the page has the two windows again.
async function dismissTheErrorBox() {
  await page.waitForFrames(async () => (await page.windows()).length === 3, 'the error box');
  await page.press('Enter');
  await page.waitForFrames(async () => (await page.windows()).length === 2, 'the box to close');
}

test('both windows stand where a desktop without a window manager has them', async () => {
  assert.equal(await page.evaluate('devicePixelRatio'), 1);
  const pixelSized = ({ width, height }) => ({ pixelWidth: width, pixelHeight: height });
  assert.deepEqual(await page.windows(), [{ ...panel, ...pixelSized(panel) },
                                          { ...view, ...pixelSized(view) }]);
});

test('the keyboard starts on Start, as on the desktop: Space draws the picture', async () => {
  const reference = rendered();
  assert.notEqual(difference(await page.pixelsAt(view.x, view.y), reference), null,
                  'the view is empty before Start');
  await page.press('Space');
  await expectViewShows(reference);
});

test('Start draws the picture --render draws of the stored values', async () => {
  await page.click(...onPanel(startButton));
  await expectViewShows(rendered());
});

test('an error box says what went wrong, and the program goes on after it', async () => {
  // The left edge made the right one's: the picture's scale is then a
  // division by zero.
  await replaceText(leftEdge, '300');
  const before = page.output.length;
  await page.click(...onPanel(startButton));
  await page.waitForFrames(async () => (await page.windows()).length === 3, 'the error box');
  await page.waitForFrames(async () => page.output.slice(before).some(line => line.includes(
    'Floating point division by zero.')), 'the error text on the standard error stream', 60);
  await dismissTheErrorBox();

  await replaceText(leftEdge, '-300');
  await page.click(...onPanel(startButton));
  await expectViewShows(rendered());
});

test('a box that a click out of an edit opens takes the keyboard', async () => {
  // Edges of ±1e308: the top edge that leaving the left one works out overflows.
  await replaceText(rightEdge, '1e308');
  await replaceText(leftEdge, '-1e308');
  const before = page.output.length;
  await page.click(...onPanel(bottomEdge));
  await page.waitForFrames(async () => (await page.windows()).length === 3, 'the error box');
  assert.deepEqual(page.output.slice(before), ['Floating point overflow.']);
  await dismissTheErrorBox();

  // Leaving the bottom edge for the left one works the top edge out again,
  // with the same edges: the same box. Then the left edge takes a value
  // whose top edge fits, and the right another.
  await page.click(...onPanel(leftEdge));
  await dismissTheErrorBox();
  await page.press('a', { ctrl: true });
  await page.type('-300');
  await replaceText(rightEdge, '200');
  await page.click(...onPanel(startButton));
  await expectViewShows(rendered('--x2', '200'));
});

test('a drag and the arrow keys turn the patch, and Home restores the view', async () => {
  // A click gives the picture the keyboard; away from where the drag
  // starts, whose press would else be the click's second, a double click.
  await page.click(view.x + 100, view.y + 100);
  await page.press('Home');
  await expectViewShows(rendered());
  // A degree a 2 pixels: 20 to the right turns the horizontal angle from 20 down to 10.
  await page.drag(view.x + 250, view.y + 250, 10, 2);
  await expectViewShows(rendered('--alpha', '10'));
  for (const key of ['Right', 'Right', 'Right', 'Up', 'Up'])
    await page.press(key);
  await expectViewShows(rendered('--alpha', '13', '--beta', '32'));
  await page.press('Home');
  await expectViewShows(rendered());
});

test('the wheel zooms about the point under the pointer', async () => {
  // Under the image's (250, 255) the stored window has its world origin: a
  // notch up narrows each edge's distance from it by 1.25.
  await page.wheel(view.x + shown.x + 250, view.y + shown.y + 255, -120);
  await expectViewShows(rendered('--x1', '-240', '--x2', '240', '--y1', '-240'));
  await page.press('Home');
  await expectViewShows(rendered());
});
