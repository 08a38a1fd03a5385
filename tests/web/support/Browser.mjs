// Debian's Chromium, headless, driven through its DevTools protocol over the
// pipe it offers its parent (--remote-debugging-pipe: file descriptors 3 and
// 4, one JSON message each, ended by a NUL byte), so that no port is opened
// for it. A fresh profile each time, deleted at the end.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class Browser {
  // Headless Chromium keeps 143 rows of the window for a browser's bars: a
  // window 800 high gives the page 657, room for the view to its last row
  // (595) as a user's browser would have.
  static async launch({ width = 1000, height = 800 } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'quillmere-chromium-'));
    const flags = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-extensions', '--disable-default-apps', '--mute-audio',
      // One CSS pixel to one pixel of the canvases, whatever the machine.
      '--force-device-scale-factor=1', `--window-size=${width},${height}`,
      `--user-data-dir=${profile}`, '--remote-debugging-pipe', 'about:blank',
    ];
    // Chromium's sandbox refuses to start as root; as any other user it stays.
    if (process.getuid?.() === 0)
      flags.unshift('--no-sandbox');
    const child = spawn(process.env.CHROMIUM ?? 'chromium', flags,
                        { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, profile);
    await browser.#attach();
    return browser;
  }

  #child; #profile; #nextId = 1; #pending = new Map(); #listeners = new Set(); #session;
  #stderr = '';

  constructor(child, profile) {
    this.#child = child;
    this.#profile = profile;
    child.stderr.on('data', data => { this.#stderr = (this.#stderr + data).slice(-4000); });
    let buffered = '';
    child.stdio[4].on('data', data => {
      buffered += data.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        this.#receive(JSON.parse(buffered.slice(0, end)));
        buffered = buffered.slice(end + 1);
      }
    });
    child.on('exit', code => {
      for (const { reject } of this.#pending.values())
        reject(new Error(`Chromium ended (${code}): ${this.#stderr}`));
      this.#pending.clear();
    });
  }

  #receive(message) {
    if (message.id !== undefined) {
      const waiting = this.#pending.get(message.id);
      this.#pending.delete(message.id);
      if (message.error)
        waiting?.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else
        waiting?.resolve(message.result);
      return;
    }
    for (const listener of this.#listeners)
      listener(message);
  }

  // A command of the browser, or of the page's session when it is attached.
  send(method, params = {}, sessionId = this.#session) {
    const id = this.#nextId++;
    const message = { id, method, params, ...(sessionId ? { sessionId } : {}) };
    return new Promise((resolve, reject) => {
      this.#pending.set(id, { resolve, reject, method });
      this.#child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // Calls back for every event of the page, or of the browser itself (its
  // downloads, say); returns what stops it.
  listen(listener, { ofTheBrowser = false } = {}) {
    const session = ofTheBrowser ? undefined : this.#session;
    const filtered = message => { if (message.sessionId === session) listener(message); };
    this.#listeners.add(filtered);
    return () => this.#listeners.delete(filtered);
  }

  async #attach() {
    const { targetInfos } = await this.send('Target.getTargets', {}, null);
    const page = targetInfos.find(target => target.type === 'page');
    const { sessionId } = await this.send('Target.attachToTarget',
                                          { targetId: page.targetId, flatten: true }, null);
    this.#session = sessionId;
    await this.send('Page.enable');
    await this.send('Runtime.enable');
  }

  // The value of a JavaScript expression in the page, promises awaited.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails)
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  async close() {
    const ended = new Promise(resolve => this.#child.once('exit', resolve));
    this.send('Browser.close', {}, null).catch(() => {});
    const timer = setTimeout(() => this.#child.kill('SIGKILL'), 5000);
    await ended;
    clearTimeout(timer);
    rmSync(this.#profile, { recursive: true, force: true });
  }
}
