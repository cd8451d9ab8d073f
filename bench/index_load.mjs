// Times Chromium opening a page from file://, two ways, each time with the browser started
// afresh (headless, a profile of its own):
//   painted:    until the page has loaded and two frames are drawn after its load event
//               (Playwright, driving the browser);
//   screenshot: the browser's own --screenshot, from its start to its exit, which also
//               encodes the picture of the page as a PNG.
// Given the blank page and index.html, it alternates the two run by run, so that the
// machine's ups and downs fall on both alike, and prints each one's median and their
// ratio (goal: at most 1.3).
// Usage: node bench/index_load.mjs BLANK.html INDEX.html [RUNS]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { browserFlags, browserPath, launch } from '../tests/support/browser.mjs';

const [blank, index, runs = '21'] = process.argv.slice(2);
const args = browserFlags();

async function painted(file) {
  const start = performance.now();
  const browser = await launch();
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const elapsed = performance.now() - start;
  await browser.close();
  return elapsed;
}

function screenshot(file) {
  const profile = mkdtempSync(join(tmpdir(), 'korvanth-bench-'));
  const start = performance.now();
  spawnSync(browserPath, ['--headless', ...args, `--user-data-dir=${profile}`, '--window-size=1280,900',
    `--screenshot=${join(profile, 'shot.png')}`, pathToFileURL(file).href], { stdio: 'ignore' });
  const elapsed = performance.now() - start;
  rmSync(profile, { recursive: true, force: true });
  return elapsed;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

await painted(blank);  // the first start of the browser warms the disc cache
const ways = { painted, screenshot };
const times = {};
for (let run = 0; run < Number(runs); run++) {
  for (const [way, measure] of Object.entries(ways)) {
    const order = run % 2 === 0 ? [['blank', blank], ['index', index]] : [['index', index], ['blank', blank]];
    for (const [name, file] of order) ((times[way] ??= { blank: [], index: [] })[name]).push(await measure(file));
  }
}
for (const way of Object.keys(ways)) {
  const b = median(times[way].blank);
  const i = median(times[way].index);
  const ratio = i / b;
  console.log(`${way.padEnd(10)} blank page ${b.toFixed(0)} ms, index.html ${i.toFixed(0)} ms (medians of ${runs} ` +
    `alternated runs): ${ratio.toFixed(2)} times the blank page (${ratio <= 1.3 ? 'within 1.3' : 'OVER 1.3'})`);
}
