// The page's files and clipboard in headless Chromium, beside this machine's
// program: the picture's context menu, Copy onto the browser's clipboard and
// Save As as a download of its PNG; scene files opened through the browser's
// file picker or a drop and saved as downloads; a file that is no scene file
// refused with the desktop's message; undo and redo. Every picture is held
// against `quillmere --render` to the bit.
// Environment: QUILLMERE_PAGE, the page's folder; QUILLMERE_PROGRAM, the
// native program that draws the reference pictures.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { PageSession } from './support/PageSession.mjs';
import { decodePng } from './support/Png.mjs';
import {
  References, expectViewShows as viewShows, pictureDifference, shown, view,
} from './support/Screen.mjs';

let page, scratch, downloads, references;

before(async () => {
  references = new References();
  scratch = mkdtempSync(join(tmpdir(), 'quillmere-page-files-'));
  downloads = join(scratch, 'downloads');
  mkdirSync(downloads);
  page = await PageSession.open(process.env.QUILLMERE_PAGE);
  await page.keepDownloadsIn(downloads);
  await page.interceptFilePickers();
  await page.allowTheClipboard();
  // The stored scene drawn, as Start draws it.
  await page.press('Space');
  await expectViewShows(rendered());
});

after(async () => {
  await page?.close();
  rmSync(scratch, { recursive: true, force: true });
  references?.remove();
});

const rendered = (...options) => references.rendered(...options);
const expectViewShows = reference => viewShows(page, reference);
const somewhereOnThePicture = [view.x + 120, view.y + 80];

// A scene file of the values, in the scratch folder, written here rather
// than by the program.
function sceneFile(name, { left = '-300', right = '300', bottom = '-300', horizontal = 20,
                           vertical = 30, weights = [] } = {}) {
  const rows = [0, 1, 2, 3].map(i => [0, 1, 2, 3].map(j => weights[i]?.[j] ?? 100));
  const file = join(scratch, name);
  writeFileSync(file, JSON.stringify({ format: 'quillmere-scene', version: 1,
                                       window: { left, right, bottom },
                                       angles: { horizontal, vertical }, weights: rows }));
  return file;
}

function keptFile(name, contents) {
  const file = join(scratch, name);
  writeFileSync(file, contents);
  return file;
}

// What the native program says of the file on its standard error stream,
// without its name's prefix, when --render is asked to draw it.
function nativeMessage(file) {
  const run = spawnSync(resolve(process.env.QUILLMERE_PROGRAM),
                        ['--render', join(scratch, 'x.bmp'), '--scene', basename(file)],
                        { cwd: scratch, encoding: 'utf8' });
  assert.equal(run.status, 2, run.stderr);
  return run.stderr.trim().replace(/^quillmere: /, '');
}

async function windowCount(count, what) {
  await page.waitForFrames(async () => (await page.windows()).length === count, what);
}

// The context menu opened with the right button at the point of the picture
// given, the page's third window. Each opening at a point of its own: a
// press where the one before was would be the second of a double click.
async function openTheMenu(x, y) {
  await page.click(view.x + x, view.y + y, { button: 'right' });
  await windowCount(3, 'the context menu');
  return (await page.windows()).find(window => window.x !== view.x && window.y !== view.y);
}

// The PNG on the browser's clipboard once it shows the reference; the
// difference that stayed when it did not.
async function clipboardDifference(reference) {
  let last = 'no PNG on the clipboard';
  await page.waitForFrames(async () => {
    const png = await page.clipboardPng();
    last = png && pictureDifference(decodePng(png), reference);
    return last === null;
  }, 'the picture on the clipboard', 120).catch(() => {});
  return last;
}

test('the right button and Shift+F10 open the context menu, and the keys work after it', async () => {
  await openTheMenu(100, 80);
  await page.press('Escape');
  await windowCount(2, 'the menu to close');
  // The view has the keyboard again: Right turns the patch.
  await page.press('Right');
  await expectViewShows(rendered('--alpha', '21'));
  await page.press('F10', { shift: true });
  await windowCount(3, 'the context menu');
  await page.press('Escape');
  await windowCount(2, 'the menu to close');
  await page.press('Left');
  await expectViewShows(rendered());
});

test('Copy puts the picture on the browser\'s clipboard as PNG, from the menu and by Ctrl+C', async () => {
  const menu = await openTheMenu(140, 90);
  // Its first entry, Copy.
  await page.click(menu.x + 40, menu.y + 12);
  await windowCount(2, 'the menu to close');
  assert.equal(await clipboardDifference(rendered()), null);
  await page.press('Up');
  await expectViewShows(rendered('--beta', '31'));
  await page.press('c', { ctrl: true });
  assert.equal(await clipboardDifference(rendered('--beta', '31')), null);
});

test('Save As downloads the picture as PNG under the name the desktop proposes', async () => {
  await page.press('Right');
  const reference = rendered('--alpha', '21', '--beta', '31');
  await expectViewShows(reference);
  await page.press('e', { ctrl: true });
  const saved = await page.nextDownload('the picture');
  assert.equal(saved.name, 'surface-21-31.png');
  assert.equal(pictureDifference(decodePng(saved.contents), reference), null);
  // From the menu too: Save As is its second entry.
  await openTheMenu(180, 100);
  await page.press('Down');
  await page.press('Down');
  await page.press('Enter');
  const again = await page.nextDownload('the picture from the menu');
  assert.equal(again.name, 'surface-21-31.png');
  assert.deepEqual(again.contents, saved.contents);
});

test('Save Scene downloads a scene file that --render --scene draws as the page shows it', async () => {
  // A notch of the wheel where the stored window has its world origin gives
  // the edges new texts.
  await page.wheel(view.x + shown.x + 250, view.y + shown.y + 255, -120);
  await expectViewShows(rendered('--alpha', '21', '--beta', '31',
                                 '--x1', '-240', '--x2', '240', '--y1', '-240'));
  const pixels = await page.pixelsAt(view.x, view.y);
  await page.press('s', { ctrl: true });
  const saved = await page.nextDownload('the scene');
  assert.equal(saved.name, 'surface-21-31.quillmere');
  const reference = rendered('--scene', keptFile('saved.quillmere', saved.contents));
  assert.equal(pictureDifference({ width: view.width, pixels }, reference, shown, shown), null);
  await page.press('s', { ctrl: true, shift: true });
  const savedAs = await page.nextDownload('the scene saved as');
  assert.equal(savedAs.name, 'surface-21-31.quillmere');
  assert.deepEqual(savedAs.contents, saved.contents);
});

test('Open Scene takes a file from the browser\'s file picker and shows its scene', async () => {
  const tilted = sceneFile('tilted.quillmere', {
    left: '-1.5e2', right: '250', bottom: ' -90', horizontal: 45, vertical: 12,
    weights: [[100, 300], [0, 100, 480], [], [100, 100, 100, 2]] });
  await page.press('o', { ctrl: true });
  await page.chooseFile(tilted);
  await expectViewShows(rendered('--scene', tilted));
  // Save then keeps the opened file's name.
  await page.press('s', { ctrl: true });
  const saved = await page.nextDownload('the opened scene');
  assert.equal(saved.name, 'tilted.quillmere');
  await expectViewShows(rendered('--scene', keptFile('resaved.quillmere', saved.contents)));
});

test('a file that is no scene file shows the desktop\'s message and keeps the scene', async () => {
  const tilted = join(scratch, 'tilted.quillmere');
  const cases = [
    keptFile('notes.quillmere', '{"format": "quillmere-scene", "version": 2}'),
    sceneFile('heavy.quillmere', { weights: [[], [100, 600]] }),
    keptFile('empty.quillmere', ''),
  ];
  for (const file of cases) {
    const before = page.output.length;
    await page.press('o', { ctrl: true });
    await page.chooseFile(file);
    await windowCount(3, `the error box of ${file}`);
    assert.deepEqual(page.output.slice(before), [nativeMessage(file)]);
    await page.press('Enter');
    await windowCount(2, 'the box to close');
    await expectViewShows(rendered('--scene', tilted));
  }
});

test('Ctrl+Z brings back the picture before a change, Ctrl+Shift+Z the change', async () => {
  const tilted = join(scratch, 'tilted.quillmere');
  await page.click(...somewhereOnThePicture);
  await page.press('Right');
  const turned = rendered('--scene', tilted, '--alpha', '46');
  await expectViewShows(turned);
  await page.press('z', { ctrl: true });
  await expectViewShows(rendered('--scene', tilted));
  // Before the file was opened: the wheel's window.
  await page.press('z', { ctrl: true });
  await expectViewShows(rendered('--alpha', '21', '--beta', '31',
                                 '--x1', '-240', '--x2', '240', '--y1', '-240'));
  await page.press('z', { ctrl: true, shift: true });
  await page.press('z', { ctrl: true, shift: true });
  await expectViewShows(turned);
});

test('a scene file dropped onto the page is opened, one that is none refused', async () => {
  const dropped = sceneFile('dropped.quillmere', { horizontal: 60, vertical: 70,
                                                   weights: [[], [], [500, 0, 500]] });
  await page.dropFile(...somewhereOnThePicture, dropped);
  await expectViewShows(rendered('--scene', dropped));
  const notes = join(scratch, 'notes.quillmere');
  const before = page.output.length;
  await page.dropFile(...somewhereOnThePicture, notes);
  await windowCount(3, 'the error box');
  assert.deepEqual(page.output.slice(before), [nativeMessage(notes)]);
  await page.press('Enter');
  await windowCount(2, 'the box to close');
  await expectViewShows(rendered('--scene', dropped));
});
