// A scene in the page's address, in headless Chromium beside this machine's
// program: a page opened with one shows its picture, the same to the bit as
// `quillmere --render` of the same values; one whose scene cannot be read
// says what is wrong in the error box and keeps the stored scene; Copy Link
// gives the address of the scene on screen, which opened in a fresh page
// shows the same picture; a link followed in the page's tab opens its scene
// too.
// Environment: QUILLMERE_PAGE, the page's folder; QUILLMERE_PROGRAM, the
// native program that draws the reference pictures.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { PageSession } from './support/PageSession.mjs';
import {
  References, dismissTheErrorBox, expectViewShows, panel, view,
} from './support/Screen.mjs';

// A window, both angles and three weights off the stored values, edges
// with characters that are encoded ("+350", " -200"), as a user would write
// the address by hand.
const scene = {
  fragment: 'v=1&left=-250&right=%2B350&bottom=%20-200&horizontal=35&vertical=50' +
            '&weights=100,100,100,100,100,250,100,100,100,100,100,0,480,100,100,100',
  options: ['--x1', '-250', '--x2', '+350', '--y1', ' -200', '--alpha', '35', '--beta', '50',
            '--weight', '11=250', '--weight', '23=0', '--weight', '30=480'],
};
const startButton = { x: panel.x + 197 + 19, y: panel.y + 85 + 10 };

const pages = [];
let references;

before(() => { references = new References(); });

after(async () => {
  for (const page of pages)
    await page.close();
  references?.remove();
});

async function opened(fragment) {
  const page = await PageSession.open(process.env.QUILLMERE_PAGE, { fragment });
  pages.push(page);
  return page;
}

test('a page opened with a scene in its address shows that scene', async () => {
  const page = await opened(scene.fragment);
  await expectViewShows(page, references.rendered(...scene.options));
});

test('a scene that cannot be read is told in the error box, and the stored one stays', async () => {
  // Had the readable members been taken, Start would draw their window.
  const page = await opened(scene.fragment.replace('vertical=50', 'vertical=90'));
  const error = "the scene in the page's address cannot be read: 'vertical' is 90, outside 1 to 89";
  await page.waitForFrames(async () => page.output.some(line => line.includes(error)),
                          'the error on the standard error stream');
  await dismissTheErrorBox(page);
  await page.click(startButton.x, startButton.y);
  await expectViewShows(page, references.rendered());
});

test("a link with another scene followed in the page's tab loads the page with that scene", async () => {
  const page = await opened(scene.fragment);
  await expectViewShows(page, references.rendered(...scene.options));
  await page.follow(scene.fragment.replace('horizontal=35', 'horizontal=60'));
  await expectViewShows(page, references.rendered(...scene.options, '--alpha', '60'));
});

// The menu of the view cannot open on the page yet (QMenu::exec waits in a
// nested event loop); Copy Link's key is one no browser keeps for itself.
test('Copy Link gives the address of the scene on screen, which shows it in a fresh page', async () => {
  const page = await opened(scene.fragment);
  await page.allowTheClipboard();
  await expectViewShows(page, references.rendered(...scene.options));
  // A click gives the picture the keyboard; two degrees to the right, one up.
  await page.click(view.x + 100, view.y + 100);
  for (const key of ['Right', 'Right', 'Up'])
    await page.press(key);
  const turned = [...scene.options, '--alpha', '37', '--beta', '51'];
  await expectViewShows(page, references.rendered(...turned));
  await page.press('L', { ctrl: true, shift: true });
  let link = '';
  await page.waitForFrames(async () => (link = await page.clipboardText()) !== '', 'the link');
  assert.ok(link.startsWith(`${page.address}#v=1&`), link);
  assert.ok(link.includes('&horizontal=37&vertical=51&'), link);

  const fresh = await opened(link.slice(link.indexOf('#') + 1));
  await expectViewShows(fresh, references.rendered(...turned));
});
