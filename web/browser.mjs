// Headless Chromium for the browser test and screenshots: Debian's /usr/bin/chromium (never a
// downloaded one) on SwiftShader, a phone's viewport and touch, and build-web/ served on
// loopback.
import {chromium} from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml',
};

// Serves `root` on 127.0.0.1 (a free port); resolves to {url, close}.
export function serve(root) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = path.join(root, rel.endsWith('/') ? rel + 'index.html' : rel);
    if (!file.startsWith(path.resolve(root))) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                          'Cache-Control': 'no-cache'});
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()});
  }));
}

export async function launch() {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args});
}

// A phone: CSS pixels, device pixel ratio, touch.
export const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

export async function phonePage(browser, device = PHONE) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  page.on('pageerror', (e) => console.error('page error:', e.message));
  return {context, page, cdp};
}

// Waits until the game has run `n` frames (and at least one since the call).
export async function waitFrames(page, n, timeout = 60000) {
  await page.waitForFunction((n) => window.stackisles && window.stackisles.frames() >= n, n, {timeout, polling: 50});
}

export async function framesNow(page) {
  return page.evaluate(() => window.stackisles.frames());
}

// Real touches through the DevTools protocol (CSS pixels).
export async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}],
  });
}

// A tap or drag that lasts long enough for the game to see each step (a frame each).
export async function drag(page, cdp, from, to, steps = 6) {
  await touch(cdp, 'touchStart', from[0], from[1]);
  await nextFrames(page, 2);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await touch(cdp, 'touchMove', from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t);
    await nextFrames(page, 1);
  }
  await touch(cdp, 'touchEnd');
  await nextFrames(page, 2);
}

// The same drag with a second finger put down half-way and held to the end: a phone game
// follows the first finger only.
export async function dragWithSecondFinger(page, cdp, from, to, second, steps = 6) {
  const point = (x, y, id) => ({x, y, id, radiusX: 4, radiusY: 4, force: 1});
  const send = (type, pts) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: pts});
  await send('touchStart', [point(from[0], from[1], 1)]);
  await nextFrames(page, 2);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    const first = point(from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t, 1);
    if (i === Math.ceil(steps / 2)) await send('touchStart', [first, point(second[0], second[1], 2)]);
    else await send('touchMove', i > steps / 2 ? [first, point(second[0], second[1], 2)] : [first]);
    await nextFrames(page, 1);
  }
  await send('touchEnd', [point(second[0], second[1], 2)]);  // the first finger lifts
  await nextFrames(page, 2);
  await send('touchEnd', []);
  await nextFrames(page, 2);
}

export async function tap(page, cdp, at) {
  await touch(cdp, 'touchStart', at[0], at[1]);
  await nextFrames(page, 2);
  await touch(cdp, 'touchEnd');
  await nextFrames(page, 2);
}

export async function nextFrames(page, n) {
  const now = await framesNow(page);
  await waitFrames(page, now + n);
}
