// The page as a user meets it in Chromium, opened as a file: Playwright (npm's
// playwright-core) drives the system's chromium; no browser is downloaded.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { csvRows, detailsOf, expectedDetails, hexPlace, pdfWords } from '../../../tests/map/browser/support.mjs';
import { nativeDialog, nativeListing, nativeMapFiles, paths } from '../support.mjs';
import { launch, missing } from './browser.mjs';
import { serveSite } from './site.mjs';

const reason = await missing();
const noPdfText = (() => {
    try {
        execFileSync('pdftotext', ['-v'], { stdio: 'ignore' });
        return false;
    } catch {
        return 'pdftotext (poppler-utils) is not installed';
    }
})();
const pageUrl = pathToFileURL(join(dirname(paths.engine), 'index.html')).href;
const noon = '12:00:00.00';

describe('the page', { skip: reason ?? false }, () => {
    let browser;
    let context;
    before(async () => {
        browser = await launch();
        context = await browser.newContext({ acceptDownloads: true });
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

    // The viewer's data of its maps, read in its frame.
    async function mapData(page) {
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

    test('a click on a hex of the maps shows what the listing holds there', async () => {
        const page = await openPage(`#seed=${noon}&sectors=2`);
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        const native = nativeMapFiles((await download(page, '#download-listing')).bytes);
        const rows = csvRows(native.csv);
        const row = (hex) => rows.find((r) => r.sector === '2' && r.hex === String(hex));
        const system = rows.find((r) => r.sector === '2' && r.kind === 'system' && Number(r.planets) > 1);
        const terrain = rows.find((r) => r.sector === '2' && r.kind === 'terrain' && r.terrain !== 'Empty Space');

        await page.locator('#maps').scrollIntoViewIfNeeded();
        const frame = await (await page.$('#maps')).contentFrame();
        await frame.click('a[href="#sector-2"]');
        await frame.waitForSelector('#sector-2.current');
        const inside = await page.$eval('#maps', (box) => {
            const bounds = box.getBoundingClientRect();
            return { x: bounds.left + box.clientLeft, y: bounds.top + box.clientTop };
        });
        for (const hex of ['37', system.hex, terrain.hex]) {
            const place = hexPlace(native.sectors[1], hex);
            const point = await frame.evaluate(({ x, y }) => {
                const onScreen = new DOMPoint(x, y).matrixTransform(document.getElementById('sector-2').getScreenCTM());
                return { x: onScreen.x, y: onScreen.y };
            }, place);
            await page.mouse.click(inside.x + point.x, inside.y + point.y);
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
