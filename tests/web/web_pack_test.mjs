// The packer's blob and encodings read back as the page reads them, and its command line's
// limit and refusals. Run by scripts/web-test.sh with node's test runner.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { encodePayload, folderEntries, packFiles, unpackFiles } from '../../scripts/web-pack.mjs';

const PACK = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../scripts/web-pack.mjs');

const decode = ({ encoding, body }) =>
  encoding === 'text' ? Buffer.from(body, 'utf8')
    : encoding === 'base64' ? Buffer.from(body, 'base64')
      : zlib.gunzipSync(Buffer.from(body, 'base64'));

test('a folder packs into one blob that reads back file for file', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-pack-'));
  fs.mkdirSync(path.join(dir, 'levels/deep'), { recursive: true });
  const files = { 'a.json': Buffer.from('{"é": 1}'), 'levels/deep/b.bin': crypto.randomBytes(1000), 'levels/empty': Buffer.alloc(0) };
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
  const entries = [...folderEntries(dir, '/data'), { path: '/font.atlas', bytes: Buffer.from([0, 1, 2]) }];
  const back = unpackFiles(packFiles(entries));
  assert.deepEqual(back.map((e) => e.path), ['/data/a.json', '/data/levels/deep/b.bin', '/data/levels/empty', '/font.atlas']);
  for (const [name, bytes] of Object.entries(files)) assert.deepEqual(back.find((e) => e.path === '/data/' + name).bytes, bytes);
  fs.rmSync(dir, { recursive: true });
});

test('each payload takes its smallest safe encoding and decodes to its bytes', () => {
  const cases = [
    { what: 'noise', bytes: crypto.randomBytes(4000), text: false, encoding: 'base64' },
    { what: 'repetition', bytes: Buffer.from('abc'.repeat(3000)), text: false, encoding: 'gzip-base64' },
    { what: 'short JS', bytes: Buffer.from('var a=1;'), text: true, encoding: 'text' },
    { what: 'JS closing a script', bytes: Buffer.from('x="</script>";'), text: true, encoding: 'base64' },
    { what: 'JS opening a comment', bytes: Buffer.from('x="<!--";'), text: true, encoding: 'base64' },
  ];
  for (const c of cases) {
    const p = encodePayload(c.bytes, { text: c.text });
    assert.equal(p.encoding, c.encoding, c.what);
    assert.deepEqual(decode(p), c.bytes, c.what);
  }
});

test('the command line packs under the limit, fails above it, and refuses bad arguments', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-pack-'));
  fs.writeFileSync(path.join(dir, 'p.js'), 'var Module;');
  fs.writeFileSync(path.join(dir, 'p.wasm'), crypto.randomBytes(5000));
  fs.mkdirSync(path.join(dir, 'data'));
  const run = (...extra) => spawnSync(process.execPath, [PACK, '--js', path.join(dir, 'p.js'), '--wasm', path.join(dir, 'p.wasm'),
    '--data', path.join(dir, 'data'), '--out', path.join(dir, 'p.html'), ...extra], { encoding: 'utf8' });
  const ok = run();
  assert.equal(ok.status, 0, ok.stderr);
  const size = fs.statSync(path.join(dir, 'p.html')).size;
  assert.match(ok.stdout, new RegExp(`${size.toLocaleString('en')} bytes`));
  assert.match(ok.stdout, /limit 2,097,152 bytes/);
  assert.equal(run('--max-bytes', String(size)).status, 0);
  const over = run('--max-bytes', String(size - 1));
  assert.equal(over.status, 1);
  assert.match(over.stderr, /1 bytes over the limit/);
  for (const bad of [['--max-bytes', 'lots'], ['--file', 'nodest'], ['--wat']]) assert.equal(run(...bad).status, 2, bad.join(' '));
  fs.rmSync(dir, { recursive: true });
});
