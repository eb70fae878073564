// The game's checks (scripts/web-test.sh runs them on build-web/stylerun.html): the page
// starts in time and quietly, the first frame shows the level (turned to landscape, between
// black bars at its 9:16, and back), a touch starts it, a drag
// steers, the level reached survives a reload, and the bot (?autoplay=1&seed=1) prints the
// desktop's lines. The runner and the level are read through the web program's debug reads
// (Module._stylerun_debug_...; app/stylerun_web/main.cpp).
//
// STYLERUN_DESKTOP names the desktop program whose `--headless --autoplay --seed 1` lines the
// page's are compared with; without it that check fails.
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PHONE_LANDSCAPE, PHONE_PORTRAIT } from '../../scripts/web-test.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const FIRST_FRAME_MS = 2000;
const SEED = 1;
// The bot plays in the page's time, one frame an animation frame: five levels take minutes.
const AUTOPLAY_MS = 300000;
const Phase = { Ready: 1, Run: 2 };

// Where the phone's 9:16 game area lies in the viewport (CSS pixels), as the canvas
// letterboxes it.
function gameArea({ width, height }) {
  const w = Math.min(width, (height * 9) / 16);
  const h = (w * 16) / 9;
  return { x: (width - w) / 2, y: (height - h) / 2, w, h };
}

// The colours at places of the first frame, as kinds: the camera and the level's start are
// the same on every start.
const SKY = (c) => c[2] > 220 && c[2] > c[0] + 25;
const TRACK = (c) => c.every((v) => v > 235);
const SHIRT = (c) => c[2] > c[0] + 30 && c[0] > 80 && c[0] < 180 && c[2] < 215;
const FIRST_FRAME_PLACES = [
  ['sky', 0.5, 0.05, SKY], ['sky', 0.05, 0.02, SKY],
  ['track', 0.35, 0.55, TRACK], ['track', 0.65, 0.6, TRACK],
  ['runner', 0.5, 0.58, SHIRT],
];
const BAR = (c) => c.every((v) => v < 16);

const wait = (ms) => new Promise((r) => setTimeout(r, ms));

export default async function (h) {
  const phase = () => h.value('Module._stylerun_debug_runner_phase()');
  const side = () => h.value('Module._stylerun_debug_runner_side()');
  const level = () => h.value('Module._stylerun_debug_level()');

  // Screenshots until the level's start shows at its places of the game area and the points
  // `bars` (CSS pixels) are black: the level fades in from dark, and a new screen size shows
  // from a later frame.
  const showsLevel = async (name, bars = []) => {
    const area = gameArea(h.metrics);
    let wrong = [];
    try {
      await h.until(async () => {
        const shot = await h.screenshot(name);
        const scale = shot.width / h.metrics.width;
        const at = (x, y) => shot.pixel(Math.round(x * scale), Math.round(y * scale));
        wrong = [];
        for (const [what, fx, fy, is] of FIRST_FRAME_PLACES) {
          const c = at(area.x + fx * area.w, area.y + fy * area.h);
          if (!is(c)) wrong.push(`${what} at ${fx},${fy} is rgb(${c.join(',')})`);
        }
        for (const [x, y] of bars) {
          const c = at(x, y);
          if (!BAR(c)) wrong.push(`the bar at ${x.toFixed(0)},${y.toFixed(0)} is rgb(${c.join(',')})`);
        }
        return wrong.length === 0;
      }, 3000, `the level in colour (${name})`);
    } catch (e) {
      throw new Error(`${e.message}: ${wrong.join('; ')}`);
    }
  };

  await h.navigate();
  await h.check(`first frame within ${FIRST_FRAME_MS} ms of the page's start`, async () => {
    const at = await h.firstFrame();
    h.expect(at <= FIRST_FRAME_MS, `first frame at ${at.toFixed(0)} ms`);
    return `${at.toFixed(0)} ms`;
  });
  await h.check('the first frame shows sky, track and runner', async () => {
    await h.until(async () => (await phase()) === Phase.Ready, 3000, 'the runner is not ready');
    await showsLevel('first-frame');
    await h.fillsScreen();
  });
  await h.check('in landscape the 9:16 game area is letterboxed between black bars', async () => {
    await h.phone(PHONE_LANDSCAPE);
    await h.fillsScreen();
    const area = gameArea(h.metrics);
    // Either bar's middle, and a few pixels out from the game area's sides, top to bottom.
    const bars = [[area.x / 2, area.h / 2], [area.x + area.w + area.x / 2, area.h / 2]];
    for (const fy of [0.02, 0.5, 0.98]) bars.push([area.x - 3, fy * area.h], [area.x + area.w + 3, fy * area.h]);
    await showsLevel('landscape', bars);
    h.expect((await phase()) === Phase.Ready, `the runner's phase is ${await phase()} in landscape`);
    await h.phone(PHONE_PORTRAIT);
    await showsLevel('portrait-again');
    return `game area ${area.w.toFixed(0)}x${area.h.toFixed(0)} at ${area.x.toFixed(0)},0`;
  });
  await h.check('no audio before the first touch', () => h.noAudioBeforeTouch());
  await h.check('the level starts on the first touch', async () => {
    h.expect((await phase()) === Phase.Ready, `the runner's phase is ${await phase()} before the touch`);
    await h.touch(195, 600);
    await h.until(async () => (await phase()) === Phase.Run, 2000, 'the runner does not run');
  });
  await h.check('a drag moves the runner sideways', async () => {
    const before = await side();
    await h.drag([195, 600], [300, 600]);
    const right = await h.until(async () => { const x = await side(); return x > before + 0.3 && x; }, 2000,
      `the runner stays near ${before.toFixed(2)} after a drag to the right`);
    await h.drag([300, 600], [100, 600]);
    const left = await h.until(async () => { const x = await side(); return x < right - 0.3 && x; }, 2000,
      `the runner stays near ${right.toFixed(2)} after a drag to the left`);
    return `${before.toFixed(2)} -> ${right.toFixed(2)} -> ${left.toFixed(2)}`;
  });
  await h.check('the level reached survives a reload', async () => {
    h.expect((await level()) === 1, `a new player is at level ${await level()}`);
    // Level 1 ends by itself while the runner goes straight; its Next button is at the middle.
    await h.until(async () => (await phase()) < Phase.Ready, 20000, 'level 1 does not end');
    await h.until(async () => {
      await h.touch(195, 560);
      await wait(250);
      return (await level()) === 2;
    }, 10000, 'Next does not go to level 2');
    await h.reload();
    await h.firstFrame();
    const stored = await h.value("localStorage.getItem('stylerun/preferences.json')");
    await h.until(async () => (await level()) === 2, 3000, `after the reload the level is ${await level()} (stored: ${stored})`);
  });
  await h.check('no request beyond the page', () => h.noRequestBeyondPage());
  await h.check('no console error', () => h.noConsoleError());

  await h.check(`?autoplay=1&seed=${SEED} prints the desktop's lines`, async () => {
    const program = process.env.STYLERUN_DESKTOP;
    h.expect(program, 'STYLERUN_DESKTOP does not name the desktop program');
    const run = spawnSync(program, ['--headless', '--autoplay', '--seed', String(SEED), '--data', path.join(ROOT, 'data')],
      { encoding: 'utf8' });
    h.expect(run.status === 0, `the desktop's bot exited with ${run.status}: ${run.stderr}`);
    const desktop = run.stdout.trimEnd().split('\n');
    const from = h.printed.length;
    await h.navigate(10000, `?autoplay=1&seed=${SEED}`);
    const page = () => h.printed.slice(from);
    await h.until(() => page().length >= desktop.length, AUTOPLAY_MS, `the page printed ${page().length} of ${desktop.length} lines`);
    await wait(1000);  // anything more it prints
    const lines = page();
    for (let i = 0; i < Math.max(lines.length, desktop.length); ++i) {
      if (lines[i] === desktop[i]) continue;
      const inLevel = desktop.slice(0, i).filter((l) => /^level \d+:/.test(l)).length + 1;
      throw new Error(`line ${i + 1} (level ${inLevel}) differs: ` +
        `desktop "${desktop[i] ?? '(none)'}", page "${lines[i] ?? '(none)'}"`);
    }
    return `${lines.length} lines`;
  });
  await h.check('the bot made no console error', () => h.noConsoleError());
}
