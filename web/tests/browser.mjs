// Debian's chromium, headless, on the built page served from 127.0.0.1.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

import { serve } from '../serve.mjs';

export const SITE = new URL('../../build/web/site/', import.meta.url).pathname;

// The page in a fresh browser profile; `close` ends both the browser and
// the server. Console errors and page errors are collected in `errors`.
export async function openPage({ width = 1280, height = 900 } = {}) {
  const server = await serve(SITE, 0);
  const profile = await mkdtemp(join(tmpdir(), 'vellumox-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`],
  });
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  const errors = [];
  page.on('console', (entry) => { if (entry.type() === 'error') errors.push(entry.text()); });
  page.on('pageerror', (error) => errors.push(String(error)));
  const url = `http://127.0.0.1:${server.address().port}/`;
  await page.goto(url);
  const close = async () => {
    await browser.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  };
  return { page, browser, url, errors, close };
}

// Waits until the status line satisfies `test` (a RegExp).
export async function waitForStatus(page, pattern, timeout = 60000) {
  await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('status').textContent),
    { timeout, polling: 50 }, pattern.source);
  return page.$eval('#status', (element) => element.textContent);
}
