// The engine's seed search under Node.js, as the page calls it: korvanthFindSeed on a
// nine-sector listing the engine generated at noon with the dialog's defaults, timed with
// performance.now() around the call over many runs (median), beside korvanthGenerate of
// the same quadrant for scale. The goal is the page's: at most 0.2 s.
// Usage: node bench/seed_bench.mjs SITE_FOLDER [RUNS]
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const [site, runsText = '40'] = process.argv.slice(2);
const runs = Number(runsText);
const require = createRequire(import.meta.url);
const module = await require(resolve(join(site, 'korvanth-engine.js')))();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const onHeap = (text) => {
    const size = module.lengthBytesUTF8(text) + 1;
    const at = module._malloc(size);
    module.stringToUTF8(text, at, size);
    return at;
};
const answers = ['12:00:00.00', '', '9', '', '', ''].map(onHeap);
const generate = () => module._korvanthGenerate(answers[0], answers[1], 0, answers[2], answers[3], answers[4], answers[5]);

const generated = [];
const searched = [];
for (let run = 0; run < runs; ++run) {
    let start = performance.now();
    generate();
    generated.push(performance.now() - start);
    if (module._korvanthReadListing() !== 0) throw new Error('the listing does not read back');
    start = performance.now();
    if (module._korvanthFindSeed() !== 0) throw new Error('no listing to search');
    searched.push(performance.now() - start);
}
const answer = module.UTF8ToString(module._korvanthAnswer());
if (JSON.parse(answer).outcome !== 'found') throw new Error(`no seed found: ${answer}`);
console.log(`korvanthGenerate, nine sectors: median ${median(generated).toFixed(2)} ms`);
console.log(`korvanthFindSeed, nine sectors: median ${median(searched).toFixed(2)} ms (goal: at most 200 ms)`);
