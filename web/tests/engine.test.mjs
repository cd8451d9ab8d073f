// The WebAssembly engine against the native programs: the same replies and seed give
// the same listing, byte for byte, and the listing the same exports as korvanth-map's.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { before, describe, test } from 'node:test';

import {
    commandLine, loadEngine, nativeDialog, nativeImages, nativeListing, nativeMapFiles, nativeRefusal, pageFingerprint,
    paths, sha256sum,
} from './support.mjs';

let engine;
before(async () => {
    engine = await loadEngine();
});

const noon = '12:00:00.00';
const answerSets = [
    // Each with the notes the rules give, as the command line says them on standard error.
    { name: 'the defaults', seed: noon },
    { name: '2.5 sectors', seed: noon, sectors: '2.5' },
    { name: 'style P', seed: noon, style: 'P' },
    { name: 'style x, taken as S', seed: noon, sectors: '1', style: 'x' },
    { name: 'the seed without hundredths', seed: '12:00:00', sectors: '1' },
    { name: 'quadrant -2.5', seed: noon, quadrant: '-2.5' },
    { name: 'a huge highest value', seed: noon, sectors: '2', highest: '3E+38' },
    { name: 'quadrant 0 and blanks for sectors', seed: noon, quadrant: '0', sectors: '   ' },
    { name: 'lowest above highest', seed: noon, sectors: '1', lowest: '80', highest: '40' },
    { name: '12 sectors, taken as 9', seed: noon, sectors: '12' },
    { name: 'the printer', seed: noon, printer: true },
    { name: 'the printer with 3 sectors of quadrant 7', seed: noon, printer: true, quadrant: '7', sectors: '3' },
    { name: 'the printer, which has no style', seed: noon, printer: true, sectors: '1', style: 'P' },
    { name: 'midnight', seed: '00:00:00.00' },
    { name: 'the last hundredth of the day', seed: '23:59:59.99', sectors: '3' },
    { name: 'an afternoon', seed: '16:42:07.31', sectors: '4', lowest: '10', highest: '99' },
];

describe('the listing is the native program\'s', () => {
    for (const answers of answerSets) {
        test(answers.name, () => {
            const web = engine.generate(answers);
            assert.equal(web.status, engine.names.status.generated, web.bytes.toString());
            const native = nativeListing(answers);
            assert.ok(native.bytes.length > 0);
            assert.ok(web.bytes.equals(native.bytes),
                `the listings differ (${web.bytes.length} and ${native.bytes.length} bytes)`);
            assert.equal(web.notes, native.notes);
        });
    }
});

describe('the exports are korvanth-map\'s', () => {
    for (const answers of [answerSets[0], answerSets[3], answerSets[8]]) {
        test(answers.name, async () => {
            const web = engine.generate(answers);
            assert.equal(web.status, engine.names.status.generated);
            const read = engine.readListing();
            assert.equal(read.status, 0, read.text);
            const native = nativeMapFiles(web.bytes);
            assert.equal(read.text, '1', 'one run');
            assert.equal(engine.exportText('csv'), native.csv);
            assert.equal(engine.exportText('json'), native.json);
            // The index page names its listing by the fingerprint the page works out, as the page does.
            const fingerprint = await pageFingerprint(engine.runBytes());
            assert.equal(engine.setFingerprint(fingerprint), 0);
            assert.equal(engine.exportText('index'), native.index);
            native.sectors.forEach((picture, index) => assert.equal(engine.exportText('svg', index), picture));
            assert.throws(() => engine.exportText('svg', native.sectors.length), 'no sector past the last');
        });
    }
});

test('a refused answer generates nothing, says what the dialog says, and keeps the last listing', () => {
    const last = engine.generate({ seed: noon, sectors: '1' });
    engine.readListing();
    const lastJson = engine.exportText('json');
    const refusals = [
        [{ seed: '24:00:00' }, 'seedRefused', 'the seed is a time of day HH:MM:SS or HH:MM:SS.hh'],
        [{ quadrant: 'abc' }, 'quadrantRefused', 'Redo from start'],
        [{ sectors: 'abc' }, 'sectorsRefused', 'Redo from start'],
        [{ lowest: '5,6' }, 'lowestRefused', 'Redo from start'],
        [{ highest: '1E40' }, 'highestRefused', 'Overflow\nRedo from start'],
        [{ style: 'a,b' }, 'styleRefused', 'Redo from start'],
    ];
    for (const [answers, status, message] of refusals) {
        const web = engine.generate({ seed: noon, ...answers });
        assert.equal(web.status, engine.names.status[status], message);
        // The page says the refusal beside the answer refused.
        assert.equal(engine.names.refuses[web.status], Object.keys(answers)[0]);
        assert.equal(web.bytes.toString(), message);
        assert.deepEqual(engine.readListing(), { status: 0, text: '1' }, 'the last listing is still there to read');
        assert.equal(engine.exportText('json'), lastJson);
    }
    assert.equal(last.status, engine.names.status.generated);
});

describe('a listing file opened is read as korvanth-map reads it', () => {
    const disc = nativeListing({ seed: noon, sectors: '2' }).bytes;
    const printer = nativeListing({ seed: '16:42:07.31', printer: true, quadrant: '7', sectors: '1' }).bytes;
    const cases = [
        { name: 'a disc file', file: 'Quad.Dat', runs: [disc] },
        { name: 'a printer\'s capture', file: 'Quad.prn', runs: [printer] },
        { name: 'two runs in one file', file: 'runs.prn', runs: [disc, printer] },
    ];
    for (const { name, file, runs } of cases) {
        test(name, async () => {
            const bytes = Buffer.concat(runs);
            const opened = engine.openListing(file, bytes);
            const native = [nativeMapFiles(bytes)].flat();
            assert.deepEqual(opened, { status: 0, text: String(native.length) });
            for (const [index, run] of native.entries()) {
                assert.equal(engine.chooseRun(index), 0);
                // The run's own bytes, whose fingerprint is sha256sum's of the run alone,
                // name the listing in the index page as korvanth-map names it.
                const runBytes = engine.runBytes();
                assert.ok(runBytes.equals(runs[index]), `run ${index + 1}'s bytes`);
                const fingerprint = await pageFingerprint(runBytes);
                assert.equal(fingerprint, sha256sum(runs[index]));
                assert.equal(engine.setFingerprint(fingerprint), 0);
                assert.equal(engine.exportText('csv'), run.csv, `run ${index + 1}`);
                assert.equal(engine.exportText('json'), run.json, `run ${index + 1}`);
                assert.equal(engine.exportText('index'), run.index, `run ${index + 1}`);
                assert.equal(engine.exportText('overview'), run.overview, `run ${index + 1}`);
                run.sectors.forEach((picture, sector) => assert.equal(engine.exportText('svg', sector), picture));
            }
            assert.equal(engine.chooseRun(native.length), 1, 'no run past the last');
            assert.equal(engine.chooseRun(-1), 1);
        });
    }

    const lines = disc.toString('latin1').split('\r\n');
    const refusals = [
        { name: 'an empty file', file: 'empty.dat', bytes: Buffer.alloc(0) },
        { name: 'a listing cut short', file: 'cut.dat', bytes: disc.subarray(0, disc.length >> 1) },
        { name: 'a listing with a line changed', file: 'changed.dat',
          bytes: Buffer.from(lines.map((line, at) => (at === 40 ? line.replace(/\d/, 'x') : line)).join('\r\n'), 'latin1') },
        { name: 'a file of something else', file: 'notes.txt', bytes: Buffer.from('Sector 1\nnothing here\n') },
    ];
    for (const { name, file, bytes } of refusals) {
        test(`${name} is refused with korvanth-map's words and line`, () => {
            const refused = engine.openListing(file, bytes);
            assert.deepEqual(refused, { status: 1, text: nativeRefusal(file, bytes) });
            assert.match(refused.text, new RegExp(`^${file.replace('.', '\\.')}: line \\d+: `));
            assert.throws(() => engine.exportText('csv'), 'nothing is left to export');
            assert.equal(engine.runBytes(), null, 'no run to give the bytes of');
            assert.equal(engine.setFingerprint('0'.repeat(64)), 1, 'no run to take a fingerprint');
        });
    }

    test('a fingerprint is taken only as 64 lower-case hexadecimal digits', () => {
        assert.equal(engine.openListing('Quad.Dat', disc).status, 0);
        const digits = sha256sum(disc);
        for (const refused of ['', digits.slice(1), `${digits}0`, digits.toUpperCase(), `${digits.slice(1)}g`,
            `${digits.slice(2)}"<`]) {
            assert.equal(engine.setFingerprint(refused), 1, JSON.stringify(refused));
        }
        assert.equal(engine.setFingerprint(digits), 0);
    });

    test('a file too large to be listings is refused unread, with korvanth-map\'s words', () => {
        const most = Number(/\((\d+) bytes at most\)$/.exec(nativeRefusal('huge.dat', 1 << 30))[1]);
        // Only the size reaches the engine: a file refused is never copied in.
        for (const size of [most + 1, 1 << 30]) {
            assert.deepEqual(engine.openListing('huge.dat', { length: size }), { status: 1, text: nativeRefusal('huge.dat', size) });
        }
        // One of the most bytes is read, and refused only for what it holds.
        assert.match(engine.openListing('huge.dat', Buffer.alloc(most)).text, /^huge\.dat: line 1: /);
    });
});

test('the images are korvanth-map --png\'s: the same grid.json, each image its size, the picture drawn within it', () => {
    const listing = engine.generate({ seed: noon, sectors: '3', quadrant: '4' }).bytes;
    assert.deepEqual(engine.readListing(), { status: 0, text: '1' });
    const { hexPixels } = engine.names;
    for (const pixels of [hexPixels.fewest, 37, hexPixels.default, hexPixels.most]) {
        const images = engine.images(pixels);
        const native = nativeImages(listing, pixels);
        assert.equal(images.gridFile, 'grid.json');
        assert.equal(images.grid, native.grid, `${pixels} pixels`);
        const grid = JSON.parse(native.grid);
        assert.deepEqual(images.images.map((image) => image.file), grid.images.map((image) => image.file));
        for (const image of images.images) {
            // The size of korvanth-map's PNG, as its header gives it.
            const png = native.pngs[image.file];
            assert.deepEqual([image.width, image.height], [png.readUInt32BE(16), png.readUInt32BE(20)], image.file);
            const [left, top, width, height] = image.place;
            assert.ok(left >= 0 && top >= 0, `${image.file} is moved right and down, to put its grid on whole steps`);
            assert.ok(Math.ceil(left + width - 1e-6) === image.width && Math.ceil(top + height - 1e-6) === image.height,
                `${image.file}: the picture fills its image`);
        }
    }
    for (const refused of [hexPixels.fewest - 1, hexPixels.most + 1, 0, -5]) assert.equal(engine.images(refused), null, String(refused));
});

test('a run that runs out of memory says so, and the next run works', () => {
    const expected = engine.generate({ seed: noon, sectors: '1' }).bytes;
    const giveBack = engine.exhaustMemory();
    const starved = engine.generate({ seed: noon, sectors: '1' });
    giveBack();
    assert.equal(starved.status, engine.names.status.runFailed);
    assert.equal(starved.bytes.toString(), 'Out of memory');
    assert.ok(engine.generate({ seed: noon, sectors: '1' }).bytes.equals(expected));
});

test('one seed gives one quadrant, run after run', () => {
    const first = engine.generate({ seed: noon, sectors: '1' }).bytes;
    engine.generate({ seed: '01:02:03.04', sectors: '1' });
    assert.ok(engine.generate({ seed: noon, sectors: '1' }).bytes.equals(first));
});

test('the dialog\'s words and defaults are the native dialog\'s', () => {
    const { questions, destination, highestNote } = engine.names;
    assert.deepEqual(Object.keys(questions), ['quadrant', 'sectors', 'lowest', 'highest', 'style']);
    const screen = nativeDialog();
    for (const words of [...Object.values(questions).map((question) => question.prompt),
        destination.question, destination.prompt, ...highestNote]) {
        assert.ok(screen.includes(`\r\n${words}`), words);
    }
    // Each default is the reply a blank answer stands for.
    const defaults = Object.fromEntries(Object.entries(questions).map(([name, question]) => [name, question.default]));
    const blank = engine.generate({ seed: noon, sectors: '' });
    assert.equal(blank.status, engine.names.status.generated);
    const given = engine.generate({ seed: noon, ...defaults });
    assert.equal(given.status, engine.names.status.generated);
    assert.ok(given.bytes.equals(blank.bytes));
    assert.equal(given.notes, blank.notes);
    // And each is the one the prompt shows.
    for (const question of Object.values(questions)) assert.ok(question.prompt.includes(`<${question.default}>`));
});

// Far more than the few megabytes of the module's stack, which its string arguments
// were once copied onto: from about 1.3 million characters the engine broke for good.
const tenMillion = 10_000_000;

describe('an answer of ten million characters', () => {
    // Each reply gives the same message read whole, as the page reads it, and cut to
    // the 255 characters the dialog keeps of a line: the native dialog, given the same
    // line, says the same words after the characters it echoes back.
    const refusals = [
        { name: 'nines for the quadrant', answer: 'quadrant', reply: '9'.repeat(tenMillion), line: 0,
            message: 'Overflow\nRedo from start' },
        { name: 'letters for the sectors', answer: 'sectors', reply: 'x'.repeat(tenMillion), line: 3,
            message: 'Redo from start' },
        { name: 'commas for the style', answer: 'style', reply: ','.repeat(tenMillion), line: 6,
            message: 'Redo from start' },
    ];
    let expected;
    before(() => {
        expected = nativeListing({ seed: noon, sectors: '1' }).bytes;
    });

    for (const { name, answer, reply, line, message } of refusals) {
        test(`${name}: the dialog's message, and the next run works`, () => {
            const web = engine.generate({ seed: noon, [answer]: reply });
            assert.equal(web.status, engine.names.status[`${answer}Refused`]);
            assert.equal(web.bytes.toString(), message);
            const replies = ['', 'D', '', '', '', '', '', ''];
            replies[line] = reply;
            const screen = nativeDialog(replies);
            // The prompt's default, the reply as far as it is kept, then the message.
            const said = `>  ${reply.slice(0, 255)}\r\n\r\n${message.replaceAll('\n', '\r\n')}\r\n`;
            assert.ok(screen.includes(said), 'the native dialog says the same');
            assert.ok(engine.generate({ seed: noon, sectors: '1' }).bytes.equals(expected));
        });
    }

    test('a seed that is no time of day is refused, and the next run works', () => {
        const web = engine.generate({ seed: '1'.repeat(tenMillion) });
        assert.equal(web.status, engine.names.status.seedRefused);
        assert.equal(web.bytes.toString(), 'the seed is a time of day HH:MM:SS or HH:MM:SS.hh');
        assert.ok(engine.generate({ seed: noon, sectors: '1' }).bytes.equals(expected));
    });

    test('a quadrant number with ten million blanks after it is that number', () => {
        const web = engine.generate({ seed: noon, quadrant: `7${' '.repeat(tenMillion)}`, sectors: '1' });
        assert.equal(web.status, engine.names.status.generated, web.bytes.toString());
        assert.equal(web.notes, '');
        assert.ok(web.bytes.equals(nativeListing({ seed: noon, quadrant: '7', sectors: '1' }).bytes));
    });
});

// The page's answers are the command line's, which has no 255-character limit of its own:
// blanks past the dialog's limit do not hide what follows them.
test('an answer longer than a dialog line is read whole, as the command line reads it', () => {
    const cases = [
        [{ quadrant: `${' '.repeat(100_000)}x` }, 'quadrantRefused', 2],
        [{ sectors: `${' '.repeat(100_000)}2` }, 'generated', 0],
    ];
    for (const [answers, status, exitStatus] of cases) {
        const web = engine.generate({ seed: noon, ...answers });
        assert.equal(web.status, engine.names.status[status], Object.keys(answers)[0]);
        const native = spawnSync(paths.korvanth, commandLine({ seed: noon, ...answers }), { maxBuffer: 1 << 26 });
        assert.equal(native.status, exitStatus, native.stderr.toString().slice(0, 200));
        if (exitStatus === 0) assert.ok(web.bytes.equals(native.stdout), 'the same listing');
    }
});
