#!/usr/bin/env node
// Copies a replay file with one state record edited: the character position's x of the state
// after FRAME one step of the float's last bit away, so a replay of the copy must report that
// frame as the first that differs (docs/replays.md has the format). For the web checks, which
// need a replay that cannot match.
//
//   node scripts/replay-edit-state.mjs IN OUT [FRAME]     FRAME: the middle state's when left out
//
// Prints the frame edited. Exit 1 when IN has no such state record, 2 for bad arguments.
import fs from 'node:fs';

const MAGIC = 'STYLRUNR';
const STATE = 'S'.charCodeAt(0);

function varint(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const b = bytes[at++];
    value += (b & 0x7f) * 2 ** shift;
    shift += 7;
    if (!(b & 0x80)) return { value, at };
  }
}

// Every state record: its frame and where its position's x is.
function states(bytes) {
  if (bytes.subarray(0, 8).toString('latin1') !== MAGIC) throw new Error('not a replay file');
  let at = 8 + 2;
  at += 4 + bytes.readUInt32LE(at);
  const found = [];
  while (at < bytes.length && bytes[at] !== 0) {
    const tag = bytes[at];
    const length = varint(bytes, at + 1);
    if (tag === STATE) {
      const frame = varint(bytes, length.at);
      found.push({ frame: frame.value, x: frame.at });
    }
    at = length.at + length.value;
  }
  return found;
}

const [input, output, frameText] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: node scripts/replay-edit-state.mjs IN OUT [FRAME]');
  process.exit(2);
}
const bytes = fs.readFileSync(input);
const all = states(bytes);
const state = frameText === undefined ? all[Math.floor(all.length / 2)] : all.find((s) => s.frame === Number(frameText));
if (!state) {
  console.error(`replay-edit-state: ${input} has no state record${frameText === undefined ? '' : ` for frame ${frameText}`}`);
  process.exit(1);
}
bytes.writeUInt32LE(bytes.readUInt32LE(state.x) ^ 1, state.x);
fs.writeFileSync(output, bytes);
console.log(state.frame);
