// Plays the browser build in Debian's chromium, headless, as a phone would (touch, 1080x2340 at
// pixel ratio 3), through the DevTools protocol (puppeteer-core; no browser is downloaded).
// Checks the menu, a tap into level 1, steering drags, the run's result screen, coins kept
// across a reload, a damaged saved game, the page without WebGL 2, and a clean console; prints
// the first-frame time, the frame rates (the browser's frame timestamps over level 1 and over the
// demo scene) and the compressed download.
// Usage: node tools/web-test.js BUILD_WEB_DIR [SCREENSHOT_DIR]   (run by tools/test-web.sh)
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const root = path.resolve(process.argv[2] || 'build-web');
const shots = path.resolve(process.argv[3] || path.join(root, 'test-shots'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const goals = { firstFrameMs: 3000, fps: 60, downloadBytes: 15 * 1024 * 1024 };
// The canvas's budget of drawing pixels (kMaxPixels in src/Platform/App/Web/WebApp.cpp).
const maxPixels = 800000;
fs.mkdirSync(shots, { recursive: true });

let failures = 0;
function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failures++;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A static server for build-web/ on 127.0.0.1; it records what the page fetched.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const fetched = new Set();
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.resolve(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    fetched.add(name);
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((r) => server.listen(0, '127.0.0.1', () => r(server)));
}

const phone = {
  viewport: { width: 360, height: 780, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false },
  userAgent: 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
};

// Console lines by kind; errors fail the run unless a step expects them.
function watch(page, log) {
  page.on('console', (m) => log.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => log.push({ type: 'error', text: `page error: ${e.message}` }));
  page.on('requestfailed', (r) => log.push({ type: 'error', text: `request failed: ${r.url()}` }));
}

const query = (page, what, a = '', b = '') =>
  page.evaluate((w, x, y) => JSON.parse(Module.ccall('sr_query', 'string', ['string', 'string', 'string'], [w, x, y])), what, a, b);

async function waitFor(fn, ms, step = 100) {
  const end = Date.now() + ms;
  for (;;) {
    try { if (await fn()) return true; } catch (e) { /* the page may be between loads */ }
    if (Date.now() > end) return false;
    await sleep(step);
  }
}

async function firstFrame(page, log, from) {
  const ok = await waitFor(() => log.slice(from).some((l) => /first frame at/.test(l.text)), 30000);
  const line = log.slice(from).find((l) => /first frame at/.test(l.text));
  return ok ? Number(/first frame at (\d+)/.exec(line.text)[1]) : NaN;
}

const menuReady = async (page) => (await query(page, 'showing', 'MenuUI')) && !(await query(page, 'showing', 'LoadingUI'));

// A screenshot is blank when it has (nearly) one colour; counted in the page from the PNG.
async function shot(page, name) {
  const file = path.join(shots, name);
  const png = await page.screenshot({ path: file });
  const colours = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return { colours: seen.size, width: c.width, height: c.height };
  }, Buffer.from(png).toString('base64'));
  return { file, ...colours };
}

async function tap(page, panel, widget) {
  const p = await query(page, 'point', panel, widget);
  if (!p) return false;
  await page.touchscreen.tap(p[0], p[1]);
  return true;
}

// The daily pop-ups that may stand over the menu (as squadrun-sim's screen flow passes them).
async function dismissDaily(page) {
  const ways = [['SignInUI', 'Content/BtnOne'], ['SignInUI', 'Content/BtnClose'],
    ['GiftOpenUI', 'Content/BtnClose'], ['BoxUI', 'Content/BG/BGClose'], ['RewardUI', 'Content/BG/BtnClose']];
  for (const [panel, widget] of ways) {
    if (!(await query(page, 'active', panel, widget))) continue;
    await sleep(600); // the pop-up scales in
    await tap(page, panel, widget);
    await waitFor(async () => !(await query(page, 'showing', panel)), 3000);
    await sleep(300); // a claim may open the reward screen
  }
  for (const panel of ['SignInUI', 'GiftOpenUI', 'BoxUI', 'RewardUI'])
    if (await query(page, 'showing', panel)) return false;
  return true;
}

async function drag(page, fromX, toX, y) {
  await page.touchscreen.touchStart(fromX, y);
  for (let i = 1; i <= 12; i++) {
    await page.touchscreen.touchMove(fromX + ((toX - fromX) * i) / 12, y);
    await sleep(25);
  }
  await page.touchscreen.touchEnd();
}

// The browser's own timestamps of the frames it gave the game, recorded by the page from its
// first frame (the game's main loop runs on requestAnimationFrame).
function recordFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  const times = new Float64Array(1 << 20);
  window.srFrameTimes = { times, count: 0 };
  window.requestAnimationFrame = (callback) => raf((t) => {
    const r = window.srFrameTimes;
    if (r.count < times.length && (r.count === 0 || times[r.count - 1] !== t)) times[r.count++] = t;
    callback(t);
  });
}
const frameMark = (page) => page.evaluate(() => window.srFrameTimes.count);

// The frame rate over the frames from mark `from` to `to` (now when not given): frames per
// second between the first and last timestamp, the median and slowest frame in ms.
async function frameRate(page, from, to) {
  return page.evaluate((a, b) => {
    const r = window.srFrameTimes;
    const t = Array.from(r.times.subarray(a, b === undefined ? r.count : b));
    if (t.length < 2) return { fps: NaN, frames: t.length, seconds: 0, medianMs: NaN, slowestMs: NaN };
    const gaps = t.slice(1).map((x, i) => x - t[i]).sort((x, y) => x - y);
    const seconds = (t[t.length - 1] - t[0]) / 1000;
    return { fps: (t.length - 1) / seconds, frames: t.length, seconds, medianMs: gaps[gaps.length >> 1], slowestMs: gaps[gaps.length - 1] };
  }, from, to);
}
const describeRate = (r) => !r ? 'not measured' :
  `${r.fps.toFixed(1)} fps over ${r.frames} frames in ${r.seconds.toFixed(1)} s (median frame ${r.medianMs.toFixed(1)} ms, slowest ${r.slowestMs.toFixed(0)} ms)`;

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--mute-audio'],
  });
  const report = {};
  let level = null, demo = null; // frame rates, measured on the way
  try {
    const page = await browser.newPage();
    await page.emulate(phone);
    const log = [];
    watch(page, log);
    await page.evaluateOnNewDocument(recordFrames);

    // The menu.
    await page.goto(url);
    report.first_frame_ms = await firstFrame(page, log, 0);
    check(Number.isFinite(report.first_frame_ms), 'the first frame is drawn', `${report.first_frame_ms} ms after the page was requested`);
    check(await waitFor(() => menuReady(page), 60000), 'the menu appears');
    await sleep(1000); // the menu's pop-in
    const menu = await shot(page, 'web-menu.png');
    check(menu.width === 1080 && menu.height === 2340, 'the page is 1080x2340 pixels', `${menu.width}x${menu.height}`);
    check(menu.colours > 40, 'the menu screenshot is not blank', `${menu.colours} colours in ${menu.file}`);
    // The canvas fills the screen and draws within its pixel budget at the screen's shape; the
    // game maps touches with the same ratio as the canvas's size.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas'), box = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: box.width, cssH: box.height };
    });
    const ratio = await query(page, 'ratio');
    const budgetRatio = Math.min(3, Math.sqrt(maxPixels / (canvas.cssW * canvas.cssH)));
    check(canvas.cssW === 360 && canvas.cssH === 780 && Math.abs(ratio - budgetRatio) < 0.01 &&
      Math.abs(canvas.w - Math.round(360 * ratio)) <= 1 && Math.abs(canvas.h - Math.round(780 * ratio)) <= 1,
      'the canvas fills the screen, drawn within its pixel budget', `${canvas.w}x${canvas.h} for ${canvas.cssW}x${canvas.cssH} CSS pixels, ratio ${ratio}`);

    // A tap on Start (and closing the start reward) starts level 1.
    check(await dismissDaily(page), 'the daily pop-ups close');
    const coinsBefore = await query(page, 'coins');
    check(await tap(page, 'MenuUI', 'ClickStart'), 'Start is on the menu');
    check(await waitFor(() => query(page, 'showing', 'StartGameAwardUI'), 5000), 'the tap opens the start reward');
    await sleep(600);
    await tap(page, 'StartGameAwardUI', 'BG/Close');
    const started = await waitFor(async () => (await query(page, 'showing', 'GameUI')) && !(await query(page, 'showing', 'StartGameAwardUI')), 5000);
    check(started && (await query(page, 'level')) === 1, 'the tap starts level 1');
    const levelFrom = await frameMark(page);

    // Drags steer: right, then left.
    await sleep(500);
    const x0 = await query(page, 'squad');
    await drag(page, 120, 240, 1500 / 3);
    const x1 = await query(page, 'squad');
    await drag(page, 240, 60, 1500 / 3);
    const x2 = await query(page, 'squad');
    check(x0 !== null && Math.abs(x1 - x0) > 0.3 && Math.sign(x2 - x1) === -Math.sign(x1 - x0),
      'drags steer the squad', `x ${x0} -> ${x1} -> ${x2}`);
    await drag(page, 60, 150, 1500 / 3); // back near the middle

    // The run goes on to its result screen (skills taken as they are offered).
    const reached = await waitFor(async () => {
      if (await query(page, 'showing', 'SkillChooseUI')) {
        await sleep(400);
        await tap(page, 'SkillChooseUI', 'BG/ChooseOne');
      }
      return query(page, 'showing', 'GameOverUI');
    }, 180000, 250);
    check(reached, 'the run reaches its result screen');
    // The level's frames: from the tap that started it to its result screen.
    level = await frameRate(page, levelFrom);
    await sleep(1500);
    const result = await shot(page, 'web-result.png');
    check(result.colours > 40, 'the result screenshot is not blank', `${result.colours} colours in ${result.file}`);
    await tap(page, 'GameOverUI', 'Content/Upgrade/BtnNext');
    if (await waitFor(() => query(page, 'active', 'GameOverUI', 'Content/ContentWin/BtnOne'), 15000))
      await tap(page, 'GameOverUI', 'Content/ContentWin/BtnOne');
    check(await waitFor(async () => !(await query(page, 'showing', 'GameOverUI')), 20000), 'the result screen closes');

    // Coins survive a reload: the store reaches IndexedDB after its debounced save.
    const coins = await query(page, 'coins');
    check(coins > coinsBefore, 'the run paid coins', `${coinsBefore} -> ${coins}`);
    await sleep(2500);
    let from = log.length;
    await page.reload();
    await firstFrame(page, log, from);
    await waitFor(() => menuReady(page), 60000);
    check((await query(page, 'coins')) === coins, 'coins survive a page reload', `${await query(page, 'coins')} after reload`);
    await sleep(1000);
    await shot(page, 'web-menu-after-reload.png');

    // A damaged saved game is set aside and logged; the game starts from defaults.
    await page.evaluate(() => new Promise((done) => {
      for (const f of Module.FS.readdir('/store'))
        if (/^store\.kv(\.prev)?$/.test(f)) Module.FS.writeFile('/store/' + f, 'not a saved game');
      Module.FS.syncfs(false, done);
    }));
    from = log.length;
    await page.reload();
    await firstFrame(page, log, from);
    const menuAgain = await waitFor(() => menuReady(page), 60000);
    const setAside = log.slice(from).find((l) => l.type === 'error' && /\[Storage\].*damaged.*moved to/.test(l.text));
    check(menuAgain && setAside && (await query(page, 'coins')) === 0,
      'a damaged saved game is set aside, logged and replaced by defaults', setAside && setAside.text);
    // What the store says about it is expected; anything else still counts below.
    for (const l of log.slice(from)) if (l.type === 'error' && /\[Storage\]/.test(l.text)) l.expected = true;

    // The demo scene's frame rate under software GL.
    from = log.length;
    await page.goto(url + '?scene=demo');
    await firstFrame(page, log, from);
    await sleep(1500);
    const demoFrom = await frameMark(page);
    await sleep(5000);
    demo = await frameRate(page, demoFrom);
    await shot(page, 'web-demo.png');

    // Asked for more pixels, the canvas draws at the device's full ratio.
    from = log.length;
    await page.goto(url + '?scene=demo&max-pixels=2527200');
    await firstFrame(page, log, from);
    const full = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    check(full[0] === 1080 && full[1] === 2340 && (await query(page, 'ratio')) === 3,
      'a budget of the whole screen draws at the device pixel ratio', `${full[0]}x${full[1]}`);
    await page.close();

    // Nothing else went wrong on the way: each distinct error once, with its count.
    const errors = new Map();
    for (const l of log) if (l.type === 'error' && !l.expected) errors.set(l.text, (errors.get(l.text) || 0) + 1);
    check(errors.size === 0, 'the console shows no error', [...errors].map(([t, n]) => `${n}x ${t}`).join(' | '));

    // Without WebGL 2 the page says so, and the game is not even downloaded.
    fetched.clear();
    const bare = await browser.newPage();
    await bare.emulate(phone);
    await bare.evaluateOnNewDocument(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === 'webgl2' ? null : get.call(this, type, ...rest);
      };
    });
    await bare.goto(url);
    await sleep(500);
    const text = await bare.evaluate(() => document.body.innerText);
    await shot(bare, 'web-no-webgl2.png');
    check(/needs WebGL 2/.test(text) && !fetched.has('index.wasm'), 'a browser without WebGL 2 gets a page that says so', text.trim());
  } finally {
    await browser.close();
    server.close();
  }

  // What a phone downloads, compressed as a web server would send it.
  report.download_bytes = ['index.html', 'index.js', 'index.wasm', 'index.data', 'index.data.js']
    .map((f) => zlib.gzipSync(fs.readFileSync(path.join(root, f)), { level: 9 }).length)
    .reduce((a, b) => a + b, 0);
  check(report.download_bytes <= goals.downloadBytes, 'the download is at most 15 MB compressed', `${report.download_bytes} bytes`);
  // Timings are measurements, reported against their goals rather than failing the test.
  // The machine may be shared: the load beside the figures says how much they can be trusted.
  const goal = (ok) => (ok ? 'goal met' : 'goal missed');
  const load = os.loadavg().map((x) => x.toFixed(1)).join(', ');
  report.level_fps = level && Math.round(level.fps * 10) / 10;
  report.demo_fps = demo && Math.round(demo.fps * 10) / 10;
  report.load_average = os.loadavg()[0];
  console.log(`first frame: ${report.first_frame_ms} ms after load (goal ${goals.firstFrameMs} ms: ${goal(report.first_frame_ms <= goals.firstFrameMs)})`);
  // A display's 60 Hz comes out a hair under 60 over a span; 59.5 counts as 60.
  console.log(`level 1 frames: ${describeRate(level)} (goal ${goals.fps} fps: ${goal(level && level.fps >= goals.fps - 0.5)})`);
  console.log(`demo scene frames: ${describeRate(demo)} (goal ${goals.fps} fps: ${goal(demo && demo.fps >= goals.fps - 0.5)})`);
  console.log(`load average while measuring: ${load} (${os.cpus().length} CPUs)`);
  console.log(`download: ${(report.download_bytes / 1048576).toFixed(2)} MB compressed (goal 15 MB)`);
  console.log(JSON.stringify(report));
  if (failures) {
    console.log(`web test: ${failures} check(s) failed`);
    process.exit(1);
  }
  console.log('web test: all checks passed');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
