#!/usr/bin/env node
// Packs the web build into ONE self-contained page: emscripten's JS, the wasm and the data
// folder inlined, each gzip-compressed and base64-encoded when that is smaller, inflated in
// the page with the browser's DecompressionStream. The page makes no request of its own: the
// JS runs from an inline script element, the wasm is handed over as Module.wasmBinary and the
// data is written into Module.FS in preRun. docs/web.md describes the format.
//
//   node scripts/web-pack.mjs [--js FILE] [--wasm FILE] [--data DIR] [--file /DEST=SRC ...]
//                             [--out FILE] [--max-bytes N] [--title TEXT]
//
// Defaults: build-web/stylerun.js, build-web/stylerun.wasm, data (written at /data),
// build-web/stylerun.html, at most 2 MiB. Exit 1 when the page is larger, 2 for bad arguments.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const MIB = 1024 * 1024;

// Turns the data folder and the extra files into one blob: a little-endian u32 with the
// manifest's length, the manifest (JSON: [[path, size], ...] in order), then the files' bytes.
export function packFiles(entries) {
  const sorted = [...entries].sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
  const manifest = Buffer.from(JSON.stringify(sorted.map((e) => [e.path, e.bytes.length])), 'utf8');
  const head = Buffer.alloc(4);
  head.writeUInt32LE(manifest.length, 0);
  return Buffer.concat([head, manifest, ...sorted.map((e) => e.bytes)]);
}

// The reverse of packFiles, as the page does it; the tests read a blob back with it.
export function unpackFiles(blob) {
  const length = blob.readUInt32LE(0);
  const manifest = JSON.parse(blob.subarray(4, 4 + length).toString('utf8'));
  let at = 4 + length;
  return manifest.map(([p, size]) => {
    const bytes = blob.subarray(at, at + size);
    at += size;
    return { path: p, bytes };
  });
}

// Every file below `dir`, at `mount` + its relative path (forward slashes).
export function folderEntries(dir, mount) {
  const out = [];
  const walk = (folder, rel) => {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const full = path.join(folder, entry.name);
      const at = rel + '/' + entry.name;
      if (entry.isDirectory()) walk(full, at);
      else if (entry.isFile()) out.push({ path: mount + at, bytes: fs.readFileSync(full) });
    }
  };
  walk(dir, '');
  return out;
}

// Inside a script element only "</script" and "<!--" change how the page is read.
const unsafeInScript = (text) => /<\/script|<!--/i.test(text);

// The smallest safe way to inline `bytes`: as text (only for `text` payloads), base64, or
// gzip then base64.
export function encodePayload(bytes, { text = false } = {}) {
  const options = [];
  if (text) {
    const s = bytes.toString('utf8');
    if (!unsafeInScript(s)) options.push({ encoding: 'text', body: s });
  }
  options.push({ encoding: 'base64', body: bytes.toString('base64') });
  options.push({ encoding: 'gzip-base64', body: zlib.gzipSync(bytes, { level: 9 }).toString('base64') });
  return options.reduce((best, o) => (Buffer.byteLength(o.body) < Buffer.byteLength(best.body) ? o : best));
}

const escapeHtml = (s) => s.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

// The page's own script: inflate the payloads, write the data, run the program. It creates no
// audio (the program starts sound at the first touch) and asks the network for nothing.
const LOADER = `
(() => {
  const bar = document.getElementById('progress');
  const fill = bar.firstElementChild;
  const progress = (f) => { fill.style.width = Math.round(f * 100) + '%'; };
  window.stylerunFirstFrame = () => {
    if (window.stylerunFirstFrameAt !== undefined) return;
    window.stylerunFirstFrameAt = performance.now();
    bar.hidden = true;
  };
  const fail = (why) => {
    bar.hidden = true;
    const note = document.getElementById('failure');
    note.textContent = 'stylerun could not start: ' + why;
    note.hidden = false;
    console.error('stylerun: ' + why);
  };
  const payload = async (id) => {
    const element = document.getElementById(id);
    const encoding = element.dataset.encoding;
    const body = element.textContent;
    element.remove();
    if (encoding === 'text') return body;
    const chars = atob(body);
    const bytes = new Uint8Array(chars.length);
    for (let i = 0; i < chars.length; ++i) bytes[i] = chars.charCodeAt(i);
    if (encoding === 'base64') return bytes;
    const inflated = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(inflated).arrayBuffer());
  };
  const writeData = (FS, blob) => {
    const view = new DataView(blob.buffer, blob.byteOffset, blob.byteLength);
    const length = view.getUint32(0, true);
    const manifest = JSON.parse(new TextDecoder().decode(blob.subarray(4, 4 + length)));
    let at = 4 + length;
    for (const [file, size] of manifest) {
      const folder = file.slice(0, file.lastIndexOf('/'));
      if (folder) FS.mkdirTree(folder);
      FS.writeFile(file, blob.subarray(at, at + size));
      at += size;
    }
  };
  (async () => {
    progress(0.05);
    const jsName = document.getElementById('stylerun-js').dataset.name;
    const js = await payload('stylerun-js');
    progress(0.25);
    const wasm = await payload('stylerun-wasm');
    progress(0.6);
    const data = await payload('stylerun-data');
    progress(0.75);
    const text = typeof js === 'string' ? js : new TextDecoder().decode(js);
    window.Module = {
      canvas: document.getElementById('canvas'),
      wasmBinary: wasm,
      preRun: [() => {
        if (!Module.FS) throw new Error('the program does not export FS');
        writeData(Module.FS, data);
      }],
      onRuntimeInitialized: () => progress(0.9),
      onAbort: (what) => fail(String(what)),
      onExit: (code) => { window.stylerunExitCode = code; },
    };
    const script = document.createElement('script');
    script.textContent = text + '\\n//# sourceURL=' + jsName;
    document.body.appendChild(script);
  })().catch((e) => fail(e && e.message ? e.message : String(e)));
})();
`;

export function pageHtml({ title, jsName, js, wasm, data }) {
  const part = (id, p, name = '') =>
    `<script type="application/octet-stream" id="${id}" data-encoding="${p.encoding}"${name ? ` data-name="${escapeHtml(name)}"` : ''}>${p.body}</script>\n`;
  return `<!doctype html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, maximum-scale=1, user-scalable=no, viewport-fit=cover">
<title>${escapeHtml(title)}</title>
<link rel="icon" href="data:,">
<style>
html,body{margin:0;width:100%;height:100%;overflow:hidden;background:#000;overscroll-behavior:none}
body{position:fixed;inset:0;touch-action:none;user-select:none;-webkit-user-select:none;-webkit-tap-highlight-color:transparent}
#canvas{position:absolute;inset:0;width:100%;height:100%;display:block;outline:none;background:#000}
#progress{position:absolute;left:25%;right:25%;top:50%;height:6px;margin-top:-3px;background:#333;border-radius:3px;overflow:hidden}
#progress>div{width:0;height:100%;background:#eee}
#failure{position:absolute;left:10%;right:10%;top:55%;color:#eee;font:16px sans-serif;text-align:center}
</style></head>
<body><canvas id="canvas" tabindex="-1" oncontextmenu="event.preventDefault()"></canvas>
<div id="progress"><div></div></div><div id="failure" hidden></div>
${part('stylerun-js', js, jsName)}${part('stylerun-wasm', wasm)}${part('stylerun-data', data)}<script>${LOADER}</script>
</body></html>
`;
}

function parseArgs(argv) {
  const args = {
    js: path.join(ROOT, 'build-web/stylerun.js'),
    wasm: path.join(ROOT, 'build-web/stylerun.wasm'),
    data: path.join(ROOT, 'data'),
    files: [],
    out: path.join(ROOT, 'build-web/stylerun.html'),
    maxBytes: 2 * MIB,
    title: 'stylerun',
  };
  for (let i = 0; i < argv.length; ++i) {
    const flag = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${flag} needs a value`);
      return argv[++i];
    };
    if (flag === '--js') args.js = value();
    else if (flag === '--wasm') args.wasm = value();
    else if (flag === '--data') args.data = value();
    else if (flag === '--out') args.out = value();
    else if (flag === '--title') args.title = value();
    else if (flag === '--max-bytes') {
      args.maxBytes = Number(value());
      if (!Number.isInteger(args.maxBytes) || args.maxBytes <= 0) throw new Error('--max-bytes needs a positive whole number');
    } else if (flag === '--file') {
      const v = value();
      const eq = v.indexOf('=');
      if (eq <= 1 || !v.startsWith('/')) throw new Error(`--file wants /DEST=SRC, got "${v}"`);
      args.files.push({ dest: v.slice(0, eq), src: v.slice(eq + 1) });
    } else throw new Error(`unknown argument "${flag}"`);
  }
  return args;
}

const sizeText = (n) => `${n.toLocaleString('en')} bytes (${(n / MIB).toFixed(2)} MiB)`;

function main() {
  let args;
  try {
    args = parseArgs(process.argv.slice(2));
  } catch (e) {
    console.error(`web-pack: ${e.message}`);
    return 2;
  }
  for (const f of [args.js, args.wasm, ...args.files.map((x) => x.src)]) {
    if (!fs.existsSync(f)) {
      console.error(`web-pack: no file ${f}`);
      return 2;
    }
  }
  if (!fs.statSync(args.data, { throwIfNoEntry: false })?.isDirectory()) {
    console.error(`web-pack: no data folder ${args.data}`);
    return 2;
  }
  const entries = folderEntries(args.data, '/data');
  for (const f of args.files) entries.push({ path: f.dest, bytes: fs.readFileSync(f.src) });
  const raw = { js: fs.readFileSync(args.js), wasm: fs.readFileSync(args.wasm), data: packFiles(entries) };
  const parts = {
    js: encodePayload(raw.js, { text: true }),
    wasm: encodePayload(raw.wasm),
    data: encodePayload(raw.data),
  };
  const html = pageHtml({ title: args.title, jsName: path.basename(args.js), ...parts });
  fs.mkdirSync(path.dirname(args.out), { recursive: true });
  fs.writeFileSync(args.out, html);

  const size = Buffer.byteLength(html);
  for (const [name, p] of Object.entries(parts)) {
    const label = name === 'data' ? `data (${entries.length} files)` : name;
    console.log(`web-pack: ${label.padEnd(16)} ${raw[name].length.toLocaleString('en').padStart(11)} -> ${Buffer.byteLength(p.body).toLocaleString('en').padStart(11)} as ${p.encoding}`);
  }
  const limit = `${args.maxBytes.toLocaleString('en')} bytes (${(args.maxBytes / MIB).toFixed(2)} MiB, 1 MiB = 1,048,576 bytes)`;
  console.log(`web-pack: ${args.out}: ${sizeText(size)}; limit ${limit}`);
  if (size > args.maxBytes) {
    console.error(`web-pack: the page is ${(size - args.maxBytes).toLocaleString('en')} bytes over the limit`);
    return 1;
  }
  return 0;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) process.exitCode = main();
