// The engine's seed search against korvanth-map's: for a listing the engine generated and
// read back, the same seed, command and address, and its answers generate it again.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';

import { loadEngine, nativeMapFiles } from './support.mjs';

let engine;
before(async () => {
    engine = await loadEngine();
});

const answerSets = [
    { name: 'the defaults at noon', seed: '12:00:00.00' },
    { name: 'midnight, one sector', seed: '00:00:00.00', sectors: '1' },
    { name: 'fractional values on pages of style P', seed: '23:59:59.99', sectors: '2', lowest: '20.4', highest: '60.6', style: 'P' },
    { name: 'the printer', seed: '08:15:30.42', printer: true, quadrant: '3', sectors: '1', lowest: '5', highest: '50' },
];

for (const answers of answerSets) {
    test(`${answers.name}: korvanth-map's seed, and its answers make the listing again`, () => {
        const made = engine.generate(answers);
        assert.equal(made.status, engine.names.status.generated);
        assert.equal(engine.readListing().status, 0);
        const { status, found } = engine.findSeed();
        assert.equal(status, 0, found);
        assert.equal(found.outcome, 'found');
        const native = nativeMapFiles(made.bytes, []);
        assert.deepEqual(native.said.slice(1), [`  again: ${found.command}`, `  on the web page: ${found.address}`]);
        assert.ok(native.said[0].endsWith(`, ${found.summary}`), native.said[0]);
        assert.equal(found.summary, `made at seed ${found.seed}`);

        const again = engine.generate({ seed: found.seed, ...found.answers });
        assert.equal(again.status, engine.names.status.generated);
        assert.ok(again.bytes.equals(made.bytes), 'the answers found make another listing');
    });
}

test('with no listing read there is nothing to search', () => {
    assert.equal(engine.generate({ seed: 'noon' }).status, engine.names.status.seedRefused);
    assert.equal(engine.findSeed().status, 1);
});
