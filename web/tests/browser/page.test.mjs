// The page as a user meets it in Chromium, opened as a file: Playwright (npm's
// playwright-core) drives the system's chromium; no browser is downloaded.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { csvRows, detailsOf, expectedDetails, hexPlace, pdfWords, pixelsOf } from '../../../tests/map/browser/support.mjs';
import {
    nativeDialog, nativeImages, nativeListing, nativeMapFiles, nativeRefusal, paths, sha256sum,
} from '../support.mjs';
import { launch, missing, missingPdfText } from './browser.mjs';
import { serveSite } from './site.mjs';

const reason = await missing();
const noPdfText = missingPdfText() ?? false;
const pageUrl = pathToFileURL(join(dirname(paths.engine), 'index.html')).href;
const noon = '12:00:00.00';

describe('the page', { skip: reason ?? false }, () => {
    let browser;
    let context;
    before(async () => {
        browser = await launch();
        context = await browser.newContext({ acceptDownloads: true });
        await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    });
    after(async () => {
        await browser?.close();
    });

    async function openPage(address = '', settled = /Ready|Generated/) {
        const page = await context.newPage();
        const errors = [];
        const requests = [];
        page.on('pageerror', (error) => errors.push(error));
        page.on('request', (request) => requests.push(request.url()));
        await page.goto(pageUrl + address);
        await page.locator('#status', { hasText: settled }).waitFor();
        page.errors = errors;
        page.requests = requests;
        return page;
    }

    async function download(page, link) {
        const [file] = await Promise.all([page.waitForEvent('download'), page.locator(link).click()]);
        return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
    }

    test('generates the defaults from seed 12:00:00.00 and downloads the native listing', async () => {
        const page = await openPage();
        await page.fill('#seed', noon);
        await page.click('#generate');
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        const listing = await download(page, '#download-listing');
        assert.equal(listing.name, 'Quad.Dat');
        assert.ok(listing.bytes.equals(nativeListing({ seed: noon }).bytes), 'the listing is korvanth --seed\'s');
        const native = nativeMapFiles(listing.bytes);
        const csv = await download(page, '#download-csv');
        assert.equal(csv.name, 'quadrant.csv');
        assert.equal(csv.bytes.toString('utf8'), native.csv);
        const json = await download(page, '#download-json');
        assert.equal(json.bytes.toString('utf8'), native.json);
        // Opened as a file, the page is a secure context, which has the browser's SHA-256.
        assert.equal(await page.textContent('#fingerprint code'), sha256sum(listing.bytes));
        assert.equal(new URL(page.url()).hash, '#seed=12:00:00.00&quadrant=1&sectors=9&lowest=23&highest=73&style=S');
        assert.deepEqual(page.errors, []);
        // The page's own files, and the downloads it makes itself: nothing from a network.
        assert.ok(page.requests.every((url) => /^(file|blob|data|about):/.test(url)), page.requests.join(' '));
        await page.close();
    });

    test('the printer variant downloads the printer\'s listing', async () => {
        const page = await openPage();
        await page.fill('#seed', noon);
        await page.check('input[name="destination"][value="printer"]');
        assert.equal(await page.isVisible('#style'), false, 'the printer has no print style');
        await page.fill('#sectors', '2');
        await page.click('#generate');
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        const listing = await download(page, '#download-listing');
        assert.ok(listing.bytes.equals(nativeListing({ seed: noon, printer: true, sectors: '2' }).bytes));
        await page.close();
    });

    // The viewer's data of its maps, read in its frame once it shows the maps made last.
    async function mapData(page) {
        await page.waitForFunction(() => document.getElementById('maps').dataset.run === document.getElementById('status').dataset.runs);
        const frame = await (await page.$('#maps')).contentFrame();
        await frame.waitForSelector('#map-data', { state: 'attached' });
        return frame.textContent('#map-data');
    }

    test('a shared link generates the same quadrant and map at once', async () => {
        const answers = { seed: '16:42:07.31', quadrant: '-2.5', sectors: '2', lowest: '10', highest: '99', style: 'P' };
        const first = await openPage();
        for (const [name, value] of Object.entries(answers)) await first.fill(`#${name}`, value);
        await first.click('#generate');
        await first.locator('#status', { hasText: 'Generated' }).waitFor();
        const link = first.url();
        assert.equal(new URL(link).hash, '#seed=16:42:07.31&quadrant=-2.5&sectors=2&lowest=10&highest=99&style=P');

        const page = await openPage(new URL(link).hash);
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        assert.equal(await page.inputValue('#quadrant'), '-2.5');
        assert.equal(await page.inputValue('#seed'), '16:42:07.31');
        const listing = await download(page, '#download-listing');
        assert.ok(listing.bytes.equals(nativeListing(answers).bytes));
        assert.equal(await mapData(page), await mapData(first));
        await first.close();
        await page.close();
    });


    // Shows sector 2 in the maps' frame and clicks its hex `hex`, found in its picture.
    async function clickHex(page, picture, hex) {
        await page.locator('#maps').scrollIntoViewIfNeeded();
        const frame = await (await page.$('#maps')).contentFrame();
        if (!(await frame.$('#sector-2.current'))) await frame.click('a[href="#sector-2"]');
        await frame.waitForSelector('#sector-2.current');
        const inside = await page.$eval('#maps', (box) => {
            const bounds = box.getBoundingClientRect();
            return { x: bounds.left + box.clientLeft, y: bounds.top + box.clientTop };
        });
        const point = await frame.evaluate(({ x, y }) => {
            const onScreen = new DOMPoint(x, y).matrixTransform(document.getElementById('sector-2').getScreenCTM());
            return { x: onScreen.x, y: onScreen.y };
        }, hexPlace(picture, hex));
        await page.mouse.click(inside.x + point.x, inside.y + point.y);
        return frame;
    }

    test('a click on a hex of the maps shows what the listing holds there', async () => {
        const page = await openPage(`#seed=${noon}&sectors=2`);
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        const native = nativeMapFiles((await download(page, '#download-listing')).bytes);
        const rows = csvRows(native.csv);
        const row = (hex) => rows.find((r) => r.sector === '2' && r.hex === String(hex));
        const system = rows.find((r) => r.sector === '2' && r.kind === 'system' && Number(r.planets) > 1);
        const terrain = rows.find((r) => r.sector === '2' && r.kind === 'terrain' && r.terrain !== 'Empty Space');

        for (const hex of ['37', system.hex, terrain.hex]) {
            const frame = await clickHex(page, native.sectors[1], hex);
            assert.deepEqual(await detailsOf(frame), expectedDetails(row(hex)), `hex ${hex}`);
            assert.equal(await frame.textContent('#details h2'), `Sector 2 \u00b7 hex ${hex}`);
        }
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('printing the page prints the maps\' table-size pages, as korvanth-map\'s page does', { skip: noPdfText }, async () => {
        const folder = mkdtempSync(join(tmpdir(), 'korvanth-web-print-'));
        try {
            const page = await openPage(`#seed=${noon}&sectors=1`);
            await page.locator('#status', { hasText: 'Generated' }).waitFor();
            const native = nativeMapFiles((await download(page, '#download-listing')).bytes);
            await page.pdf({ path: join(folder, 'page.pdf') });
            assert.equal(await page.locator('#printed-maps').count(), 0, 'the printed pages go after printing');
            writeFileSync(join(folder, 'index.html'), native.index);
            const maps = await context.newPage();
            await maps.goto(pathToFileURL(join(folder, 'index.html')).href);
            await maps.pdf({ path: join(folder, 'maps.pdf') });
            const printed = pdfWords(join(folder, 'page.pdf'));
            // The overview, the totals, the whole sector and its sixteen subsectors.
            assert.equal(printed.length, 19);
            assert.deepEqual(printed, pdfWords(join(folder, 'maps.pdf')));
            assert.ok(printed[4].some((word) => word.text === 'Subsector'), 'a subsector page is titled');
            await maps.close();
            await page.close();
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
    });

    test('works the same from a static web server', async () => {
        const server = await serveSite(dirname(paths.engine));
        try {
            const page = await context.newPage();
            await page.goto(`${server.url}#seed=${noon}&sectors=1`);
            await page.locator('#status', { hasText: 'Generated' }).waitFor();
            const listing = await download(page, '#download-listing');
            assert.ok(listing.bytes.equals(nativeListing({ seed: noon, sectors: '1' }).bytes));
            // Served from this machine, the page is a secure context too.
            assert.equal(await page.textContent('#fingerprint code'), sha256sum(listing.bytes));
            await page.close();
        } finally {
            await server.close();
        }
    });

    test('the form asks the dialog\'s questions, with its defaults', async () => {
        const page = await openPage();
        const screen = nativeDialog().split('\r\n').map((line) => line.trim().replace(/\s+/g, ' '));
        for (const name of ['quadrant', 'sectors', 'lowest', 'highest', 'style']) {
            const label = await page.textContent(`label[for="${name}"]`);
            assert.ok(screen.includes(label), label);
            assert.equal(`<${await page.inputValue(`#${name}`)}>`, /<[^>]*>$/.exec(label)[0], name);
        }
        const legend = await page.textContent('[data-answer="destination"] legend');
        assert.ok(screen.includes(legend), legend);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('a value the rules change is shown changed, with the reason', async () => {
        const page = await openPage(`#seed=${noon}&sectors=12`);
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        const note = nativeListing({ seed: noon, sectors: '12' }).notes.trim();
        assert.equal(await page.textContent('[data-answer="sectors"] .message'), note);
        await page.close();
    });

    test('the seed starts as the time of day, and "New seed" takes the time again', async () => {
        const page = await openPage();
        const seedForm = /^([01]\d|2[0-3]):[0-5]\d:[0-5]\d\.\d\d$/;
        const first = await page.inputValue('#seed');
        assert.match(first, seedForm);
        await page.waitForTimeout(20);
        await page.click('#new-seed');
        const second = await page.inputValue('#seed');
        assert.match(second, seedForm);
        assert.notEqual(second, first);
        await page.close();
    });

    // The engine's string arguments were once copied onto its stack of a few megabytes:
    // from about 1.3 million characters it failed, and went on failing until a reload.
    test('a link or a field far longer than the stack gets the dialog\'s message, and Generate still works', async () => {
        const page = await openPage(`#seed=${noon}&sectors=1&quadrant=${'9'.repeat(1_500_000)}`, 'Nothing generated');
        assert.equal(await page.textContent('#status'), 'Nothing generated: an answer is refused.');
        assert.equal(await page.textContent('[data-answer="quadrant"] .message'), 'Overflow\nRedo from start');
        // Ten million characters, as a paste would put them there.
        await page.fill('#quadrant', '');
        await page.$eval('#sectors', (box) => {
            box.value = 'x'.repeat(10_000_000);
        });
        await page.click('#generate');
        await page.locator('[data-answer="sectors"] .message', { hasText: 'Redo from start' }).waitFor();
        assert.equal(await page.textContent('#status'), 'Nothing generated: an answer is refused.');
        await page.fill('#sectors', `1${' '.repeat(100_000)}`);
        await page.click('#generate');
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        const listing = await download(page, '#download-listing');
        assert.ok(listing.bytes.equals(nativeListing({ seed: noon, sectors: '1' }).bytes));
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('"Copy link" copies the address of the hex clicked, with the answers, and the link opens that hex', async () => {
        const page = await openPage(`#seed=${noon}&sectors=2&style=P`);
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        const native = nativeMapFiles((await download(page, '#download-listing')).bytes);
        const terrain = csvRows(native.csv).find((r) => r.sector === '2' && r.kind === 'terrain' && r.terrain !== 'Empty Space');
        const wanted = expectedDetails(terrain);
        const frame = await clickHex(page, native.sectors[1], terrain.hex);
        assert.deepEqual(await detailsOf(frame), wanted);
        const address = `#seed=${noon}&quadrant=1&sectors=2&lowest=23&highest=73&style=P&sector=2&hex=${wanted.coordinate}`;
        await page.waitForFunction((hash) => location.hash === hash, address);
        await page.click('#copy-link');
        await page.locator('#copy-note', { hasText: 'Link copied.' }).waitFor();
        const link = await page.evaluate(() => navigator.clipboard.readText());
        assert.equal(new URL(link).hash, address);
        assert.equal(await frame.isVisible('#copy-link'), false, 'the maps in the page copy no link of their own');

        const opened = await openPage(new URL(link).hash, 'Generated');
        const openedFrame = await (await opened.$('#maps')).contentFrame();
        await openedFrame.waitForSelector('#sector-2.current');
        await openedFrame.waitForSelector('#details dd');
        assert.deepEqual(await detailsOf(openedFrame), wanted);
        assert.equal(await openedFrame.locator('#sector-2 .selection').count(), 1);
        assert.equal(new URL(opened.url()).hash, address, 'the address keeps the place it opened');
        assert.deepEqual([...page.errors, ...opened.errors], []);
        await opened.close();
        await page.close();
    });

    test('a reply the rules refuse after a quadrant keeps its maps and marks the answer refused', async () => {
        const page = await openPage(`#seed=${noon}&sectors=1`);
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        const maps = await mapData(page);
        const address = new URL(page.url()).hash;
        const listing = await download(page, '#download-listing');
        for (const [name, reply, words] of [['sectors', 'abc', 'Redo from start'], ['highest', '1E40', 'Overflow\nRedo from start'],
            ['style', 'a,b', 'Redo from start']]) {
            await page.fill(`#${name}`, reply);
            await page.click('#generate');
            await page.locator('#status', { hasText: 'Nothing generated' }).waitFor();
            assert.equal(await page.textContent(`[data-answer="${name}"] .message`), words, name);
            assert.equal(await page.getAttribute(`#${name}`, 'aria-invalid'), 'true', name);
            assert.equal(await page.isVisible('#result'), true, 'the maps stay');
            assert.equal(await mapData(page), maps);
            assert.equal(new URL(page.url()).hash, address, 'the address stays that of the maps shown');
            assert.ok((await download(page, '#download-listing')).bytes.equals(listing.bytes));
            await page.fill(`#${name}`, '');
            await page.locator('#status').evaluate((status) => { status.textContent = ''; });
        }
        await page.fill('#sectors', '2');
        await page.click('#generate');
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        assert.equal(await page.locator('[aria-invalid]').count(), 0, 'the mark goes with the refusal');
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // A file given to the picker, or dropped on the page as a file manager drops it.
    const givers = {
        picker: (page, file) => page.setInputFiles('#listing-file', { name: file.name, mimeType: 'application/octet-stream', buffer: file.bytes }),
        drop: (page, file) => page.evaluate(({ name, bytes }) => {
            const carried = new DataTransfer();
            carried.items.add(new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], name));
            for (const type of ['dragenter', 'dragover', 'drop']) {
                document.querySelector('main').dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: carried }));
            }
        }, { name: file.name, bytes: file.bytes.toString('base64') }),
    };

    test('a listing file chosen or dropped shows the same maps, totals and downloads as korvanth-map\'s', async () => {
        const disc = nativeListing({ seed: noon, sectors: '2' }).bytes;
        const printer = nativeListing({ seed: '16:42:07.31', printer: true, quadrant: '7', sectors: '1' }).bytes;
        const cases = [
            { give: 'picker', file: { name: 'quad.dat', bytes: disc }, runs: [disc] },
            { give: 'drop', file: { name: 'capture.prn', bytes: printer }, runs: [printer] },
            { give: 'drop', file: { name: 'two runs.prn', bytes: Buffer.concat([disc, printer]) }, runs: [disc, printer] },
        ];
        for (const { give, file, runs: runBytes } of cases) {
            const runs = runBytes.length;
            const page = await openPage();
            const what = `${file.name} by ${give}`;
            await givers[give](page, file);
            await page.locator('#status', { hasText: `Opened ${file.name}` }).waitFor();
            const native = [nativeMapFiles(file.bytes)].flat();
            assert.equal(native.length, runs);
            assert.equal(await page.isVisible('#run'), runs > 1, what);
            for (const [index, run] of native.entries()) {
                if (runs > 1) await page.selectOption('#run', String(index));
                const listing = await download(page, '#download-listing');
                assert.equal(listing.name, file.name, what);
                assert.ok(listing.bytes.equals(file.bytes), what);
                // Each run's fingerprint is of its own bytes, as a file of it alone.
                await page.locator('#fingerprint code', { hasText: sha256sum(runBytes[index]) }).waitFor();
                assert.equal((await download(page, '#download-csv')).bytes.toString('utf8'), run.csv, what);
                assert.equal((await download(page, '#download-json')).bytes.toString('utf8'), run.json, what);
                const data = /<script type="application\/json" id="map-data">([\s\S]*?)<\/script>/.exec(run.index)[1];
                assert.equal(await mapData(page), data, what);
                const totals = JSON.parse(run.json).totals;
                assert.equal(await page.textContent('#totals tr:nth-child(5) td:last-child'), String(totals.planetValueSum), what);
            }
            // Each run was a program's first, whose seed is found: its link is the page's address.
            assert.match(new URL(page.url()).hash, /^#seed=/, what);
            assert.equal(await page.isVisible('#copy-link'), true, what);
            assert.deepEqual(page.errors, []);
            assert.ok(page.requests.every((url) => /^(file|blob|data|about):/.test(url)), page.requests.join(' '));
            await page.close();
        }
    });

    test('a listing file opened shows the seed, the command and the page\'s link that make it again, or why there is none', async () => {
        const seeded = nativeListing({ seed: '08:15:30.42', quadrant: '3', sectors: '1', lowest: '5', highest: '50', style: 'P' }).bytes;
        // The second quadrant of a session: no seed makes it alone.
        const folder = mkdtempSync(join(tmpdir(), 'korvanth-web-session-'));
        let second;
        try {
            execFileSync(paths.korvanth, ['--seed', '07:00:00'], { cwd: folder, input: '1\nd\na.dat\n1\n\n\n\ny\n2\nd\nb.dat\n1\n\n\n\nn\n', stdio: ['pipe', 'ignore', 'ignore'] });
            second = readFileSync(join(folder, 'b.dat'));
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
        const cases = [{ name: 'seeded.dat', bytes: seeded, found: true }, { name: 'second.dat', bytes: second, found: false }];
        for (const { name, bytes, found } of cases) {
            const page = await openPage();
            await givers.picker(page, { name, bytes });
            await page.locator('#status', { hasText: `Opened ${name}` }).waitFor();
            // korvanth-map's lines: what it made and the seed's summary, then the command and the address.
            const said = nativeMapFiles(bytes, []).said;
            const summary = said[0].slice(said[0].indexOf(', ') + 2);
            const repeat = await page.textContent('#repeat');
            if (!found) {
                assert.equal(repeat, `Read from ${name}: ${summary}.`);
                assert.equal(new URL(page.url()).hash, '', 'no address makes it again');
                assert.equal(await page.isVisible('#copy-link'), false);
                await page.close();
                continue;
            }
            const [command, address] = [said[1].replace('  again: ', ''), said[2].replace('  on the web page: ', '')];
            assert.equal(repeat, `Read from ${name}, ${summary} (a time of day). The same quadrant again: ${command}, or this page's link.`);
            // The earliest time of day that seeds the same state.
            assert.match(summary, /^made at seed \d\d:\d\d:\d\d\.\d\d$/);
            assert.equal(await page.getAttribute('#repeat a', 'href'), address);
            assert.equal(new URL(page.url()).hash, address, 'the page\'s address is the link');
            assert.equal(await page.isVisible('#copy-link'), true);
            await page.click('#repeat a');
            await page.locator('#status', { hasText: 'Generated' }).waitFor();
            const again = await download(page, '#download-listing');
            assert.ok(again.bytes.equals(bytes), 'the link makes the listing again');
            assert.deepEqual(page.errors, []);
            await page.close();
        }
    });

    test('a file that is not a listing is refused with korvanth-map\'s words and line, and the maps shown stay', async () => {
        const disc = nativeListing({ seed: noon, sectors: '1' }).bytes;
        const lines = disc.toString('latin1').split('\r\n');
        const cases = [
            { give: 'picker', file: { name: 'cut.dat', bytes: disc.subarray(0, disc.length - 200) } },
            { give: 'drop', file: { name: 'notes.txt', bytes: Buffer.from('Sector 1\nnothing here\n') } },
            { give: 'picker', file: { name: 'changed.dat',
                bytes: Buffer.from(lines.map((line, at) => (at === 40 ? line.replace(/\d/, 'x') : line)).join('\r\n'), 'latin1') } },
        ];
        const page = await openPage(`#seed=${noon}&sectors=1`);
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        const maps = await mapData(page);
        for (const { give, file } of cases) {
            await givers[give](page, file);
            await page.locator('#status', { hasText: `Nothing opened: ${file.name}` }).waitFor();
            const words = nativeRefusal(file.name, file.bytes);
            assert.match(words, /: line \d+: /);
            assert.equal(await page.textContent('#open-message'), words, file.name);
            assert.equal(await mapData(page), maps, 'the maps shown stay');
        }
        // The next file opened clears the refusal.
        await givers.picker(page, { name: 'quad.dat', bytes: disc });
        await page.locator('#status', { hasText: 'Opened quad.dat' }).waitFor();
        assert.equal(await page.textContent('#open-message'), '');
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // The commonest colour of a PNG's pixels within `reach` of a point, as [red, green,
    // blue]: a hex's fill, where a line of its pattern may cross the point itself.
    function colourAt(picture, x, y, reach) {
        const counts = new Map();
        for (let row = Math.round(y - reach); row <= Math.round(y + reach); row++) {
            for (let column = Math.round(x - reach); column <= Math.round(x + reach); column++) {
                const at = (row * picture.width + column) * picture.channels;
                const colour = String([...picture.pixels.subarray(at, at + 3)]);
                counts.set(colour, (counts.get(colour) ?? 0) + 1);
            }
        }
        return [...counts].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
    }

    test('a PNG of a sector and of the overview is drawn at the hex size chosen, as korvanth-map --png lays it out', async () => {
        const page = await openPage(`#seed=${noon}&sectors=2`);
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        const listing = (await download(page, '#download-listing')).bytes;
        const rows = csvRows(nativeMapFiles(listing).csv).filter((row) => row.sector === '2');
        // A hex of each kind of terrain but empty space, sampled left of its centre, clear of
        // its labels and symbol.
        const terrains = new Map(rows.filter((row) => row.kind === 'terrain' && row.terrain !== 'Empty Space')
            .map((row) => [row.terrain, row]));
        assert.ok(terrains.size > 3);
        for (const pixels of [24, 61]) {
            await page.fill('#hex-pixels', String(pixels));
            await page.press('#hex-pixels', 'Tab');
            const native = nativeImages(listing, pixels);
            const grid = await download(page, '#download-grid');
            assert.equal(grid.name, 'grid.json');
            assert.equal(grid.bytes.toString('utf8'), native.grid, `${pixels} pixels`);
            const facts = JSON.parse(native.grid).images;
            for (const file of ['sector-2.png', 'overview.png']) {
                const image = await download(page, `#image-buttons button:text-is("${file}")`);
                assert.equal(image.name, file);
                const drawn = pixelsOf(image.bytes);
                const expected = pixelsOf(native.pngs[file]);
                assert.deepEqual([drawn.width, drawn.height], [expected.width, expected.height], `${file} at ${pixels} pixels`);
                const fact = facts.find((entry) => entry.file === file);
                const first = fact.sectors?.find((entry) => entry.sector === 2).firstHexCentre ?? fact.firstHexCentre;
                for (const [terrain, row] of terrains) {
                    const column = Number(row.column);
                    const x = first[0] + (column - 1.3) * 0.75 * fact.hexAcrossCorners;
                    const y = first[1] + (Number(row.row) - 1 + (column % 2 === 0 ? 0.5 : 0)) * fact.hexAcrossFlats;
                    const reach = fact.hexAcrossFlats / 8;
                    const colour = colourAt(drawn, x, y, reach);
                    const what = `${terrain} at hex ${row.hex} of ${file}, ${pixels} pixels`;
                    assert.notDeepEqual(colour, [255, 255, 255], what);
                    const theirs = colourAt(expected, x, y, reach);
                    theirs.forEach((channel, at) => assert.ok(Math.abs(channel - colour[at]) <= 8,
                        `${what}: ${colour} is not korvanth-map's ${theirs}`));
                }
            }
        }
        await page.fill('#hex-pixels', '5');
        await page.press('#hex-pixels', 'Tab');
        assert.equal(await page.getAttribute('#hex-pixels', 'aria-invalid'), 'true', 'too few pixels');
        assert.equal(await page.locator('#image-buttons button').count(), 0);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test('a reply the rules refuse shows the dialog\'s message and generates nothing', async () => {
        const page = await openPage();
        await page.fill('#sectors', 'abc');
        await page.click('#generate');
        await page.locator('#status', { hasText: 'Nothing generated' }).waitFor();
        assert.equal(await page.textContent('[data-answer="sectors"] .message'), 'Redo from start');
        assert.equal(await page.isVisible('#result'), false);
        assert.equal(await page.getAttribute('#download-listing', 'href'), null);
        await page.close();
    });
});
