// The page as a user meets it in Chromium, opened as a file: Playwright (npm's
// playwright-core) drives the system's chromium; no browser is downloaded.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { dirname, join } from 'node:path';

import { nativeListing, nativeMapFiles, paths } from '../support.mjs';
import { launch, missing } from './browser.mjs';

const reason = await missing();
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

    async function openPage(address = '') {
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error));
        await page.goto(pageUrl + address);
        await page.locator('#status', { hasText: /Ready|Generated/ }).waitFor();
        page.errors = errors;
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
        assert.match(page.url(), /#seed=12%3A00%3A00\.00&quadrant=1&sectors=9&lowest=23&highest=73&style=S$/);
        assert.deepEqual(page.errors, []);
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

    test('a shared link generates the same quadrant at once', async () => {
        const answers = { seed: '16:42:07.31', quadrant: '-2.5', sectors: '2', lowest: '10', highest: '99', style: 'P' };
        const page = await openPage('#seed=16:42:07.31&quadrant=-2.5&sectors=2&lowest=10&highest=99&style=P');
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        assert.equal(await page.inputValue('#quadrant'), '-2.5');
        const listing = await download(page, '#download-listing');
        assert.ok(listing.bytes.equals(nativeListing(answers).bytes));
        await page.close();
    });

    test('works the same from a static web server', async () => {
        const site = dirname(paths.engine);
        const types = { html: 'text/html', js: 'text/javascript', css: 'text/css' };
        const server = createServer((request, response) => {
            const name = new URL(request.url, 'http://page').pathname.slice(1) || 'index.html';
            try {
                const body = readFileSync(join(site, name.replaceAll('/', '')));
                response.writeHead(200, { 'content-type': types[name.split('.').pop()] ?? 'application/octet-stream' });
                response.end(body);
            } catch {
                response.writeHead(404).end();
            }
        });
        await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
        try {
            const page = await context.newPage();
            await page.goto(`http://127.0.0.1:${server.address().port}/#seed=${noon}&sectors=1`);
            await page.locator('#status', { hasText: 'Generated' }).waitFor();
            const listing = await download(page, '#download-listing');
            assert.ok(listing.bytes.equals(nativeListing({ seed: noon, sectors: '1' }).bytes));
            await page.close();
        } finally {
            server.close();
        }
    });

    test('a value the rules change is shown changed, with the reason', async () => {
        const page = await openPage(`#seed=${noon}&sectors=12`);
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        const note = nativeListing({ seed: noon, sectors: '12' }).notes.trim();
        assert.equal(await page.textContent('[data-answer="sectors"] .message'), note);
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
