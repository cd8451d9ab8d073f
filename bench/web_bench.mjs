// The web page's figures: the engine's time for a nine-sector quadrant as the page
// measures it (performance.now() around the engine's call, over many Generates), against
// the native in-process quadrant into memory (quadrant_bench on tmpfs; the page's engine
// writes into an in-memory file system too); the page's load time to a ready engine; and
// the size of the page's folder, raw and compressed.
// Usage: node bench/web_bench.mjs SITE_FOLDER QUADRANT_BENCH [RUNS]
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import { launch } from '../web/tests/browser/browser.mjs';

const [site, quadrantBench, runsText = '40'] = process.argv.slice(2);
const runs = Number(runsText);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length;
const kilobytes = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

console.log('-- the page\'s folder');
let raw = 0;
let compressed = 0;
for (const name of readdirSync(site).sort()) {
    const bytes = readFileSync(join(site, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += statSync(join(site, name)).size;
    compressed += packed;
    console.log(`${name.padEnd(20)} ${kilobytes(bytes.length).padStart(9)} ${kilobytes(packed).padStart(9)} gzip -9`);
}
console.log(`${'together'.padEnd(20)} ${kilobytes(raw).padStart(9)} ${kilobytes(compressed).padStart(9)} gzip -9 (goal: under 500 KB)`);

const browser = await launch();
const url = pathToFileURL(join(site, 'index.html')).href;
const loads = [];
for (let load = 0; load < 10; ++load) {
    const page = await browser.newPage();
    await page.goto(url);
    await page.locator('#status', { hasText: 'Ready' }).waitFor();
    loads.push(Number(await page.getAttribute('#status', 'data-ready-milliseconds')));
    await page.close();
}
console.log(`-- the page opened as a file, to a ready engine: median ${median(loads).toFixed(0)} ms of ${loads.length}`);

const page = await browser.newPage();
await page.goto(url);
await page.locator('#status', { hasText: 'Ready' }).waitFor();
await page.fill('#seed', '12:00:00.00');
const engineTimes = [];
for (let run = 0; run < runs + 5; ++run) {
    await page.click('#generate');
    // As a user would, the next quadrant waits until this one's maps are shown.
    await page.waitForFunction((count) => document.querySelector('#maps').dataset.run === String(count), run + 1);
    const time = Number(await page.getAttribute('#status', 'data-engine-milliseconds'));
    if (run >= 5) engineTimes.push(time);  // the first runs compile the module's hot code
}
await browser.close();
// A page's clock ticks in tenths of a millisecond, with jitter: the mean of many runs is
// the figure.
const pageTime = mean(engineTimes);
console.log(`-- a nine-sector quadrant in the page, engine time: mean ${pageTime.toFixed(2)} ms, ` +
    `median ${median(engineTimes).toFixed(2)} ms, of ${engineTimes.length} runs`);

const report = JSON.parse(execFileSync(quadrantBench, ['/dev/shm=tmpfs', '--benchmark_filter=Quadrant/',
    '--benchmark_repetitions=10', '--benchmark_format=json'], { encoding: 'utf8' }));
const nativeTimes = report.benchmarks.filter((b) => b.run_type === 'iteration').map((b) => b.real_time);
const nativeTime = median(nativeTimes);
console.log(`-- the native in-process quadrant into memory (tmpfs): median ${nativeTime.toFixed(2)} ms`);
console.log(`page against native: ${(pageTime / nativeTime).toFixed(2)} times (goal: at most 3)`);
