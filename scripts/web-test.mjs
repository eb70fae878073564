#!/usr/bin/env node
// The web harness: serves one page on 127.0.0.1, drives Debian's headless chromium through the
// DevTools protocol over a pipe (file descriptors 3 and 4, JSON messages ended by a NUL byte),
// and runs a checks module against it: steps (open, wait for the first frame, touch, drag,
// screenshot, read a value, reload) and what the page must never do (a request beyond the
// page, a console error, audio before the first touch). Node's own modules only.
//
//   node scripts/web-test.mjs CHECKS.mjs PAGE.html [--out DIR]
//
// CHECKS.mjs exports `default async function (h)`; h is a Harness below. Prints one line per
// check and "N passed, N failed"; exit 1 when a check failed. docs/web.md tells more.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const PHONE_PORTRAIT = { width: 390, height: 844, deviceScaleFactor: 2, mobile: true,
  screenOrientation: { type: 'portraitPrimary', angle: 0 } };
export const PHONE_LANDSCAPE = { width: 844, height: 390, deviceScaleFactor: 2, mobile: true,
  screenOrientation: { type: 'landscapePrimary', angle: 90 } };

// Serves `file` at / (with any query: the page reads its own); any other path is a 404 and
// is kept in `requests` like every other.
export function serve(file) {
  const body = fs.readFileSync(file);
  const requests = [];
  const server = http.createServer((req, res) => {
    requests.push(req.url);
    if (req.method === 'GET' && pagePath(req.url)) {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': body.length, 'Cache-Control': 'no-store' });
      res.end(body);
    } else {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolve({ url, requests, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

// The page's own path, with or without a query.
const pagePath = (url) => url === '/' || url.startsWith('/?');

// One chromium with its DevTools protocol on the pipe.
export class Browser {
  static async launch({ logFile }) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stylerun-chromium-'));
    const args = ['--headless', '--enable-unsafe-swiftshader', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--no-default-browser-check',
      '--disable-default-apps', '--mute-audio', `--user-data-dir=${profile}`, '--remote-debugging-pipe', 'about:blank'];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const log = fs.openSync(logFile, 'w');
    const child = spawn('/usr/bin/chromium', args, { stdio: ['ignore', log, log, 'pipe', 'pipe'] });
    fs.closeSync(log);
    return new Browser(child, profile);
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.exited = new Promise((resolve) => child.once('exit', resolve));
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      for (let end = buffered.indexOf(0); end >= 0; end = buffered.indexOf(0)) {
        const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
        buffered = buffered.subarray(end + 1);
        this.receive(message);
      }
    });
    child.once('exit', () => {
      for (const { reject, method } of this.pending.values()) reject(new Error(`chromium exited during ${method}`));
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      if (!waiting) return;
      this.pending.delete(message.id);
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // Every event, as { method, params, sessionId }.
  onEvent(listener) { this.listeners.push(listener); }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), this.exited]);
    } catch {
      // It is going anyway.
    }
    const timeout = new Promise((r) => setTimeout(() => r('timeout'), 5000));
    if ((await Promise.race([this.exited, timeout])) === 'timeout') {
      this.child.kill('SIGKILL');
      await this.exited;
    }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

// Reads a PNG of 8-bit RGB or RGBA without interlacing, as chromium's screenshots are.
export function decodePng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0) throw new Error('an unexpected kind of PNG');
    } else if (type === 'IDAT') data.push(body);
    else if (type === 'IEND') break;
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? rows[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += left;
      else if (filter === 2) v += up;
      else if (filter === 3) v += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        v += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[y * stride + x] = v & 255;
    }
  }
  const pixel = (x, y) => {
    const i = (Math.min(Math.max(y, 0), height - 1) * width + Math.min(Math.max(x, 0), width - 1)) * channels;
    return [rows[i], rows[i + 1], rows[i + 2]];
  };
  return { width, height, pixel };
}

// Colours as [r, g, b]; near when every channel is within `tolerance`.
export const near = (a, b, tolerance = 8) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);

// Counts of the page's behaviour kept from its first line on: audio contexts made, and
// whether a touch had happened by then.
const WATCH_AUDIO = `
(() => {
  window.__stylerunTouched = false;
  window.__stylerunAudioBeforeTouch = 0;
  addEventListener('touchstart', () => { window.__stylerunTouched = true; }, { capture: true });
  addEventListener('pointerdown', () => { window.__stylerunTouched = true; }, { capture: true });
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = class extends Original {
      constructor(...a) { super(...a); if (!window.__stylerunTouched) ++window.__stylerunAudioBeforeTouch; }
    };
  }
})();`;

// One page in one tab, with what it did kept for the checks.
export class Harness {
  constructor(browser, sessionId, server, outDir) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.server = server;
    this.outDir = outDir;
    this.url = server.url;
    this.requests = [];  // every URL the page asked for, the page itself included
    this.consoleLines = [];
    this.printed = [];  // console.log's lines alone: what an emscripten program prints on stdout
    this.errors = [];
    this.loads = 0;
    this.results = [];
    browser.onEvent(({ method, params, sessionId: from }) => {
      if (from !== sessionId) return;
      if (method === 'Network.requestWillBeSent') this.requests.push(params.request.url);
      else if (method === 'Runtime.consoleAPICalled') {
        const text = params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description ?? '')).join(' ');
        this.consoleLines.push(text);
        if (params.type === 'log') this.printed.push(text);
        if (params.type === 'error' || params.type === 'assert') this.errors.push(`console.${params.type}: ${text}`);
      } else if (method === 'Runtime.exceptionThrown') {
        const d = params.exceptionDetails;
        this.errors.push(`exception: ${d.exception?.description ?? d.text}`);
      } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
        this.errors.push(`log: ${params.entry.text}${params.entry.url ? ' (' + params.entry.url + ')' : ''}`);
      } else if (method === 'Page.loadEventFired') ++this.loads;
    });
  }

  static async open(browser, server, outDir) {
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
    const h = new Harness(browser, sessionId, server, outDir);
    for (const domain of ['Page', 'Runtime', 'Log', 'Network']) await h.send(`${domain}.enable`);
    await h.send('Page.addScriptToEvaluateOnNewDocument', { source: WATCH_AUDIO });
    await h.phone(PHONE_PORTRAIT);
    return h;
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  // --- steps ---------------------------------------------------------------------------

  async phone(metrics) {
    this.metrics = metrics;
    await this.send('Emulation.setDeviceMetricsOverride', metrics);
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  async waitForLoad(start, timeoutMs) {
    await this.until(() => this.loads > start, timeoutMs, 'the page did not load');
  }

  // `query` ("?autoplay=1&seed=1") is the page's to read.
  async navigate(timeoutMs = 10000, query = '') {
    const start = this.loads;
    await this.send('Page.navigate', { url: this.url + query });
    await this.waitForLoad(start, timeoutMs);
  }

  async reload(timeoutMs = 10000) {
    const start = this.loads;
    await this.send('Page.reload', { ignoreCache: true });
    await this.waitForLoad(start, timeoutMs);
  }

  // The value of a JS expression in the page (awaited when it is a promise).
  async value(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Polls `test` (a function, or a JS expression for the page) until it is truthy.
  async until(test, timeoutMs, why) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const v = typeof test === 'function' ? await test() : await this.value(test);
      if (v) return v;
      if (Date.now() > deadline) throw new Error(`${why} within ${timeoutMs} ms`);
      await new Promise((r) => setTimeout(r, 25));
    }
  }

  // Milliseconds from the start of the page's navigation to its first frame.
  async firstFrame(timeoutMs = 10000) {
    await this.until('window.stylerunFirstFrameAt !== undefined', timeoutMs, 'no first frame');
    return this.value('window.stylerunFirstFrameAt');
  }

  async touchPoints(type, points) {
    await this.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  }

  // A tap at (x, y) in CSS pixels.
  async touch(x, y) {
    await this.touchPoints('touchStart', [[x, y]]);
    await this.touchPoints('touchEnd', []);
  }

  // A finger put down at `from`, moved to `to` in `steps` moves, and lifted.
  async drag(from, to, steps = 8) {
    await this.touchPoints('touchStart', [from]);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.touchPoints('touchMove', [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]]);
    }
    await this.touchPoints('touchEnd', []);
  }

  // The viewport as it is on the screen, kept as NAME.png in the out folder.
  async screenshot(name) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    const bytes = Buffer.from(data, 'base64');
    if (name) fs.writeFileSync(path.join(this.outDir, `${name}.png`), bytes);
    return decodePng(bytes);
  }

  // Screenshots until the pixel at the viewport's fraction (fx, fy) is near `colour`.
  async untilColour(colour, { fx = 0.5, fy = 0.5, timeoutMs = 3000, name } = {}) {
    let last;
    try {
      await this.until(async () => {
        const shot = await this.screenshot();
        last = shot.pixel(Math.floor(shot.width * fx), Math.floor(shot.height * fy));
        return near(last, colour);
      }, timeoutMs, 'colour');
    } finally {
      if (name) await this.screenshot(name);
    }
    return last;
  }

  async untilConsole(line, timeoutMs = 3000) {
    await this.until(() => this.consoleLines.includes(line), timeoutMs, `no console line "${line}"`);
  }

  // --- checks --------------------------------------------------------------------------

  async check(name, run) {
    try {
      const note = await run();
      this.results.push({ name, ok: true });
      console.log(`PASS ${name}${note ? ` (${note})` : ''}`);
    } catch (e) {
      this.results.push({ name, ok: false });
      console.log(`FAIL ${name}: ${e.message}`);
    }
  }

  // Throws `why` unless `condition`.
  expect(condition, why) { if (!condition) throw new Error(why); }

  // What the page must never have done so far.
  noRequestBeyondPage() {
    const beyond = this.requests.filter((u) => !u.startsWith(this.url) || !pagePath(u.slice(this.url.length - 1)));
    this.expect(beyond.length === 0, `requests beyond the page: ${beyond.join(', ')}`);
    const served = this.server.requests.filter((u) => !pagePath(u));
    this.expect(served.length === 0, `the server was asked for: ${served.join(', ')}`);
  }

  noConsoleError() {
    this.expect(this.errors.length === 0, this.errors.join('; '));
  }

  async noAudioBeforeTouch() {
    const made = await this.value('window.__stylerunAudioBeforeTouch');
    this.expect(made === 0, `${made} audio context(s) made before the first touch`);
  }

  // The page fills the viewport with nothing to scroll.
  async fillsScreen() {
    const box = await this.value(`(() => {
      const c = document.getElementById('canvas').getBoundingClientRect();
      const s = document.scrollingElement;
      return { x: c.x, y: c.y, w: c.width, h: c.height, vw: innerWidth, vh: innerHeight,
               sw: s.scrollWidth, sh: s.scrollHeight };
    })()`);
    this.expect(box.x === 0 && box.y === 0 && box.w === box.vw && box.h === box.vh,
      `the canvas is ${box.w}x${box.h} at ${box.x},${box.y} in a ${box.vw}x${box.vh} viewport`);
    this.expect(box.sw <= box.vw && box.sh <= box.vh, `the page scrolls (${box.sw}x${box.sh})`);
  }
}

async function main(argv) {
  const [checksFile, page, ...rest] = argv;
  let outDir = path.join(os.tmpdir(), 'stylerun-web-test');
  if (rest[0] === '--out' && rest[1]) outDir = rest[1];
  else if (rest.length) return usage();
  if (!checksFile || !page) return usage();
  fs.mkdirSync(outDir, { recursive: true });
  const checks = (await import(pathToFileURL(path.resolve(checksFile)).href)).default;
  const server = await serve(page);
  const browser = await Browser.launch({ logFile: path.join(outDir, 'chromium.log') });
  let harness;
  try {
    harness = await Harness.open(browser, server, outDir);
    await checks(harness);
  } catch (e) {
    console.log(`FAIL the harness: ${e.message}`);
    harness?.results.push({ name: 'the harness', ok: false });
  } finally {
    await browser.close();
    await server.close();
  }
  const results = harness?.results ?? [{ ok: false }];
  const failed = results.filter((r) => !r.ok).length;
  console.log(`screenshots and chromium.log in ${outDir}`);
  console.log(`${results.length - failed} passed, ${failed} failed`);
  return failed ? 1 : 0;
}

function usage() {
  console.error('usage: node scripts/web-test.mjs CHECKS.mjs PAGE.html [--out DIR]');
  return 2;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  // Not a top-level await: the checks module imports this one, which must be done evaluating.
  main(process.argv.slice(2)).then((code) => { process.exitCode = code; });
}
