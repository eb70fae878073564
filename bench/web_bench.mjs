#!/usr/bin/env node
// The web page's figures, measured in headless chromium through scripts/web-test.mjs's harness
// and printed as bench/run.sh gathers them ("FIGURE title: ... median=R min=R max=R ratio=R
// bound=B"):
//   - the page's size against 2 MiB, the most a phone's first load should carry;
//   - the page's start to its first frame (window.stylerunFirstFrameAt) against 2 s;
//   - a frame's work in the page against the desktop's on this machine, both drawing level 1
//     at 540 x 960 device pixels on software GL (chromium's SwiftShader, Mesa's llvmpipe),
//     both after its fade-in, the runner ready and the level not started: the page's mean of
//     its frame function over its last 120 frames (Module._stylerun_debug_frame_work_ms), the
//     desktop's mean step over 120 frames (bench/desktop_frame.cpp). Neither counts the
//     driver drawing the picture, which the browser does in its GPU process.
// Each repetition is a fresh load of the page, and the desktop's program and the page take
// turns going first, so a machine that slows down for a while slows both sides of a pair.
//
//   node bench/web_bench.mjs PAGE.html DESKTOP_FRAME [--reps N]     N at least 5, 7 by default
//
// Exits 1 when a figure's median is above its bound (or one was not measured), 2 on bad arguments.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Browser, Harness, serve } from '../scripts/web-test.mjs';

const MIN_REPS = 5;
const LIMIT_BYTES = 2 * 1024 * 1024;
const FIRST_FRAME_SECONDS = 2;
const FRAME_BOUND = 3;
// 270 x 480 CSS pixels at scale 2: the 540 x 960 the desktop's program draws.
const VIEW = { width: 270, height: 480, deviceScaleFactor: 2, mobile: true,
  screenOrientation: { type: 'portraitPrimary', angle: 0 } };
const READY = 1;  // RunnerController::Phase::Ready
// The level's fade-in (the desktop's program settles 180 frames), then the 120 frames timed,
// at 60 frames a second, with room to spare.
const SETTLING_MS = 3000;
const TIMED_MS = 2500;

const wait = (ms) => new Promise((r) => setTimeout(r, ms));

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  const n = v.length;
  return n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// printf's %.Ng.
const g = (x, digits) => String(Number(x.toPrecision(digits)));

// The desktop's mean frame work in milliseconds.
function desktopFrame(program) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, ['540', '960'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    child.once('error', reject);
    child.once('exit', (code) => {
      const found = /frame_work_ms=([0-9.]+)/.exec(out);
      if (code === 0 && found) resolve(Number(found[1]));
      else reject(new Error(`${program} exited with ${code}: ${out.trim()}`));
    });
  });
}

// One fresh load: its first frame (ms from the navigation's start) and, once level 1 has
// settled, its mean frame work (ms). The tab goes blank afterwards, so that it takes nothing
// from the desktop's turn.
async function pageLoad(h) {
  await h.navigate();
  const firstFrameMs = await h.firstFrame();
  const size = await h.value("(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; })()");
  if (size[0] !== 540 || size[1] !== 960) throw new Error(`the canvas is ${size[0]} x ${size[1]}, not 540 x 960`);
  await h.until(async () => (await h.value('Module._stylerun_debug_runner_phase()')) === READY, 5000, 'the runner is not ready');
  await wait(SETTLING_MS + TIMED_MS);
  const level = await h.value('Module._stylerun_debug_level()');
  if (level !== 1) throw new Error(`the page plays level ${level}, not 1`);
  if ((await h.value('Module._stylerun_debug_runner_phase()')) !== READY) throw new Error('the runner left its ready phase');
  const frameMs = await h.value('Module._stylerun_debug_frame_work_ms()');
  if (!Number.isFinite(frameMs)) throw new Error('the page has not timed its frames');
  await h.send('Page.navigate', { url: 'about:blank' });
  return { firstFrameMs, frameMs };
}

// A figure of a value held against its bound, as ratio_report's values print.
function valueFigure(title, values, unit, bound) {
  const m = median(values);
  const line = `FIGURE ${title}: ${g(m, 4)} ${unit} median=${g(m, 4)} min=${g(Math.min(...values), 4)} ` +
    `max=${g(Math.max(...values), 4)} ratio=${g(m, 4)} bound=${g(bound, 3)}`;
  return { line, ok: m <= bound };
}

// A figure of times (seconds) against others, paired repetition by repetition.
function ratioFigure(title, measured, baseline, bound) {
  const ratios = measured.map((m, i) => m / baseline[i]);
  const m = median(ratios);
  console.log(`${title}: median ${g(median(measured), 4)} s against ${g(median(baseline), 4)} s; ratios ` +
    ratios.map((r) => r.toFixed(3)).join(' '));
  const line = `FIGURE ${title}: ${g(median(measured), 4)} vs ${g(median(baseline), 4)} median=${m.toFixed(3)} ` +
    `min=${Math.min(...ratios).toFixed(3)} max=${Math.max(...ratios).toFixed(3)} ratio=${m.toFixed(3)} bound=${g(bound, 3)}`;
  return { line, ok: m <= bound };
}

async function main(argv) {
  const [page, desktop, ...rest] = argv;
  let reps = 7;
  if (rest[0] === '--reps' && rest.length === 2) reps = Math.max(MIN_REPS, Number(rest[1]) || 0);
  else if (rest.length) return usage();
  if (!page || !desktop) return usage();

  const pageName = path.relative(process.cwd(), path.resolve(page));
  const sizes = [];
  const firstFrames = [];
  const pageFrames = [];
  const desktopFrames = [];
  const outDir = fs.mkdtempSync(path.join(os.tmpdir(), 'stylerun-web-bench-'));
  const server = await serve(page);
  const browser = await Browser.launch({ logFile: path.join(outDir, 'chromium.log') });
  let failure;
  try {
    const h = await Harness.open(browser, server, outDir);
    await h.phone(VIEW);
    for (let rep = 0; rep < reps; ++rep) {
      sizes.push(fs.statSync(page).size);
      let load, desktopMs;
      if (rep % 2 === 0) {
        desktopMs = await desktopFrame(desktop);
        load = await pageLoad(h);
      } else {
        load = await pageLoad(h);
        desktopMs = await desktopFrame(desktop);
      }
      firstFrames.push(load.firstFrameMs);
      pageFrames.push(load.frameMs);
      desktopFrames.push(desktopMs);
      console.log(`load ${rep + 1}: first frame ${load.firstFrameMs.toFixed(0)} ms, frame work ` +
        `${load.frameMs.toFixed(3)} ms in the page, ${desktopMs.toFixed(3)} ms on the desktop`);
    }
    h.noConsoleError();
  } catch (e) {
    failure = e;
  } finally {
    await browser.close();
    await server.close();
  }
  if (failure) {
    console.log(`FIGURE the web page's figures: not measured, ${failure.message} (chromium.log in ${outDir})`);
    return 1;
  }
  fs.rmSync(outDir, { recursive: true, force: true });

  console.log(`${pageName}: ${sizes[0]} bytes, ${LIMIT_BYTES} at most`);
  const figures = [
    valueFigure(`size of ${pageName} against 2 MiB`, sizes.map((b) => b / LIMIT_BYTES), 'of 2 MiB', 1),
    ratioFigure(`the page's start to its first frame in headless chromium, against ${FIRST_FRAME_SECONDS} s`,
      firstFrames.map((ms) => ms / 1000), firstFrames.map(() => FIRST_FRAME_SECONDS), 1),
    ratioFigure('a frame of level 1 at 540 x 960 in headless chromium, against the desktop\'s, both on software GL',
      pageFrames.map((ms) => ms / 1000), desktopFrames.map((ms) => ms / 1000), FRAME_BOUND),
  ];
  for (const f of figures) console.log(f.line);
  return figures.every((f) => f.ok) ? 0 : 1;
}

function usage() {
  console.error('usage: node bench/web_bench.mjs PAGE.html DESKTOP_FRAME [--reps N]');
  return 2;
}

main(process.argv.slice(2)).then((code) => { process.exitCode = code; });
