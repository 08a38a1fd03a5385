// The page of the web build served on 127.0.0.1, open in headless Chromium:
// its windows (a canvas each, in the shadow root Qt draws into), the user's
// mouse and keys as the browser delivers them, the pixels of a window and
// what the program wrote to its standard streams; the files the user hands
// it through the browser's file picker or a drop, what it hands the user as
// downloads, and what it puts on the browser's clipboard.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Browser } from './Browser.mjs';
import { servePage } from '../../../scripts/serve-page.mjs';

const windowsExpression = `[...(document.querySelector('#qt-shadow-container')?.shadowRoot
    ?.querySelectorAll('canvas') ?? [])].map(canvas => {
  const box = canvas.getBoundingClientRect();
  return { x: box.x, y: box.y, width: box.width, height: box.height,
           pixelWidth: canvas.width, pixelHeight: canvas.height };
})`;

// Keys by their DOM names, as a keyboard sends them.
const keys = {
  Tab: { code: 'Tab', windowsVirtualKeyCode: 9 },
  Space: { key: ' ', code: 'Space', windowsVirtualKeyCode: 32, text: ' ' },
  Enter: { code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  Escape: { code: 'Escape', windowsVirtualKeyCode: 27 },
  Backspace: { code: 'Backspace', windowsVirtualKeyCode: 8 },
  Home: { code: 'Home', windowsVirtualKeyCode: 36 },
  Left: { key: 'ArrowLeft', code: 'ArrowLeft', windowsVirtualKeyCode: 37 },
  Up: { key: 'ArrowUp', code: 'ArrowUp', windowsVirtualKeyCode: 38 },
  Right: { key: 'ArrowRight', code: 'ArrowRight', windowsVirtualKeyCode: 39 },
  Down: { key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40 },
  End: { code: 'End', windowsVirtualKeyCode: 35 },
  F10: { code: 'F10', windowsVirtualKeyCode: 121 },
};

// The modifier keys, with the protocol's bits of them.
const modifierKeys = {
  alt: { key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18, bit: 1 },
  ctrl: { key: 'Control', code: 'ControlLeft', windowsVirtualKeyCode: 17, bit: 2 },
  shift: { key: 'Shift', code: 'ShiftLeft', windowsVirtualKeyCode: 16, bit: 8 },
};

export class PageSession {
  // The page opened at its address, with a fragment (the text after '#',
  // without it) where one is given, in a browser window of the size given
  // as Browser.launch takes it, if not its own.
  static async open(folder, { fragment, ...window } = {}) {
    const server = await servePage(folder);
    const browser = await Browser.launch(window);
    const address = `http://127.0.0.1:${server.address().port}/`;
    const session = new PageSession(server, browser, address);
    await browser.send('Page.navigate',
                       { url: fragment === undefined ? address : `${address}#${fragment}` });
    await session.waitForFrames(async () => (await session.windows()).length >= 2,
                                'both windows on the page');
    return session;
  }

  #server; #browser; output = [];
  // The page's address without a fragment.
  address;
  // The file inputs the page opened and the downloads it began, in order.
  #fileChoosers = []; #downloads = []; #downloadFolder;

  constructor(server, browser, address) {
    this.#server = server;
    this.#browser = browser;
    this.address = address;
    browser.listen(message => {
      if (message.method === 'Runtime.consoleAPICalled')
        this.output.push(message.params.args.map(arg => arg.value ?? arg.description).join(' '));
      else if (message.method === 'Page.fileChooserOpened')
        this.#fileChoosers.push(message.params);
    });
    browser.listen(message => {
      if (message.method === 'Browser.downloadWillBegin')
        this.#downloads.push({ ...message.params, state: 'inProgress' });
      else if (message.method === 'Browser.downloadProgress')
        for (const download of this.#downloads.filter(({ guid }) => guid === message.params.guid))
          download.state = message.params.state;
    }, { ofTheBrowser: true });
  }

  evaluate(expression) { return this.#browser.evaluate(expression); }

  // The windows' client areas on the page, in CSS pixels, by their left edges.
  async windows() {
    return (await this.evaluate(windowsExpression)).sort((a, b) => a.x - b.x || a.y - b.y);
  }

  // Follows a link to the page with another fragment in its tab, and
  // waits for both windows of the page loaded again.
  async follow(fragment) {
    let loaded = false;
    const stop = this.#browser.listen(message => {
      loaded ||= message.method === 'Page.loadEventFired';
    });
    await this.#browser.send('Page.navigate', { url: `${this.address}#${fragment}` });
    // Frames of the old document, then of the new one; a frame asked for
    // while the old one goes is not drawn.
    for (let frame = 0; !loaded; ++frame) {
      if (frame === 600)
        throw new Error('waited 600 frames for the page to load again');
      await this.evaluate('new Promise(done => requestAnimationFrame(() => done()))').catch(() => {});
    }
    stop();
    await this.waitForFrames(async () => (await this.windows()).length >= 2,
                             'both windows on the page');
  }

  // Waits, a frame of the page at a time, until the condition holds; the
  // frames are counted, not the time, and after many the wait fails.
  async waitForFrames(condition, what, frames = 600) {
    for (let frame = 0; frame < frames; ++frame) {
      if (await condition())
        return;
      await this.evaluate('new Promise(done => requestAnimationFrame(() => done()))');
    }
    throw new Error(`waited ${frames} frames for ${what}`);
  }

  async click(x, y, { button = 'left', modifiers = 0 } = {}) {
    const common = { x, y, button, modifiers, clickCount: 1 };
    const pressed = { ...common, buttons: { left: 1, right: 2, middle: 4 }[button] };
    await this.#browser.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y, modifiers });
    await this.#browser.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...pressed });
    await this.#browser.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...common });
  }

  // A drag with the left button from (x, y), moves steps of the given
  // pixels to the right, each handled before the next.
  async drag(x, y, moves, step) {
    const input = (type, at, extra = {}) => this.#browser.send('Input.dispatchMouseEvent',
      { type, x: at, y, button: 'left', buttons: 1, ...extra });
    await input('mouseMoved', x, { buttons: 0, button: 'none' });
    await input('mousePressed', x, { clickCount: 1 });
    for (let move = 1; move <= moves; ++move)
      await input('mouseMoved', x + move * step);
    await input('mouseReleased', x + moves * step, { clickCount: 1 });
  }

  // The wheel turned at (x, y) by deltaY pixels, as a mouse's wheel sends
  // them: up, away from the user, is negative.
  async wheel(x, y, deltaY) {
    await this.#browser.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.#browser.send('Input.dispatchMouseEvent',
                             { type: 'mouseWheel', x, y, deltaX: 0, deltaY });
  }

  // A key by its DOM name (Tab, Enter, F10, a letter), with the modifiers
  // asked for (ctrl, shift, alt) held down around it, as a keyboard sends
  // them: Qt's web platform misses Shift+F10 without Shift's own press.
  async press(key, { ctrl = false, shift = false, alt = false } = {}) {
    const held = Object.entries({ alt, ctrl, shift }).filter(([, down]) => down)
                       .map(([name]) => modifierKeys[name]);
    let modifiers = 0;
    for (const { bit, ...modifier } of held) {
      modifiers |= bit;
      await this.#browser.send('Input.dispatchKeyEvent', { ...modifier, type: 'rawKeyDown', modifiers });
    }
    const named = keys[key] ?? {
      key: shift ? key.toUpperCase() : key,
      code: /[0-9]/.test(key) ? `Digit${key}` : key === '-' ? 'Minus' : `Key${key.toUpperCase()}`,
      windowsVirtualKeyCode: key === '-' ? 189 : key.toUpperCase().charCodeAt(0),
      text: ctrl || alt ? undefined : shift ? key.toUpperCase() : key,
    };
    const event = { key, ...named, modifiers };
    delete event.text;
    await this.#browser.send('Input.dispatchKeyEvent',
      { ...event, ...(named.text ? { type: 'keyDown', text: named.text } : { type: 'rawKeyDown' }) });
    await this.#browser.send('Input.dispatchKeyEvent', { ...event, type: 'keyUp' });
    for (const { bit, ...modifier } of held.reverse()) {
      modifiers &= ~bit;
      await this.#browser.send('Input.dispatchKeyEvent', { ...modifier, type: 'keyUp', modifiers });
    }
  }

  async type(text) {
    for (const character of text)
      await this.press(character);
  }

  // The RGBA pixels of the window whose client area starts at (x, y).
  async pixelsAt(x, y) {
    const base64 = await this.evaluate(`(() => {
      const canvas = [...document.querySelector('#qt-shadow-container').shadowRoot
          .querySelectorAll('canvas')].find(canvas => {
        const box = canvas.getBoundingClientRect();
        return box.x === ${x} && box.y === ${y};
      });
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let text = '';
      for (let i = 0; i < data.length; i += 0x8000)
        text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return btoa(text);
    })()`);
    return new Uint8Array(Buffer.from(base64, 'base64'));
  }

  // Lets the page read and write the clipboard, as a user who allowed it
  // would, and keeps the page focused, which reading it needs.
  async allowTheClipboard() {
    await this.#browser.send('Browser.grantPermissions', {
      origin: new URL(this.address).origin,
      permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'],
    }, null);
    await this.#browser.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  }

  // The text on the clipboard, as a page allowed to read it reads it.
  async clipboardText() {
    return this.evaluate('navigator.clipboard.readText()');
  }

  // The seconds the page's scripts, its wasm among them, have run so far.
  async scriptSeconds() {
    await this.#browser.send('Performance.enable');
    const { metrics } = await this.#browser.send('Performance.getMetrics');
    return metrics.find(metric => metric.name === 'ScriptDuration').value;
  }

  // What a screen reader finds of the controls on the page, from the
  // browser's accessibility tree: each button, spin button and named text
  // field, by its role, name and value, in the page's order.
  async accessibleControls() {
    const { nodes } = await this.#browser.send('Accessibility.getFullAXTree');
    const controls = nodes.filter(node => !node.ignored).map(node => ({
      role: node.role?.value, name: node.name?.value ?? '', value: String(node.value?.value ?? ''),
    }));
    return controls.filter(({ role, name }) => role === 'button' || role === 'spinbutton' ||
                                               (role === 'textbox' && name !== ''));
  }

  // The page's texts for a screen reader, in its order.
  async accessibleTexts() {
    const { nodes } = await this.#browser.send('Accessibility.getFullAXTree');
    return nodes.filter(node => !node.ignored && node.role?.value === 'StaticText')
      .map(node => node.name?.value);
  }

  // Runs a script on the element the page shows a screen reader for the
  // control of that name, as the reader's own commands reach it.
  async onAccessibleElement(name, script) {
    return this.evaluate(`(element => { ${script} })([...document.querySelector(
        '#qt-shadow-container').shadowRoot.querySelectorAll('button, input')]
        .find(element => element.textContent === ${JSON.stringify(name)}))`);
  }

  // A PNG of the page's part in the given box, in CSS pixels.
  async screenshot(clip) {
    const { data } = await this.#browser.send('Page.captureScreenshot',
                                              { format: 'png', clip: { ...clip, scale: 1 } });
    return Buffer.from(data, 'base64');
  }

  // Downloads go into the folder from now on, each in a file of its own
  // (named by the browser's id of it, as a second download of one name would
  // be renamed).
  async keepDownloadsIn(folder) {
    await this.#browser.send('Browser.setDownloadBehavior',
      { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true }, null);
    this.#downloadFolder = folder;
  }

  // Waits for the next download the page begins to complete; the name the
  // page gave it and its contents.
  async nextDownload(what) {
    const download = await this.#next(this.#downloads, what, ({ state }) => state !== 'inProgress');
    if (download.state !== 'completed')
      throw new Error(`the download of ${what} ended ${download.state}`);
    return { name: download.suggestedFilename,
             contents: readFileSync(join(this.#downloadFolder, download.guid)) };
  }

  // The file pickers the page opens are answered by chooseFile from now on,
  // rather than shown.
  async interceptFilePickers() {
    await this.#browser.send('Page.setInterceptFileChooserDialog', { enabled: true });
  }

  // Waits for the page to open its file picker and chooses the file there.
  async chooseFile(file) {
    const { backendNodeId } = await this.#next(this.#fileChoosers, 'the file picker');
    await this.#browser.send('DOM.setFileInputFiles', { files: [file], backendNodeId });
  }

  // A file of this machine dragged from outside the page to (x, y) and
  // dropped there.
  async dropFile(x, y, file) {
    const data = { items: [], files: [file], dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop'])
      await this.#browser.send('Input.dispatchDragEvent', { type, x, y, data });
  }

  // The PNG image the browser's clipboard holds; null for none.
  async clipboardPng() {
    const base64 = await this.evaluate(`(async () => {
      const items = await navigator.clipboard.read().catch(() => []);
      const item = items.find(item => item.types.includes('image/png'));
      if (!item)
        return null;
      const bytes = new Uint8Array(await (await item.getType('image/png')).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    })()`);
    return base64 === null ? null : Buffer.from(base64, 'base64');
  }

  // The first entry after those taken before that satisfies done, a frame
  // at a time; it is taken.
  async #next(entries, what, done = () => true) {
    await this.waitForFrames(async () => entries.length > 0 && done(entries[0]), what);
    return entries.shift();
  }

  async close() {
    await this.#browser.close();
    this.#server.close();
  }
}
