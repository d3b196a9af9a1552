// Figures of the browser build for docs/web.md: the time to the first frame and what the
// game's frame callback costs on each screen, in headless Chromium on SwiftShader as a phone
// (390x844 at scale 2).   node web/measure.mjs
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {serve, launch, PHONE, waitFrames, nextFrames} from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', process.env.BUILD_WEB || 'build-web');
const CLOCK = '2030-01-02 10:00:00';
const screens = [
  ['splash', '', ''],
  ['islands', '', 'set PlayerBalls 50\nload-scene 1\n'],
  ['board', ' --level 3', ''],
  ['runner', ' --level 3', 'frames 60\nclick Button_SpawnRunner\n'],
];
const server = await serve(root);
const browser = await launch();
try {
  const first = [];
  for (const [name, args, script] of screens) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    let q = '?nosw&args=' + encodeURIComponent(`--seed 3 --clock "${CLOCK}"${args}`);
    if (script) q += '&script=' + encodeURIComponent(script);
    const t0 = Date.now();
    await page.goto(server.url + q);
    await waitFrames(page, 1);
    first.push(Date.now() - t0);
    await nextFrames(page, 120);  // past the opening animations and the first uploads
    await page.evaluate(() => window.stackisles.frameMs());
    const f0 = await page.evaluate(() => window.stackisles.frames());
    const w0 = Date.now();
    await nextFrames(page, 300);
    const ms = await page.evaluate(() => window.stackisles.frameMs());
    const fps = (await page.evaluate(() => window.stackisles.frames()) - f0) / ((Date.now() - w0) / 1000);
    // The pictures the browser shows a second (each refresh draws the game once).
    const shown = await page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const t0 = performance.now();
      const tick = () => (performance.now() - t0 < 3000 ? (++n, requestAnimationFrame(tick)) : resolve(n / 3));
      requestAnimationFrame(tick);
    }));
    console.log(`${name}: frame callback ${ms.toFixed(2)} ms on average, ${fps.toFixed(1)} game steps and ` +
                `${shown.toFixed(1)} pictures a second`);
    await context.close();
  }
  first.sort((a, b) => a - b);
  console.log(`first frame: ${first.join(', ')} ms (page asked for to first frame drawn, fresh profile each)`);
} finally {
  await browser.close();
  server.close();
}
