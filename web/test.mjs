// The browser test: the built game (build-web/) in headless Chromium as a phone (390x844 CSS
// pixels at scale 2, touch). It plays a seeded level through real touches, checks that the
// save survives closing and reopening the page, and compares a screenshot of each scene with
// its reference in web/reference/ (UPDATE_REFERENCE=1 writes them anew).
//   node web/test.mjs
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {serve, launch, waitFrames, drag, dragWithSecondFinger, tap, nextFrames} from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', process.env.BUILD_WEB || 'build-web');
const refDir = path.join(here, 'reference');
const outDir = process.env.WEB_TEST_OUT || '/tmp/stackisles-web-test';
const update = process.env.UPDATE_REFERENCE === '1';
fs.mkdirSync(outDir, {recursive: true});

const CLOCK = '2030-01-02 10:00:00';
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

function query(args, script) {
  let q = '?args=' + encodeURIComponent(args);
  if (script) q += '&script=' + encodeURIComponent(script);
  return q;
}

const server = await serve(root);
const browser = await launch();
const dump = (page) => page.evaluate(() => window.stackisles.dump());

async function open(context, q) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  const cdp = await context.newCDPSession(page);
  const t0 = Date.now();
  await page.goto(server.url + q);
  await waitFrames(page, 1);
  return {page, cdp, firstFrameMs: Date.now() - t0};
}

async function savesSettled(page) {
  await page.waitForFunction(() => window.stackisles.savesBusy() === 0, null, {timeout: 20000});
}

// The mean difference of two PNGs of one size, worked out in the browser's own canvas: the
// share of pixels off by more than 40 in some channel, and the mean channel difference (0-255).
async function difference(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const load = (data) => new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = reject;
      img.src = 'data:image/png;base64,' + data;
    });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height) return {size: false};
    const px = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const pa = px(ia), pb = px(ib);
    let off = 0, sum = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(pa[i + k] - pb[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 40) off++;
    }
    const n = pa.length / 4;
    return {size: true, off: off / n, mean: sum / (3 * n)};
  }, [a.toString('base64'), b.toString('base64')]);
}

async function compareScene(name, q, device) {
  const context = await browser.newContext(device);
  const {page} = await open(context, q);
  await page.waitForFunction(() => window.stackisles.ended() !== null, null, {timeout: 60000});
  const shot = await page.screenshot();
  fs.writeFileSync(path.join(outDir, name + '.png'), shot);
  const ref = path.join(refDir, name + '.png');
  if (update || !fs.existsSync(ref)) {
    fs.mkdirSync(refDir, {recursive: true});
    fs.writeFileSync(ref, shot);
    console.log(`note ${name}: reference written to ${path.relative(process.cwd(), ref)}`);
  } else {
    const d = await difference(page, shot, fs.readFileSync(ref));
    check(d.size && d.off < 0.03 && d.mean < 4,
          `${name} looks like its reference (${d.size ? `${(d.off * 100).toFixed(2)}% pixels off, mean ${d.mean.toFixed(2)}` : 'size differs'}; ` +
          `this run's is ${path.join(outDir, name + '.png')})`);
  }
  check((await page.evaluate(() => window.stackisles.ended())) === 0, `${name}: the run ended cleanly`);
  await context.close();
}

const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const base = `--seed 3 --clock "${CLOCK}"`;

try {
  // 1. A seeded level played through touches, on a fresh device.
  {
    const context = await browser.newContext(PHONE);
    const {page, cdp, firstFrameMs} = await open(context, query(`--seed 7 --level 3 --clock "${CLOCK}"`));
    console.log(`note first frame ${firstFrameMs} ms after the page was asked for`);
    await waitFrames(page, 90);
    let placed = 0;
    for (let tries = 0; tries < 24 && placed < 4; ++tries) {
      const before = await dump(page);
      if (before.missionEnded) break;
      const slot = before.offerScreen.findIndex((p, i) => p && before.offer[i]);
      const tile = before.tiles.find((t) => t.screen && t.chips.length === 0 && !t.IsAdBased && !t.IsScoreBased);
      if (slot < 0 || !tile) {
        await nextFrames(page, 20);
        continue;
      }
      // Every other drag has a second finger put down on the far side of the screen meanwhile.
      if (placed % 2) await dragWithSecondFinger(page, cdp, before.offerScreen[slot], tile.screen, [30, 420], 8);
      else await drag(page, cdp, before.offerScreen[slot], tile.screen, 8);
      await nextFrames(page, 40);
      const after = await dump(page);
      const chipsBefore = before.tiles.reduce((n, t) => n + t.chips.length, 0);
      const chipsAfter = after.tiles.reduce((n, t) => n + t.chips.length, 0);
      if (chipsAfter !== chipsBefore || after.score !== before.score) placed++;
    }
    check(placed >= 3, `stacks dragged from the offer onto the board by touch, a second finger down on every other one (${placed} placed)`);
    const d = await dump(page);
    check(d.scene === 'Board', `the board is the scene (${d.scene})`);
    // The page hidden and shown again is the app's background and foreground: the app-open ad.
    const setHidden = (h) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {value: h, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: h ? 'hidden' : 'visible', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, h);
    await setHidden(true);
    await nextFrames(page, 10);
    await setHidden(false);
    await nextFrames(page, 90);  // the ad follows its notice a second later
    const ads = (await dump(page)).ads;
    check(ads.showing === 'AppOpen', `back from the background, the app-open ad shows (showing: ${ads.showing})`);
    // The phone's back gesture is the game's back key (the quit dialog), and the page stays.
    const url = page.url();
    await page.evaluate(() => history.back());
    await nextFrames(page, 30);
    check(page.url() === url, 'the back gesture does not leave the page');
    const panels = (await dump(page)).panels;
    check(panels.Panel_Exit === true, `the back gesture opens the quit dialog (Panel_Exit: ${panels.Panel_Exit})`);
    // Turned on its side, the canvas follows at the device's pixel ratio and so do the places.
    await page.setViewportSize({width: 844, height: 390});
    await nextFrames(page, 10);
    const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    check(canvas[0] === 844 * 2 && canvas[1] === 390 * 2, `the canvas follows a rotation (${canvas.join('x')} pixels)`);
    const turned = await dump(page);
    const inside = Object.values(turned.buttons).every(([x, y]) => x >= 0 && x <= 844 && y >= 0 && y <= 390);
    check(inside && Object.keys(turned.buttons).length > 0, 'every button is on the turned screen');
    console.log(`note frame callback ${(await page.evaluate(() => window.stackisles.frameMs())).toFixed(2)} ms on average`);
    await context.close();
  }

  // 2. The save survives closing and reopening: a scripted write, and one made by a touch.
  {
    const context = await browser.newContext(PHONE);
    let {page, cdp} = await open(context, query(base, 'set PlayerCash 4321\n'));
    await waitFrames(page, 60);
    let d = await dump(page);
    check(d.pp._PlayerCash === 4321, 'the script\'s write is in the save');
    const consent = Object.keys(d.buttons).find((n) => /^Consent$|Button_Consent$/.test(n));
    check(!!consent, `the consent dialog shows on a first visit (buttons: ${Object.keys(d.buttons).join(', ')})`);
    const keysBefore = Object.keys(d.pp).length;
    const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    check((await audio()) === 'none', `no sound before the first touch (${await audio()})`);
    if (consent) {
      await tap(page, cdp, d.buttons[consent]);
      await nextFrames(page, 30);
    }
    check((await audio()) === 'running', `sound starts with the first touch (${await audio()})`);
    d = await dump(page);
    const written = JSON.stringify(d.pp);
    await nextFrames(page, 5);
    await savesSettled(page);
    await page.close();
    ({page, cdp} = await open(context, query(base)));
    await waitFrames(page, 30);
    const again = await dump(page);
    check(again.pp._PlayerCash === 4321, 'the scripted write survived closing the page');
    check(JSON.stringify(again.pp) === written,
          `every saved value survived closing the page (${Object.keys(again.pp).length} keys, ${keysBefore} before the tap)`);
    check(!Object.keys(again.buttons).includes(consent || 'Consent'), 'the consent answer was kept: no dialog the second time');
    check(!(again.texts && Object.values(again.texts).includes('Progress is not being saved')), 'no "not being saved" strip');
    await context.close();
  }

  // 2a. A second visit plays offline (the service worker's copy).
  {
    const context = await browser.newContext(PHONE);
    const {page} = await open(context, query(base));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFrames(page, 30);
    await context.setOffline(true);
    await page.reload();
    let offline = true;
    try {
      await waitFrames(page, 30, 30000);
    } catch (e) {
      offline = false;
    }
    check(offline, 'with no network, a second visit plays from the offline copy');
    await context.close();
  }

  // 2b. A browser that refuses to store (private browsing, no space): the game says so.
  {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(() => {
      indexedDB.open = () => { throw new DOMException('refused for the test', 'QuotaExceededError'); };
    });
    const {page} = await open(context, query(base, 'set PlayerCash 5\n'));
    await waitFrames(page, 60);
    const texts = Object.values((await dump(page)).texts);
    check(texts.includes('Progress is not being saved'), 'storage refused: the "Progress is not being saved" strip shows');
    await context.close();
  }

  // 3. Each scene against its reference picture.
  await compareScene('splash', query(`${base} --frames 90`), PHONE);
  await compareScene('islands', query(`${base} --frames 1`, 'set PlayerBalls 50\nload-scene 1\nframes 120\n'), PHONE);
  await compareScene('board', query(`${base} --level 3 --frames 1`, 'frames 150\n'), PHONE);
  await compareScene('runner', query(`${base} --level 3 --frames 1`, 'frames 60\nclick Button_SpawnRunner\nframes 120\n'), PHONE);
} finally {
  await browser.close();
  server.close();
}
if (failures) {
  console.log(`web test: ${failures} check(s) failed`);
  process.exit(1);
}
console.log('web test: all passed');
