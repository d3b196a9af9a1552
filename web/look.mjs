// Screenshots of the browser build: node web/look.mjs OUT.png [query] [WxH[@scale]] [frames]
//   node web/look.mjs /tmp/board.png '?args=--seed%201%20--level%203' 390x844@2 120
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {serve, launch, phonePage, waitFrames} from './browser.mjs';

const [out, query = '', size = '390x844@2', frames = '90'] = process.argv.slice(2);
const m = /^(\d+)x(\d+)(?:@([\d.]+))?$/.exec(size);
if (!out || !m) {
  console.error('usage: node web/look.mjs OUT.png [query] [WxH[@scale]] [frames]');
  process.exit(2);
}
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', process.env.BUILD_WEB || 'build-web');
const server = await serve(root);
const browser = await launch();
try {
  const {page} = await phonePage(browser, {viewport: {width: +m[1], height: +m[2]}, deviceScaleFactor: +(m[3] || 2),
                                          isMobile: true, hasTouch: true});
  page.on('console', (msg) => console.log('page:', msg.text()));
  const t0 = Date.now();
  await page.goto(server.url + query);
  await waitFrames(page, 1);
  console.log(`first frame after ${Date.now() - t0} ms`);
  await waitFrames(page, +frames);
  await page.screenshot({path: out});
  console.log(`${out}: frame ${await page.evaluate(() => window.stackisles.frames())}`);
} finally {
  await browser.close();
  server.close();
}
