// The web page in headless Chromium as a phone user meets it: 390 x 844 at a pixel ratio of 3,
// touch only. Every tap lands where the picture shows its target: the consent button found in
// the screenshot, pins and sliders from the level's own data through the camera and the page's
// letterbox. The first visit runs on a throttled mobile link; a later one with no network at
// all. Any console error or failed request fails the run. Run by tools/test-web.sh, which
// serves the page and passes its address.
//   node PageTest.mjs URL SHOTS_DIR DATA_DIR
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const require = createRequire(process.env.PH_NODE_MODULES + '/');
const { chromium } = require('playwright-core');

const [url, shots, dataDir] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};

// The targets for a phone on a mobile link.
const LINK = { latency: 150, bitsPerSecond: 9e6 };
const FIRST_FRAME_LIMIT_S = 4;
const DOWNLOAD_LIMIT_BYTES = 4e6;

// ---- Pictures -------------------------------------------------------------------------------

function decodePng(png) {
  let offset = 8, width = 0, height = 0, type = 6;
  const idat = [];
  while (offset < png.length) {
    const len = png.readUInt32BE(offset), kind = png.toString('ascii', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + len);
    if (kind === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); type = body[9]; }
    if (kind === 'IDAT') idat.push(body);
    offset += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const out = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const x = raw[y * (stride + 1) + 1 + i], a = i >= bpp ? row[i - bpp] : 0, b = prev[i];
      const c = i >= bpp ? prev[i - bpp] : 0;
      let v = x;
      if (f === 1) v = x + a; else if (f === 2) v = x + b; else if (f === 3) v = x + ((a + b) >> 1);
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      row[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) row.copy(out, (y * width + x) * 3, x * bpp, x * bpp + 3);
    [prev, row] = [row, prev];
  }
  return { width, height, at: (x, y) => [...out.subarray((y * width + x) * 3, (y * width + x) * 3 + 3)] };
}

const near = (p, q, tol = 24) => Math.abs(p[0] - q[0]) <= tol && Math.abs(p[1] - q[1]) <= tol &&
  Math.abs(p[2] - q[2]) <= tol;

function distinctColours(pic) {
  const seen = new Set();
  for (let y = 0; y < pic.height; y += 7)
    for (let x = 0; x < pic.width; x += 7) seen.add(pic.at(x, y).join());
  return seen.size;
}

// The consent form's one solid blue button ("Consent"): the rows where a long run of its blue
// crosses the picture. Device pixels.
const CONSENT_BLUE = [26, 115, 232];
function findConsentButton(pic) {
  let top = -1, bottom = -1, left = 0, right = 0;
  for (let y = 0; y < pic.height; y += 1) {
    let runStart = -1, best = [0, 0];
    for (let x = 0; x <= pic.width; ++x) {
      const blue = x < pic.width && near(pic.at(x, y), CONSENT_BLUE, 30);
      if (blue && runStart < 0) runStart = x;
      if (!blue && runStart >= 0) {
        if (x - runStart > best[1] - best[0]) best = [runStart, x];
        runStart = -1;
      }
    }
    if (best[1] - best[0] > pic.width * 0.3) {
      if (top < 0) { top = y; left = best[0]; right = best[1]; }
      bottom = y;
    } else if (top >= 0) break;
  }
  return top < 0 ? null : { top, bottom, left, right, x: (left + right) / 2, y: (top + bottom) / 2 };
}

// ---- Where the game shows a level's objects -------------------------------------------------

const readJson = (file) => JSON.parse(fs.readFileSync(path.join(dataDir, file), 'utf8'));
const mainGame = readJson('Scenes/MainGame.json');
const camera = (() => {
  const o = mainGame.objects.find((x) => x.tag === 'MainCamera');
  const c = o.components.find((x) => x.type === 'Camera');
  return { x: o.position[0], y: o.position[1], size: c.orthographicSize };
})();
const SCREEN = { w: 1080, h: 1920 };  // the game's own screen on the web

// A named object's world position: the level's root and each parent on the way add theirs.
function worldPosition(level, objectPath) {
  const doc = readJson(`Levels/${level}.json`);
  let x = doc.position[0], y = doc.position[1], node = doc;
  for (const name of objectPath.split('/')) {
    if ((node.rotation || []).some((r) => r !== 0) || (node.scale || [1, 1]).some((v) => v !== 1))
      throw new Error(`${level}/${objectPath}: a turned or scaled parent is beyond this test`);
    node = (node.children || []).find((c) => c.name === name);
    if (!node) throw new Error(`${level} has no ${objectPath}`);
    x += node.position[0];
    y += node.position[1];
  }
  return { x, y };
}

// World to page (CSS) pixels: the camera to the game's screen, then the page's letterbox.
async function onPage(world) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const viewW = 2 * camera.size * SCREEN.w / SCREEN.h, viewH = 2 * camera.size;
  const sx = ((world.x - camera.x) / viewW + 0.5) * SCREEN.w;
  const sy = ((world.y - camera.y) / viewH + 0.5) * SCREEN.h;
  const scale = Math.min(box.w / SCREEN.w, box.h / SCREEN.h);
  const x0 = box.x + (box.w - SCREEN.w * scale) / 2, y0 = box.y + (box.h - SCREEN.h * scale) / 2;
  return { x: x0 + sx * scale, y: y0 + (SCREEN.h - sy) * scale };
}

// ---- The browser ----------------------------------------------------------------------------

const launch = { executablePath: process.env.PH_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] };
const browser = await chromium.launch(launch);
const PHONE = { width: 390, height: 844, ratio: 3 };
const context = await browser.newContext({
  viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.ratio,
  isMobile: true, hasTouch: true,
});
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
const log = [];
page.on('console', (m) => {
  log.push(`${m.type()}: ${m.text()}`);
  // The game's own errors reach the console as warnings with its "Error:" prefix.
  if (m.type() === 'error' || /^Error:/.test(m.text())) check(false, `console: ${m.text()}`);
});
page.on('pageerror', (e) => check(false, `page error: ${e.message}`));
page.on('requestfailed', (r) => check(false, `request failed: ${r.url()} ${r.failure()?.errorText}`));
page.on('response', (r) => { if (r.status() >= 400) check(false, `${r.status()} for ${r.url()}`); });

const status = () => page.evaluate(() => window.prankhouse && window.prankhouse.status());
async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let s = null;
  while (Date.now() < end) {
    s = await status().catch(() => null);
    if (s && test(s)) return s;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(s)}`);
}
// Taken by the browser itself, at the device's pixels and under any emulation set below.
async function shot(name) {
  const [w, h, ratio] = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]);
  const png = Buffer.from((await cdp.send('Page.captureScreenshot', {
    format: 'png', clip: { x: 0, y: 0, width: w, height: h, scale: ratio },
  })).data, 'base64');
  fs.writeFileSync(path.join(shots, name), png);
  return decodePng(png);
}

// Touches as the phone's screen sends them, in page pixels.
async function touch(type, p) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1 }],
  });
}
async function tap(p) {
  await touch('touchStart', p);
  await page.waitForTimeout(60);
  await touch('touchEnd', p);
}
async function drag(from, to, holdSeconds) {
  await touch('touchStart', from);
  for (let i = 1; i <= 12; ++i) {
    await page.waitForTimeout(40);
    await touch('touchMove', { x: from.x + (to.x - from.x) * i / 12, y: from.y + (to.y - from.y) * i / 12 });
  }
  await page.waitForTimeout(holdSeconds * 1000);
  await touch('touchEnd', to);
}

// The picture fills the letterboxed shape of the viewport: game colours reach the picture's
// edges, and the bars beside it (if any) are the page's own colour.
async function checkFilled(pic, what) {
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const css = await page.evaluate(() => [innerWidth, innerHeight]);
  const backing = await page.evaluate(() => [canvas.width, canvas.height]);
  check(backing[0] === Math.round(css[0] * ratio) && backing[1] === Math.round(css[1] * ratio),
        `${what}: the canvas draws at the device's full resolution (${backing.join(' x ')} for ${css.join(' x ')} at ratio ${ratio})`);
  const scale = Math.min(pic.width / SCREEN.w, pic.height / SCREEN.h);
  const w = SCREEN.w * scale, h = SCREEN.h * scale;
  const x0 = (pic.width - w) / 2, y0 = (pic.height - h) / 2;
  const bar = pic.at(0, 0);
  // Just inside each corner of the game's picture, and the middle: drawn (not bar-coloured).
  const inside = [[x0 + 4, y0 + h / 2], [x0 + w - 5, y0 + h / 2], [x0 + w / 2, y0 + 4],
                  [x0 + w / 2, y0 + h - 5], [x0 + w - 5, y0 + h - 5]];
  const drawn = inside.filter(([x, y]) => !near(pic.at(Math.floor(x), Math.floor(y)), bar, 6));
  check(drawn.length === inside.length, `${what}: the game's picture reaches all four edges of its box`);
  if (x0 > 8) {
    const outside = [[x0 - 6, pic.height / 2], [x0 + w + 5, pic.height / 2]];
    const barred = outside.filter(([x, y]) => near(pic.at(Math.floor(x), Math.floor(y)), bar, 6));
    check(barred.length === 2, `${what}: bars either side, the game kept its shape`);
  }
  check(distinctColours(pic) > 20, `${what}: drawn, not flat`);
}

try {
  // ---- First visit, on the mobile link --------------------------------------------------------
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: LINK.latency,
    downloadThroughput: LINK.bitsPerSecond / 8, uploadThroughput: LINK.bitsPerSecond / 8,
  });
  const opened = Date.now();
  await page.goto(url, { waitUntil: 'commit' });
  await until('the first frame', (s) => s.frames >= 1, 120);
  const firstFrame = (Date.now() - opened) / 1000;
  const arrivals = await page.evaluate(() => performance.getEntriesByType('resource')
    .map((e) => `${e.name.split('/').pop()} ${(e.responseEnd / 1000).toFixed(2)} s`).join(', '));
  const ready = await page.evaluate(() => window.prankhouse.startedAt() / 1000);
  console.log(`arrived: ${arrivals}; the code ready at ${ready.toFixed(2)} s`);
  check(firstFrame < FIRST_FRAME_LIMIT_S,
        `first frame after ${firstFrame.toFixed(2)} s on ${LINK.bitsPerSecond / 1e6} Mbit/s, ${LINK.latency} ms (limit ${FIRST_FRAME_LIMIT_S} s)`);
  // The sounds follow the first frame; the whole download is counted once they are in.
  await page.waitForFunction(() => performance.getEntriesByType('resource')
    .some((e) => e.name.endsWith('/sounds.data') && e.responseEnd > 0), null, { timeout: 60000 });
  await page.waitForTimeout(300);
  // What the browser itself counts as transferred: headers and compressed bodies (for a request
  // made by XMLHttpRequest it leaves the transfer at 0, but not the body).
  const downloaded = await page.evaluate(() => [...performance.getEntriesByType('navigation'),
    ...performance.getEntriesByType('resource')]
    .reduce((sum, e) => sum + Math.max(e.transferSize, e.encodedBodySize), 0));
  check(downloaded < DOWNLOAD_LIMIT_BYTES,
        `the whole download is ${(downloaded / 1e6).toFixed(2)} MB compressed (limit ${DOWNLOAD_LIMIT_BYTES / 1e6} MB)`);
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1,
  });
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });

  // ---- The consent form, answered on its visible button --------------------------------------
  let form = null, pic = null;
  for (let i = 0; i < 100 && !form; ++i) {
    await page.waitForTimeout(200);
    pic = await shot('1-consent.png');
    form = findConsentButton(pic);
  }
  check(!!form, 'the consent form shows its blue "Consent" button');
  if (!form) throw new Error('no consent form on the screen');
  const css = { x: form.x / PHONE.ratio, y: form.y / PHONE.ratio };
  check((form.right - form.left) / PHONE.ratio > PHONE.width * 0.6,
        `the button spans most of the screen's width (${((form.right - form.left) / PHONE.ratio).toFixed(0)} of ${PHONE.width} px)`);
  // Sharp: the button's top edge goes from card to blue within two device pixels.
  const column = Math.round(form.x);
  let blend = 0;
  for (let y = form.top - 6; y < form.top; ++y)
    if (!near(pic.at(column, y), CONSENT_BLUE, 30) && !near(pic.at(column, y), [255, 255, 255], 12)) ++blend;
  check(blend <= 2, `the picture is sharp at ratio ${PHONE.ratio} (${blend} blended pixels at an edge)`);
  await tap(css);
  await until('the form to close', (s) => !s.consentForm, 10);
  const sound = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  check(sound === 'running', `sound runs after the first tap (${sound})`);
  await until('the main menu', (s) => s.state === 'MAINMENU' && s.scene.includes('MainMenu'), 60);
  await page.waitForTimeout(1500);
  await checkFilled(await shot('2-main-menu.png'), 'portrait');
  check(await page.evaluate(() => getComputedStyle(document.getElementById('reminders-button')).display === 'none'),
        'no developer button on a player\'s page');

  // ---- Turned to landscape on a screen of another ratio, and back -----------------------------
  await cdp.send('Emulation.setDeviceMetricsOverride', {
    width: PHONE.height, height: PHONE.width, deviceScaleFactor: 2, mobile: true,
    screenOrientation: { type: 'landscapePrimary', angle: 90 },
  });
  await page.waitForTimeout(800);
  await checkFilled(await shot('3-landscape.png'), 'landscape at ratio 2');
  await cdp.send('Emulation.setDeviceMetricsOverride', {
    width: PHONE.width, height: PHONE.height, deviceScaleFactor: PHONE.ratio, mobile: true,
    screenOrientation: { type: 'portraitPrimary', angle: 0 },
  });
  await page.waitForTimeout(800);
  await checkFilled(await shot('4-portrait-again.png'), 'portrait again at ratio 3');

  // Kept for offline once the game is up.
  await page.evaluate(() => navigator.serviceWorker.ready);

  // ---- Level 1 by a touch on its pin -----------------------------------------------------------
  async function startLevel(n) {
    await page.goto(`${url}?level=${n}`, { waitUntil: 'load' });
    await until(`level ${n}`, (s) => s.state === 'GAMEPLAY', 60);
    // A start after the first may show its welcome-back advert; then the level's title passes.
    await until('the start advert', (s) => s.advertShowing, 6).catch(() => null);
    await until('the advert to end', (s) => !s.advertShowing, 30);
    await page.waitForTimeout(5000);
  }
  await startLevel(1);
  await tap(await onPage(worldPosition('Level1', 'HivePin')));
  const won = await until('level 1 to be won', (s) => s.state === 'LEVEL_COMPLETE', 25).catch((e) => e);
  check(!(won instanceof Error), 'level 1 won by a touch on the hive\'s pin');
  await page.waitForTimeout(2000);
  check(distinctColours(await shot('5-level1-won.png')) > 20, 'the result popup is drawn');
  const timed = await status();
  console.log(`level 1 frame time: mean ${timed.frameMs.toFixed(2)} ms, worst ${timed.worstFrameMs.toFixed(1)} ms over ${timed.timedFrames} frames`);
  const events = await page.evaluate(() => window.prankhouse.storedEvents());
  await until('the save to be written out', (s) => s.storage === 'saved', 10);

  await page.goto(url, { waitUntil: 'load' });
  const again = await until('the game after the reload', (s) => s.frames >= 1, 60);
  check(again.level === 2, `the saved level survived the reload (Level ${again.level})`);
  check(!again.consentForm, 'the consent answer was kept: no form on the second visit');
  const eventsAgain = await page.evaluate(() => window.prankhouse.storedEvents());
  check(events > 0 && eventsAgain >= events,
        `the analytics store survived the reload (${events} events, then ${eventsAgain})`);

  // ---- Away from the tab and back, as from the desktop window: past the minimum, an app-open
  // advert on the return
  await until('the main menu', (s) => s.state === 'MAINMENU', 30);
  await until('the start advert', (s) => s.advertShowing, 6).catch(() => null);
  await until('the start advert to end', (s) => !s.advertShowing, 30);
  const setTab = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setTab(true);
  await page.waitForTimeout(31000);
  await setTab(false);
  const back = await until('the app-open advert', (s) => s.advertShowing, 10).catch((e) => e);
  check(!(back instanceof Error), 'back after 31 s away, the app-open advert shows');
  await shot('5b-back-from-away.png');

  // ---- A slider level: the lift dragged up its track with a finger ----------------------------
  // Level 23 is played from its own template (only the first levels are reordered).
  await startLevel(23);
  await drag(await onPage(worldPosition('Level23', 'Lift')),
             await onPage(worldPosition('Level23', 'LiftTrack/Top')), 2.5);
  const won23 = await until('level 23 to be won', (s) => s.state === 'LEVEL_COMPLETE', 25).catch((e) => e);
  await shot('6-level23.png');
  check(!(won23 instanceof Error), 'level 23 won by dragging its lift with a finger');

  // ---- A later visit with no network at all ----------------------------------------------------
  await context.setOffline(true);
  await page.goto(url, { waitUntil: 'load' });
  await until('the main menu offline', (s) => s.state === 'MAINMENU', 60);
  await page.waitForTimeout(1000);
  check(distinctColours(await shot('7-offline-menu.png')) > 20, 'offline, the game starts from its own copy and reaches the main menu');
} catch (e) {
  check(false, e.message);
} finally {
  fs.writeFileSync(path.join(shots, 'console.txt'), log.join('\n') + '\n');
  await browser.close();
}

// Installable: asked in a profile of its own, as the browser calls nothing installable in a
// private window.
{
  const profile = fs.mkdtempSync(path.join(shots, 'profile-'));
  const own = await chromium.launchPersistentContext(profile, launch);
  try {
    const p = own.pages()[0] || await own.newPage();
    await p.goto(url, { waitUntil: 'load' });
    await p.evaluate(() => navigator.serviceWorker.ready);
    const session = await own.newCDPSession(p);
    const found = await session.send('Page.getInstallabilityErrors');
    check(found.installabilityErrors.length === 0,
          `the browser finds the page installable${found.installabilityErrors.map((e) => ': ' + e.errorId).join('')}`);
  } catch (e) {
    check(false, e.message);
  } finally {
    await own.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}
if (failures.length) {
  console.log(`${failures.length} failed; the page's console is in ${shots}/console.txt`);
  process.exit(1);
}
console.log('the page passed');
