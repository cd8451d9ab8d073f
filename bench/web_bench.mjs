// The web page's figures: the engine's time for a nine-sector quadrant as the page
// measures it (performance.now() around the engine's call, over many Generates), against
// the native in-process quadrant into memory (quadrant_bench on tmpfs; the page's engine
// writes into an in-memory file system too); the page's load time to a ready engine; and
// the size of the page's folder, raw and compressed.
// Then the engine under Node.js and the native engine on the same work, alternated in one
// run, round after round, the figure the median of the rounds' ratios: generating a
// nine-sector quadrant into memory, with no file system on either side (the engine's
// korvanthGenerate, into the module's memory and read back; quadrant_bench's
// GeneratingIntoMemory, into a memfd and read back), goal at most 2; and opening that
// listing (korvanthReadListing and the index page's export, the calls the page makes;
// quadrant_bench's ReadingAndDrawing, the same reading and drawing), goal at most 3.
// Usage: node bench/web_bench.mjs SITE_FOLDER QUADRANT_BENCH [RUNS] [ROUNDS]
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import { launch } from '../web/tests/browser/browser.mjs';
import { loadEngine } from '../web/tests/support.mjs';

const [site, quadrantBench, runsText = '40', roundsText = '15'] = process.argv.slice(2);
const runs = Number(runsText);
const rounds = Number(roundsText);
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

// ---- The engine under Node.js against the native engine, alternated ----------------------

process.env.KORVANTH_ENGINE ??= join(site, 'korvanth-engine.js');
const engine = await loadEngine();
const seed = '12:00:00.00';  // quadrant_bench's web figures use the same seed
const timed = (work) => {
    const started = performance.now();
    work();
    return performance.now() - started;
};
const engineRound = (count) => {
    const generating = [];
    const opening = [];
    for (let run = 0; run < count; ++run) {
        generating.push(timed(() => {
            if (engine.generate({ seed }).status !== engine.names.status.generated) throw new Error('not generated');
        }));
        opening.push(timed(() => {
            if (engine.readListing().status !== 0) throw new Error('the listing does not read back');
            engine.exportText('index');
        }));
    }
    return { generating: median(generating), opening: median(opening) };
};
const nativeRound = () => {
    const report = JSON.parse(execFileSync(quadrantBench, ['--benchmark_filter=^(GeneratingIntoMemory|ReadingAndDrawing)$',
        '--benchmark_min_time=0.05', '--benchmark_repetitions=5', '--benchmark_format=json'], { encoding: 'utf8' }));
    const medianOf = (name) => report.benchmarks.find((b) => b.run_name === name && b.aggregate_name === 'median').real_time;
    return { generating: medianOf('GeneratingIntoMemory'), opening: medianOf('ReadingAndDrawing') };
};
engineRound(10);  // the first runs compile the module's hot code
const ratios = { generating: [], opening: [] };
const times = { engine: { generating: [], opening: [] }, native: { generating: [], opening: [] } };
for (let round = 0; round < rounds; ++round) {
    // Turn about, so that neither side always runs with the caches the other left.
    const [engineTimes, nativeTimes] = round % 2 === 0
        ? [engineRound(10), nativeRound()]
        : (() => { const native = nativeRound(); return [engineRound(10), native]; })();
    for (const work of ['generating', 'opening']) {
        ratios[work].push(engineTimes[work] / nativeTimes[work]);
        times.engine[work].push(engineTimes[work]);
        times.native[work].push(nativeTimes[work]);
    }
}
const say = (work, what, goal) => {
    const ratio = median(ratios[work]);
    console.log(`-- ${what}: engine under Node.js ${median(times.engine[work]).toFixed(2)} ms, native ` +
        `${median(times.native[work]).toFixed(2)} ms (medians); ratio ${ratio.toFixed(2)}, median of ${rounds} ` +
        `alternated rounds (from ${Math.min(...ratios[work]).toFixed(2)} to ${Math.max(...ratios[work]).toFixed(2)}); ` +
        `goal at most ${goal}: ${ratio <= goal ? 'met' : 'NOT MET'}`);
};
say('generating', 'a nine-sector quadrant generated into memory', 2);
say('opening', 'that listing opened: read back and its index page drawn', 3);
