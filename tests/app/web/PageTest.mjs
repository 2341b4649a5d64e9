// The web page in headless Chromium at a phone's size: the consent form answered by a tap,
// level 1 played by its solution script named in the address, the saved level kept across
// a reload. Run by tools/test-web.sh, which serves the page and passes its address.
//   node PageTest.mjs URL SHOTS_DIR
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(process.env.PH_NODE_MODULES + '/');
const { chromium } = require('playwright-core');
const zlib = require('node:zlib');

const [url, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};

const browser = await chromium.launch({
  executablePath: process.env.PH_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox'],
});
const context = await browser.newContext({
  viewport: { width: 412, height: 915 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
});
const page = await context.newPage();
const log = [];
page.on('console', (m) => log.push(m.text()));
page.on('pageerror', (e) => log.push('page error: ' + e.message));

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

// A picture of one colour says the canvas drew nothing.
function distinctColours(png) {
  // Decode just enough of the PNG to count colours: the IDAT stream, unfiltered rows.
  let offset = 8, width = 0, height = 0, idat = [];
  while (offset < png.length) {
    const len = png.readUInt32BE(offset), type = png.toString('ascii', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + len);
    if (type === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); }
    if (type === 'IDAT') idat.push(body);
    offset += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 4 + 1, colours = new Set();
  let prev = Buffer.alloc(width * 4), row = Buffer.alloc(width * 4);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * stride];
    for (let i = 0; i < width * 4; ++i) {
      const x = raw[y * stride + 1 + i], a = i >= 4 ? row[i - 4] : 0, b = prev[i], c = i >= 4 ? prev[i - 4] : 0;
      let v = x;
      if (f === 1) v = x + a; else if (f === 2) v = x + b; else if (f === 3) v = x + ((a + b) >> 1);
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c); }
      row[i] = v & 255;
    }
    for (let i = 0; i < width * 4; i += 16) colours.add(row.readUInt32BE(i));
    [prev, row] = [row, prev];
  }
  return colours.size;
}

try {
  const opened = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  const first = await until('the first frame', (s) => s.frames >= 1, 120);
  check(true, `first frame after ${((Date.now() - opened) / 1000).toFixed(2)} s`);

  const form = await until('the consent form', (s) => s.consentForm, 60);
  await page.screenshot({ path: path.join(shots, '1-consent.png') });
  const consent = form.consentButtons.find((b) => b.label === 'Consent');
  check(!!consent, 'the consent form offers "Consent"');
  await page.touchscreen.tap(consent.x, consent.y);
  await until('the form to close', (s) => !s.consentForm, 10);
  // Browsers hold sound back until a tap; the tap on the form started it.
  const sound = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  check(sound === 'running', `sound runs after the first tap (${sound})`);
  const menu = await until('the main menu', (s) => s.state === 'MAINMENU' && s.scene.includes('MainMenu'), 60);
  await page.waitForTimeout(1500);
  const menuShot = await page.screenshot({ path: path.join(shots, '2-main-menu.png') });
  check(distinctColours(menuShot) > 20, 'the main menu is drawn');
  // The browser's back button is the back key: on the menu it asks whether to quit, and Escape
  // (back again) answers it.
  await page.goBack();
  await until('the quit question', (s) => s.state === 'GAME_QUIT', 10);
  await page.keyboard.press('Escape');
  await until('the menu again', (s) => s.state === 'MAINMENU', 10);
  check(true, 'the back button and Escape are the back key');

  await page.goto(url + '?level=1&script=Level1-solution', { waitUntil: 'load' });
  await until('level 1', (s) => s.state === 'GAMEPLAY', 60);
  check(!(await status()).consentForm, 'the consent answer was kept: no form on the second visit');
  const done = await until('the script to end', (s) => s.script !== 'running', 90);
  check(done.script === 'done', `the solution script ran to its end${done.failure ? ': ' + done.failure : ''}`);
  check(done.state === 'LEVEL_COMPLETE', `the game reached LEVEL_COMPLETE (state ${done.state})`);
  await page.waitForTimeout(2000);
  const resultShot = await page.screenshot({ path: path.join(shots, '4-result.png') });
  check(distinctColours(resultShot) > 20, 'the result popup is drawn (the screenshot is not flat)');
  const timed = await status();
  console.log(`level 1 frame time: mean ${timed.frameMs.toFixed(2)} ms, worst ${timed.worstFrameMs.toFixed(1)} ms over ${timed.timedFrames} frames`);
  const events = await page.evaluate(() => window.prankhouse.storedEvents());
  await until('the save to be written out', (s) => s.storage === 'saved', 10);

  await page.goto(url, { waitUntil: 'load' });
  const again = await until('the game after the reload', (s) => s.frames >= 1, 60);
  check(again.level === 2, `the saved level survived the reload (Level ${again.level})`);
  const eventsAgain = await page.evaluate(() => window.prankhouse.storedEvents());
  check(events > 0 && eventsAgain >= events,
        `the analytics store survived the reload (${events} events, then ${eventsAgain})`);

  // A level in play, for the eye: level 2 once the start's advert and the level's overlay have gone.
  await page.goto(url + '?level=2', { waitUntil: 'load' });
  await until('level 2', (s) => s.state === 'GAMEPLAY', 60);
  // A start after the first shows its welcome-back advert; let it play out.
  await until('the start advert', (s) => s.advertShowing, 10).catch(() => null);
  await until('the advert to end', (s) => !s.advertShowing, 30);
  await page.waitForTimeout(2000);
  const midShot = await page.screenshot({ path: path.join(shots, '3-mid-level.png') });
  check(distinctColours(midShot) > 20, 'a level in play is drawn');
} catch (e) {
  check(false, e.message);
} finally {
  fs.writeFileSync(path.join(shots, 'console.txt'), log.join('\n') + '\n');
  await browser.close();
}
if (failures.length) {
  console.log(`${failures.length} failed; the page's console is in ${shots}/console.txt`);
  process.exit(1);
}
console.log('the page passed');
