// The page in headless chromium, against the native CLI's results.
// Needs the web build (build/web/site) and the native one (the CLI, the CLI
// tests' pictures, the fingerprint pictures): ./test.sh builds both.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { openPage, waitForStatus } from './browser.mjs';
import { blockPng, decodeRgbPng } from './png.mjs';

const ROOT = new URL('../../', import.meta.url).pathname;
const NATIVE = process.env.VELLUMOX_NATIVE ?? join(ROOT, 'build/native');
const CLI = join(NATIVE, 'cli/vellumox-cli');
const WORK = mkdtempSync(join(tmpdir(), 'vellumox-page-'));
const PICTURES = join(WORK, 'pictures');
const SHOTS = join(ROOT, 'build/web/screenshots');

let browser;
let page;

before(async () => {
  execFileSync('mkdir', ['-p', PICTURES, SHOTS]);
  execFileSync(join(NATIVE, 'tests/cli/make_test_pictures'), [PICTURES]);
  execFileSync(join(NATIVE, 'tests/write_fingerprint_pictures'), [PICTURES]);
  browser = await openPage();
  page = browser.page;
  await waitForStatus(page, /^Resistance/);
});

after(async () => {
  await browser?.close();
});

const picture = (name) => readFileSync(join(PICTURES, name));
const status = () => page.$eval('#status', (element) => element.textContent);
const message = () => page.evaluate(() => window.vellumox.message());

// Opens `bytes` as the page does for a chosen file; resolves when the page
// has accepted or refused it.
function openBytes(name, bytes) {
  return page.evaluate((n, b64) => {
    const bytes = b64 === null ? null : Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)).buffer;
    return window.vellumox.openBytes(n, bytes);
  }, name, bytes === null ? null : Buffer.from(bytes).toString('base64'));
}

async function openAndSolve(name, bytes, pattern = /^Resistance/, timeout = 60000) {
  assert.equal(await openBytes(name, bytes), true, `${name} was refused: ${await message()}`);
  return waitForStatus(page, pattern, timeout);
}

// The canvas's pixels as RGB, row by row.
function canvasRgb(id) {
  return page.$eval(`#${id}`, (canvas) => {
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const rgb = [];
    for (let i = 0; i < data.length; i += 4) rgb.push(data[i], data[i + 1], data[i + 2]);
    return { width: canvas.width, height: canvas.height, rgb };
  });
}

async function savedMap(which, time) {
  const bytes = await page.evaluate(async (w, t) => {
    const reply = await window.vellumox.ask({ type: 'png', which: w, time: t });
    return Array.from(new Uint8Array(reply.bytes));
  }, which, time);
  return Buffer.from(bytes);
}

function cliMaps(file, time) {
  const current = join(WORK, 'cli-current.png');
  const potential = join(WORK, 'cli-potential.png');
  execFileSync(CLI, [...(file ? [file] : []), '--current-map', current, '--potential-map', potential,
    '--time', String(time)]);
  return { current: readFileSync(current), potential: readFileSync(potential) };
}

// Moves the mouse over picture pixel (x, y) of the left (or right) view.
async function probeAt(x, y, right = false) {
  const shown = await page.evaluate(() => window.vellumox.current.shown);
  const box = await (await page.$('#left')).boundingBox();
  const scale = shown.width / (await page.$eval('#left', (c) => c.width));
  const before = await status();
  await page.mouse.move(box.x + (x + 0.5) * scale + (right ? shown.width : 0), box.y + (y + 0.5) * scale);
  await page.waitForFunction((old) => document.getElementById('status').textContent !== old,
    { timeout: 2000, polling: 20 }, before).catch(() => {});
  return status();
}

test('the sample: its resistance, both views and both saved maps are the CLI\'s', async () => {
  await openAndSolve('sample.bmp', null);
  assert.equal(await status(), 'Resistance: 3.12');
  const cli = cliMaps(null, 0);
  assert.ok((await savedMap(0, 0)).equals(cli.current), 'current-density map differs from the CLI\'s');
  assert.ok((await savedMap(1, 0)).equals(cli.potential), 'potential map at t = 0 differs from the CLI\'s');
  // The left view on screen, pixel for pixel.
  const left = await canvasRgb('left');
  const expected = decodeRgbPng(cli.current);
  assert.equal(left.width, expected.width);
  assert.ok(Buffer.from(left.rgb).equals(expected.rgb), 'left view differs from the CLI\'s current map');
  // A later frame of the right view against the CLI at that frame's time.
  const frame = await page.evaluate(async () => {
    const reply = await window.vellumox.ask({ type: 'tick' });
    return { time: reply.time, rgb: Array.from(new Uint8Array(reply.right.pixels)).filter((_, i) => i % 4 !== 3) };
  });
  assert.ok(frame.time > 0);
  const later = decodeRgbPng(cliMaps(null, frame.time.toPrecision(17)).potential);
  assert.ok(Buffer.from(frame.rgb).equals(later.rgb), `frame at t = ${frame.time} differs from the CLI's`);
  await page.screenshot({ path: join(SHOTS, 'sample.png') });
});

test('the probe names the pixel under the mouse in either view', async () => {
  await openAndSolve('sample.bmp', null);
  const cases = [
    { x: 0, y: 0, text: /^Resistance: 3\.12$/ },                    // insulator
    { x: 72, y: 117, text: /^Red Terminal U=1 I=0\.320 at \(72,117\)$/ },
    { x: 135, y: 125, text: /^Blue Terminal U=0 I=0\.320 at \(135,125\)$/ },
    { x: 60, y: 70, text: /^U=0\.\d{3} I=\d+\.\d+ at \(60,70\)$/ },
  ];
  for (const { x, y, text } of cases) {
    const left = await probeAt(x, y);
    assert.match(left, text, `left view at (${x},${y})`);
    await page.mouse.move(0, 0);
    assert.equal(await probeAt(x, y, true), left, `right view at (${x},${y})`);
    await page.mouse.move(0, 0);
  }
});

test('a picture opened with the file chooser and one dropped on the page', async () => {
  await (await page.$('#file')).uploadFile(join(PICTURES, 'strip.png'));
  assert.equal(await waitForStatus(page, /^Resistance: 2\.20$/), 'Resistance: 2.20');
  await page.evaluate(() => window.vellumox.openBytes('sample.bmp', null));
  await waitForStatus(page, /^Resistance: 3\.12$/);
  await page.evaluate((b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([bytes], 'strip.gif', { type: 'image/gif' }));
    document.getElementById('status').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
  }, picture('strip.gif').toString('base64'));
  assert.equal(await waitForStatus(page, /^Resistance: 2\.20$/), 'Resistance: 2.20');
  assert.equal(await message(), '');
});

test('hostile files are refused with a reason and change nothing on screen', async () => {
  await openAndSolve('strip.png', picture('strip.png'), /^Resistance: 2\.20$/);
  const shownBefore = await canvasRgb('left');
  const cases = [
    { file: 'empty.png', reason: /^empty\.png: empty file$/ },
    { file: 'text.png', reason: /^text\.png: \S/ },
    { file: 'truncated.png', reason: /^truncated\.png: \S/ },
    { file: 'huge.bmp', reason: /^huge\.bmp: .*50000 ?x ?50000/ },
    { file: 'huge.png', reason: /^huge\.png: .*\d+ ?x ?\d+/ },
  ];
  for (const { file, reason } of cases) {
    assert.equal(await openBytes(file, picture(file)), false, `${file} was accepted`);
    assert.match(await message(), reason);
    assert.equal(await status(), 'Resistance: 2.20', `${file} changed the status line`);
    assert.deepEqual(await canvasRgb('left'), shownBefore, `${file} changed the view`);
  }
  // The animation of the picture on screen goes on.
  const time = await page.evaluate(() => window.vellumox.current.frameTime);
  await page.waitForFunction((t) => window.vellumox.current.frameTime > t, { timeout: 2000 }, time);
});

test('a picture opened during an analysis replaces it; the old one never reports', async () => {
  assert.equal(await openBytes('block.png', blockPng(1122, 894)), true);
  await waitForStatus(page, /^(Create Matrix|Gaussian elimination|backward substitution)/);
  await openAndSolve('strip.png', picture('strip.png'), /^Resistance: 2\.20$/);
  await new Promise((done) => setTimeout(done, 1500));
  assert.equal(await status(), 'Resistance: 2.20');
  assert.equal((await canvasRgb('left')).width, 12);
});

test('the committed fingerprints of the sparse engine, in the browser', async () => {
  const source = readFileSync(join(ROOT, 'tests/unit/sparse_engine_test.cpp'), 'utf8');
  const committed = (name) => source.match(new RegExp(`^\\s*\\{"${name}",.*\\b(\\d+)u\\},?$`, 'm'))?.[1];
  for (const [name, file] of [['large holes', 'large-holes.png'], ['meander', 'meander.png'],
    ['wide block', 'wide-block.png']]) {
    const expected = committed(name);
    assert.ok(expected, `no committed fingerprint for ${name}`);
    assert.equal(await openBytes(file, picture(file)), true);
    const value = await page.evaluate(async () => (await window.vellumox.ask({ type: 'fingerprint' })).value);
    assert.equal(value, expected, name);
  }
});

test('the sheet resistance adds the resistance in ohms', async () => {
  await openAndSolve('sample.bmp', null, /^Resistance: 3\.12$/);
  const cases = [['100', 'Resistance: 3.12  (312 Ω)'], ['0.001', 'Resistance: 3.12  (3.12 mΩ)'],
    ['2000', 'Resistance: 3.12  (6.25 kΩ)'], ['', 'Resistance: 3.12'], ['abc', 'Resistance: 3.12']];
  for (const [value, text] of cases) {
    await page.$eval('#sheet', (input, v) => {
      input.value = v;
      input.dispatchEvent(new Event('input'));
    }, value);
    await page.waitForFunction((t) => document.getElementById('status').textContent === t, { timeout: 2000 }, text)
      .catch(() => {});
    assert.equal(await status(), text, `sheet resistance "${value}"`);
  }
});

test('tiny and large pictures are fitted as the window fits them', async () => {
  await openAndSolve('r3b.png', picture('r3b.png'));
  const tiny = await page.evaluate(() => window.vellumox.current.shown);
  assert.deepEqual([tiny.width, tiny.height], [200, 40], 'a 5 x 1 picture is shown at x 40');
  await page.screenshot({ path: join(SHOTS, 'tiny.png') });
  await openAndSolve('large.png', picture('large.png'), /^Resistance/, 120000);
  const large = await page.evaluate(() => window.vellumox.current.shown);
  assert.ok(large.width < 2000 && large.width * 1500 <= 2000 * large.height + 2000, 'reduced, aspect kept');
  await page.screenshot({ path: join(SHOTS, 'large.png') });
});

test('a 4 million-node picture is analysed; one beyond 4 GB says so and the next works', { timeout: 240000 }, async () => {
  const solved = await openAndSolve('block-4M.png', blockPng(2238, 1789), /^Resistance/, 120000);
  assert.match(solved, /^Resistance: \d/);
  const nodes = 5000 * 4000 - 2 * 4000;
  assert.equal(await openBytes('block-20M.png', blockPng(5000, 4000)), true);
  await page.waitForFunction(() => window.vellumox.message() !== '', { timeout: 120000, polling: 100 });
  assert.equal(await message(),
    `Not enough memory for ${nodes}x${nodes} matrix. (${(nodes * 2 ** -30 * nodes * 8).toFixed(2)}GB)\r\n` +
    'Please reduce conductor surface..');
  assert.equal(await status(), 'Create Matrix');
  // The picture as opened, not a map: white between the terminal columns.
  const left = await canvasRgb('left');
  const row = Math.floor(left.height / 2) * left.width * 3;
  const middle = left.rgb.slice(row + 3 * 3, row + (left.width - 3) * 3);
  assert.ok(middle.length > 0 && middle.every((v) => v === 255), 'the view is not the bare picture');
  await openAndSolve('strip.png', picture('strip.png'), /^Resistance: 2\.20$/);
  assert.equal(await message(), '');
});

test('no error in the browser console', () => {
  assert.deepEqual(browser.errors, []);
});
