// The web build's page in headless Chromium, beside this machine's program:
// the windows where a desktop without a window manager has them, Start's
// picture the same to the bit as `quillmere --render` of the same values,
// an error box that says what went wrong and after which the program goes
// on, and what a screen reader finds on the page.
// Environment: QUILLMERE_PAGE, the page's folder; QUILLMERE_PROGRAM, the
// native program that draws the reference pictures.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { PageSession } from './support/PageSession.mjs';
import {
  References, difference, dismissTheErrorBox, expectViewShows, panel, shown, view,
} from './support/Screen.mjs';

// Places on the panel, from its client area's top left.
const startButton = { x: 197 + 19, y: 85 + 10 };
const leftEdge = { x: 193 + 20, y: 33 + 10 };
const rightEdge = { x: 239 + 20, y: 33 + 10 };
const bottomEdge = { x: 193 + 20, y: 59 + 10 };

let page, references;

before(async () => {
  references = new References();
  page = await PageSession.open(process.env.QUILLMERE_PAGE);
});

after(async () => {
  await page?.close();
  references?.remove();
});

const rendered = (...options) => references.rendered(...options);

function onPanel(place) {
  return [panel.x + place.x, panel.y + place.y];
}

async function replaceText(place, text) {
  await page.click(...onPanel(place));
  await page.press('a', { ctrl: true });
  await page.type(text);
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
  await expectViewShows(page, reference);
});

test('Start draws the picture --render draws of the stored values', async () => {
  await page.click(...onPanel(startButton));
  await expectViewShows(page, rendered());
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
  await dismissTheErrorBox(page);

  await replaceText(leftEdge, '-300');
  await page.click(...onPanel(startButton));
  await expectViewShows(page, rendered());
});

test('a box that a click out of an edit opens takes the keyboard', async () => {
  // Edges of ±1e308: the top edge that leaving the left one works out overflows.
  await replaceText(rightEdge, '1e308');
  await replaceText(leftEdge, '-1e308');
  const before = page.output.length;
  await page.click(...onPanel(bottomEdge));
  await page.waitForFrames(async () => (await page.windows()).length === 3, 'the error box');
  assert.deepEqual(page.output.slice(before), ['Floating point overflow.']);
  await dismissTheErrorBox(page);

  // Leaving the bottom edge for the left one works the top edge out again,
  // with the same edges: the same box. Then the left edge takes a value
  // whose top edge fits, and the right another.
  await page.click(...onPanel(leftEdge));
  await dismissTheErrorBox(page);
  await page.press('a', { ctrl: true });
  await page.type('-300');
  await replaceText(rightEdge, '200');
  await page.click(...onPanel(startButton));
  await expectViewShows(page, rendered('--x2', '200'));
});

test('a drag and the arrow keys turn the patch, and Home restores the view', async () => {
  // A click gives the picture the keyboard; away from where the drag
  // starts, whose press would else be the click's second, a double click.
  await page.click(view.x + 100, view.y + 100);
  await page.press('Home');
  await expectViewShows(page, rendered());
  // A degree a 2 pixels: 20 to the right turns the horizontal angle from 20 down to 10.
  await page.drag(view.x + 250, view.y + 250, 10, 2);
  await expectViewShows(page, rendered('--alpha', '10'));
  for (const key of ['Right', 'Right', 'Right', 'Up', 'Up'])
    await page.press(key);
  await expectViewShows(page, rendered('--alpha', '13', '--beta', '32'));
  await page.press('Home');
  await expectViewShows(page, rendered());
});

test('the wheel zooms about the point under the pointer', async () => {
  // Under the image's (250, 255) the stored window has its world origin: a
  // notch up narrows each edge's distance from it by 1.25.
  await page.wheel(view.x + shown.x + 250, view.y + shown.y + 255, -120);
  await expectViewShows(page, rendered('--x1', '-240', '--x2', '240', '--y1', '-240'));
  await page.press('Home');
  await expectViewShows(page, rendered());
});

test('in a browser window smaller than both windows the page scrolls to them', async () => {
  const small = await PageSession.open(process.env.QUILLMERE_PAGE, { width: 700, height: 600 });
  try {
    assert.deepEqual(await small.evaluate(`[innerWidth, innerHeight]`), [700, 457]);
    assert.deepEqual(await small.evaluate(`[document.documentElement.scrollWidth,
                                            document.documentElement.scrollHeight]`),
                     [view.x + view.width + 20, view.y + view.height + 20]);
    // The wheel over the page's background scrolls it; Start, clicked where
    // it then is, draws; the wheel over the view zooms and scrolls nothing.
    await small.wheel(20, 450, 100);
    await small.waitForFrames(async () => await small.evaluate('scrollY') === 100, 'a scroll');
    await small.click(panel.x + startButton.x, panel.y + startButton.y - 100);
    const scrolled = { x: view.x, y: view.y - 100 };
    await expectViewShows(small, rendered(), scrolled);
    await small.wheel(view.x + shown.x + 250, view.y + shown.y + 255 - 100, -120);
    await expectViewShows(small, rendered('--x1', '-240', '--x2', '240', '--y1', '-240'), scrolled);
    assert.equal(await small.evaluate('scrollY'), 100);
  } finally {
    await small.close();
  }
});

// Last: the elements a screen reader is shown stand over the windows.
test('a screen reader finds each control by its name, and sets and presses them', async () => {
  assert.deepEqual(await page.accessibleControls(),
                   [0, 1].map(() => ({ role: 'button', name: 'Enable Screen Reader', value: '' })),
                   'each window offers its controls to a screen reader');
  // Either button turns the reader's view on for the whole page.
  await page.onAccessibleElement('Enable Screen Reader', 'element.click()');
  await page.click(view.x + 100, view.y + 100);
  await page.press('Home');
  const spin = (name, value) => ({ role: 'spinbutton', name, value: String(value) });
  // The edges' texts reach the reader once they change.
  const edge = name => ({ role: 'textbox', name });
  const weights = [];
  for (let i = 0; i < 4; ++i)
    for (let j = 0; j < 4; ++j)
      weights.push(spin(`Weight m${i}${j}, row ${i}, column ${j}`, 100));
  const atStart = [spin('Horizontal angle', 20), spin('Vertical angle', 30),
                   edge('Left edge'), edge('Right edge'), edge('Bottom edge'), edge('Top edge'),
                   { role: 'button', name: 'Start', value: '' },
                   { role: 'button', name: 'Exit', value: '' }, ...weights];
  let found;
  const withoutEdgeTexts = controls => controls.map(({ role, name, value }) =>
    (role === 'textbox' ? { role, name } : { role, name, value }));
  await page.waitForFrames(async () => {
    found = withoutEdgeTexts(await page.accessibleControls());
    return JSON.stringify(found) === JSON.stringify(atStart);
  }, 'the controls for a screen reader').catch(() => {});
  assert.deepEqual(found, atStart);
  assert.ok((await page.accessibleTexts()).includes('Picture of the surface'));

  // A turn of the patch reaches the reader as the angle's new value.
  await page.press('Right');
  await page.waitForFrames(async () => (await page.accessibleControls())[0].value === '21',
                           'the new angle for a screen reader');
  await expectViewShows(page, rendered('--alpha', '21'));
  // An edge typed into the panel reaches the reader as the edge's text.
  await replaceText(leftEdge, '-250');
  const leftEdgeText = async () =>
    (await page.accessibleControls()).find(control => control.name === 'Left edge').value;
  await page.waitForFrames(async () => await leftEdgeText() === '-250',
                           'the typed edge for a screen reader').catch(() => {});
  assert.equal(await leftEdgeText(), '-250');
  // A weight typed as a screen reader types it; Start pressed as it presses it.
  await page.onAccessibleElement('Weight m11, row 1, column 1',
                                 `element.value = '250';
                                  element.dispatchEvent(new Event('change'));`);
  await page.onAccessibleElement('Start', 'element.click()');
  await expectViewShows(page, rendered('--alpha', '21', '--x1', '-250', '--weight', '11=250'));

  // The error box's text and its button reach the reader too.
  await replaceText(leftEdge, '300');
  await page.onAccessibleElement('Start', 'element.click()');
  await page.waitForFrames(async () => (await page.accessibleTexts()).includes(
    'Floating point division by zero.'), 'the error text for a screen reader');
  assert.ok((await page.accessibleControls()).some(({ role, name }) =>
    role === 'button' && name === 'OK'), 'the box\'s button for a screen reader');
  await dismissTheErrorBox(page);
});
