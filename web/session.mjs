// A whole session in the browser as a phone, by touch, with a picture of each step in OUT
// (default /tmp/stackisles-session): the splash and its consent dialog, the island screen, a
// level played on the board, the runner.   node web/session.mjs [OUT]
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {serve, launch, phonePage, waitFrames, nextFrames, drag, tap, touch} from './browser.mjs';

const out = process.argv[2] || '/tmp/stackisles-session';
fs.mkdirSync(out, {recursive: true});
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', process.env.BUILD_WEB || 'build-web');
const server = await serve(root);
const browser = await launch();
let step = 0;
try {
  const {page, cdp} = await phonePage(browser);
  const dump = () => page.evaluate(() => window.stackisles.dump());
  const shot = async (name) => {
    const file = path.join(out, `${String(++step).padStart(2, '0')}-${name}.png`);
    await page.screenshot({path: file});
    const d = await dump();
    console.log(`${file}: scene ${d.scene}, level ${d.level}, buttons ${Object.keys(d.buttons).join(' ')}`);
    return d;
  };
  // Presses the named button if it shows; true when it did.
  const press = async (name) => {
    const d = await dump();
    if (!d.buttons[name]) return false;
    await tap(page, cdp, d.buttons[name]);
    await nextFrames(page, 30);
    return true;
  };
  await page.goto(server.url + '?args=' + encodeURIComponent('--seed 11'));
  await waitFrames(page, 60);
  await shot('splash');
  await press('Consent');
  for (let i = 0; i < 40 && (await dump()).scene === 'Splash'; ++i) await nextFrames(page, 15);
  await nextFrames(page, 60);
  let d = await shot('after-splash');
  if (d.scene === 'Islands') {
    for (const name of Object.keys(d.buttons)) if (/Play/.test(name)) { await press(name); break; }
    for (let i = 0; i < 40 && (await dump()).scene !== 'Board'; ++i) await nextFrames(page, 15);
  }
  await nextFrames(page, 90);
  d = await shot('board');
  // Play: a stack from the offer onto a free tile, until the level ends or 40 moves.
  for (let moves = 0; moves < 40; ++moves) {
    d = await dump();
    if (d.missionEnded || d.scene !== 'Board') break;
    const slot = d.offerScreen.findIndex((p, i) => p && d.offer[i]);
    const free = d.tiles.filter((t) => t.screen && t.chips.length === 0 && !t.IsAdBased && !t.IsScoreBased);
    if (slot < 0 || free.length === 0) {
      await nextFrames(page, 20);
      continue;
    }
    const tile = free[(moves * 7) % free.length];
    await drag(page, cdp, d.offerScreen[slot], tile.screen, 6);
    await nextFrames(page, 30);
    if (moves === 5) await shot('board-playing');
  }
  await nextFrames(page, 120);
  d = await shot('level-end');
  // The ad stand-in closed, on to the next level (through the island screen after a pass).
  await press('Close');
  for (const name of ['Button_Next', 'Button_Retry']) if (await press(name)) break;
  await nextFrames(page, 120);
  d = await shot('next');
  if (d.scene === 'Islands' && d.buttons.ButtonHold) {
    // Hold to build until the balls are spent.
    await touch(cdp, 'touchStart', d.buttons.ButtonHold[0], d.buttons.ButtonHold[1]);
    for (let i = 0; i < 40 && (await dump()).buttons.ButtonHold; ++i) await nextFrames(page, 15);
    await touch(cdp, 'touchEnd');
    await nextFrames(page, 120);
    d = await shot('built');
  }
  // The harvest tutorial's cards, each with its own Ok.
  for (let i = 0; i < 6; ++i) {
    const ok = Object.keys((await dump()).buttons).find((n) => /_Ok$/.test(n));
    if (!ok || !(await press(ok))) break;
    await nextFrames(page, 30);
  }
  d = await dump();
  if (d.scene === 'Islands' && (await press('Button_PlayLevel'))) {
    for (let i = 0; i < 40 && (await dump()).scene !== 'Board'; ++i) await nextFrames(page, 15);
    await nextFrames(page, 90);
    await shot('next-level');
  }
  if (await press('Button_SpawnRunner')) {
    await nextFrames(page, 60);
    await shot('runner-home');
    if (await press('Button_Play')) {
      await nextFrames(page, 120);
      await drag(page, cdp, [195, 600], [300, 600], 20);
      await nextFrames(page, 60);
      await shot('runner-running');
    }
  }
} finally {
  await browser.close();
  server.close();
}
