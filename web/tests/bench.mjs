// The page's engine in headless chromium beside the native CLI on one
// thread, on the same pictures: full blocks between terminal columns.
//   node web/tests/bench.mjs        (after ./test.sh or scripts/build-web.sh
//                                     and the native build)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { openPage, waitForStatus } from './browser.mjs';
import { blockPng } from './png.mjs';

const ROOT = new URL('../../', import.meta.url).pathname;
const CLI = join(process.env.VELLUMOX_NATIVE ?? join(ROOT, 'build/native'), 'cli/vellumox-cli');
const WORK = mkdtempSync(join(tmpdir(), 'vellumox-bench-'));
const PICTURES = [
  { name: 'block-250k', width: 561, height: 447, runs: 3 },
  { name: 'block-1M', width: 1122, height: 894, runs: 3 },
  { name: 'block-4M', width: 2238, height: 1789, runs: 1 },
];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await openPage();
const { page } = browser;
await waitForStatus(page, /^Resistance/);
console.log('| picture | nodes | native, 1 thread (s) | page (s) | page / native | same resistance text |');
console.log('|---|---:|---:|---:|---:|---|');
for (const { name, width, height, runs } of PICTURES) {
  const file = join(WORK, `${name}.png`);
  const png = blockPng(width, height);
  writeFileSync(file, png);
  const native = [], web = [];
  let nativeStatus = '', webStatus = '';
  for (let run = 0; run < runs; run++) {
    const json = JSON.parse(execFileSync(CLI, [file, '--json', '--solver', 'auto', '--threads', '1'], { encoding: 'utf8' }));
    native.push(json.seconds);
    nativeStatus = json.status;
    await page.evaluate((b64) => {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      return window.vellumox.openBytes('block.png', bytes.buffer);
    }, png.toString('base64'));
    webStatus = await waitForStatus(page, /^Resistance/, 300000);
    web.push(await page.evaluate(() => window.vellumox.current.seconds));
  }
  const n = (width - 2) * height;
  const [a, b] = [median(native), median(web)];
  console.log(`| ${name} | ${n} | ${a.toFixed(3)} | ${b.toFixed(3)} | ${(b / a).toFixed(2)} | ${nativeStatus === webStatus ? 'yes' : `no: ${nativeStatus} / ${webStatus}`} |`);
}
await browser.close();
