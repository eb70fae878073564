// A desktop recording played back on the page (scripts/web-test.sh packs a page of its own
// with two replays of the desktop's bot: /replays/run.srr as recorded, /replays/edited.srr
// with one state edited by scripts/replay-edit-state.mjs). The page's replay must print the
// desktop's `--headless --replay` line and exit as it does: 0 with every state equal, 1 at the
// edited frame.
//
// STYLERUN_DESKTOP names the desktop program, STYLERUN_REPLAY the recording and
// STYLERUN_EDITED_FRAME the frame whose state the edited copy changed.
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const REPLAY_MS = 60000;

export default async function (h) {
  const program = process.env.STYLERUN_DESKTOP;
  const recording = process.env.STYLERUN_REPLAY;
  const editedFrame = process.env.STYLERUN_EDITED_FRAME;

  // The page's lines of one replay (all of them, and console.log's alone: the program's stdout)
  // and its exit code. The page is another build than the desktop's: replay-anyway.
  const replay = async (name) => {
    const from = h.consoleLines.length;
    const fromPrinted = h.printed.length;
    await h.navigate(10000, `?replay=/replays/${name}&replay-anyway=1`);
    const code = await h.until(async () => {
      const c = await h.value('window.stylerunExitCode');
      return c === undefined ? false : { c };
    }, REPLAY_MS, `the replay of ${name} did not exit`);
    return { code: code.c, lines: h.consoleLines.slice(from), printed: h.printed.slice(fromPrinted) };
  };

  await h.check("a desktop recording replays on the page with the desktop's line and exit 0", async () => {
    h.expect(program && recording, 'STYLERUN_DESKTOP or STYLERUN_REPLAY is not set');
    const desktop = spawnSync(program, ['--headless', '--replay', recording, '--data', path.join(ROOT, 'data')],
      { encoding: 'utf8' });
    h.expect(desktop.status === 0, `the desktop's replay exited with ${desktop.status}: ${desktop.stderr}`);
    const line = desktop.stdout.trimEnd().split('\n').at(-1);
    h.expect(/^replay: the replay matched to the end: \d+ frames, \d+ states checked$/.test(line),
      `the desktop printed "${line}"`);
    const page = await replay('run.srr');
    h.expect(page.printed.includes(line), `the page did not print "${line}": ${page.lines.join(' | ')}`);
    h.expect(page.code === 0, `the page exited with ${page.code}`);
    return line;
  });
  await h.check('an edited state is reported at its frame, exit 1', async () => {
    h.expect(editedFrame, 'STYLERUN_EDITED_FRAME is not set');
    const page = await replay('edited.srr');
    // The message's parts are lines of their own, as emscripten splits stderr.
    const at = page.lines.findIndex((l) => l.startsWith(`replay: frame ${editedFrame} (`) &&
      l.includes('is the first that differs'));
    h.expect(at >= 0 && page.lines.slice(at + 1).some((l) => l.trim().startsWith('character position: recorded')),
      `the page did not report frame ${editedFrame}'s position: ${page.lines.join(' | ')}`);
    h.expect(page.code === 1, `the page exited with ${page.code}`);
    return page.lines[at];
  });
  await h.check('no request beyond the page', () => h.noRequestBeyondPage());
  await h.check('no console error', () => h.noConsoleError());
}
