// The page as an app: served over HTTP it names its manifest and its service worker keeps
// its files, so that after a first visit it loads and generates with the network gone;
// opened as a file it does neither, without a word of error.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { nativeListing, paths } from '../support.mjs';
import { browserFlags, browserPath } from '../../../tests/support/browser.mjs';
import { launch, missing } from './browser.mjs';
import { serveSite } from './site.mjs';

const reason = await missing();
const noon = '12:00:00.00';

describe('the page as an app', { skip: reason ?? false }, () => {
    let browser;
    before(async () => {
        browser = await launch();
    });
    after(async () => {
        await browser?.close();
    });

    // A page of a fresh context (no worker, no cache yet), with what it reports as wrong.
    async function freshPage() {
        const context = await browser.newContext({ acceptDownloads: true });
        const page = await context.newPage();
        page.errors = [];
        page.requests = [];
        page.on('pageerror', (error) => page.errors.push(error.message));
        page.on('console', (message) => {
            if (message.type() === 'error' || message.type() === 'warning') page.errors.push(message.text());
        });
        page.on('request', (request) => page.requests.push(request.url()));
        return page;
    }

    async function generateListing(page, sectors) {
        await page.fill('#seed', noon);
        await page.fill('#sectors', sectors);
        await page.click('#generate');
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download-listing')]);
        return readFileSync(await file.path());
    }

    test('served, it names an app\'s manifest and, after one visit, works with the network cut', async () => {
        const server = await serveSite(dirname(paths.engine));
        const page = await freshPage();
        try {
            await page.goto(server.url);
            await page.locator('#status', { hasText: 'Ready' }).waitFor();
            const manifestUrl = await page.$eval('link[rel="manifest"]', (link) => link.href);
            const manifest = await page.evaluate(async (url) => (await fetch(url)).json(), manifestUrl);
            assert.equal(manifest.short_name, 'Korvanth');
            assert.match(manifest.name, /^Korvanth/);
            assert.equal(manifest.display, 'standalone');
            assert.equal(new URL(manifest.start_url, manifestUrl).href, `${server.url}index.html`);
            assert.ok(manifest.icons.length > 0, 'an icon');
            for (const icon of manifest.icons) {
                const answer = await page.evaluate(async (url) => {
                    const response = await fetch(url);
                    return { ok: response.ok, type: response.headers.get('content-type'), text: await response.text() };
                }, new URL(icon.src, manifestUrl).href);
                assert.ok(answer.ok && answer.type === icon.type && answer.text.startsWith('<svg'), icon.src);
            }
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30_000 });

            await page.context().setOffline(true);
            await server.close();
            await page.reload();
            await page.locator('#status', { hasText: 'Ready' }).waitFor();
            const listing = await generateListing(page, '1');
            assert.ok(listing.equals(nativeListing({ seed: noon, sectors: '1' }).bytes), 'the listing is korvanth --seed\'s');
            const frame = await (await page.$('#maps')).contentFrame();
            await frame.waitForSelector('#overview.current');
            assert.deepEqual(page.errors.filter((text) => !/ERR_INTERNET_DISCONNECTED|Failed to load resource/.test(text)), []);
        } finally {
            await page.context().close();
            await server.close();
        }
    });

    // Chromium says why it would not install a page, but a profile of its own is needed:
    // in a private one, as every other test's, it never would.
    test('served, Chromium finds nothing that keeps it from installing the page', async () => {
        const server = await serveSite(dirname(paths.engine));
        const profile = mkdtempSync(join(tmpdir(), 'korvanth-web-profile-'));
        const { chromium } = await import('playwright-core');
        const context = await chromium.launchPersistentContext(profile, { executablePath: browserPath, args: browserFlags() });
        try {
            const page = await context.newPage();
            await page.goto(server.url);
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30_000 });
            const session = await context.newCDPSession(page);
            assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
        } finally {
            await context.close();
            await server.close();
            rmSync(profile, { recursive: true, force: true });
        }
    });

    test('opened as a file, it registers no worker and names no manifest, without an error', async () => {
        const page = await freshPage();
        await page.goto(pathToFileURL(join(dirname(paths.engine), 'index.html')).href);
        await page.locator('#status', { hasText: 'Ready' }).waitFor();
        const listing = await generateListing(page, '1');
        assert.ok(listing.equals(nativeListing({ seed: noon, sectors: '1' }).bytes));
        assert.equal(await page.locator('link[rel="manifest"]').count(), 0);
        assert.equal(await page.evaluate(() => navigator.serviceWorker?.controller ?? null), null);
        assert.equal(page.context().serviceWorkers().length, 0);
        assert.deepEqual(page.requests.filter((url) => /service-worker|manifest/.test(url)), []);
        assert.deepEqual(page.errors, []);
        await page.context().close();
    });
});
