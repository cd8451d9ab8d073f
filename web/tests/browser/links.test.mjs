// Player links in Chromium: the game master's page makes one from the campaign its viewer
// holds, and the link opens that player's map read-only, holding nothing the player has not
// explored; a link made by anyone else shows one line and runs nothing.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { exploredAnswers, exploredCampaign, nativeListing, nativeMapFiles, paths, sha256sum } from '../support.mjs';
import { launch, missing } from './browser.mjs';
import { serveSite } from './site.mjs';

const reason = await missing();
const LZString = createRequire(import.meta.url)('lz-string');
const pageUrl = pathToFileURL(join(dirname(paths.engine), 'index.html')).href;
const answersAddress = `#seed=${exploredAnswers.seed}&sectors=${exploredAnswers.sectors}` +
    `&lowest=${exploredAnswers.lowest}&highest=${exploredAnswers.highest}`;

describe('player links', { skip: reason ?? false }, () => {
    let browser;
    let context;
    let explored;
    before(async () => {
        browser = await launch();
        context = await browser.newContext();
        await context.grantPermissions(['clipboard-read', 'clipboard-write']);
        const listing = nativeListing(exploredAnswers).bytes;
        explored = exploredCampaign(JSON.parse(nativeMapFiles(listing).json), sha256sum(listing));
    });
    after(async () => {
        await browser?.close();
    });

    // A page with every dialog it opens and every error it reports kept.
    async function newPage() {
        const page = await context.newPage();
        page.dialogs = [];
        page.errors = [];
        page.on('dialog', (dialog) => {
            page.dialogs.push(dialog.message());
            dialog.dismiss().catch(() => {});
        });
        page.on('pageerror', (error) => page.errors.push(error.message));
        return page;
    }

    // The link of Bo's map, made by the game master's page at `base` from the campaign
    // its viewer holds (posted to the page as the viewer posts it).
    async function playerLink(base) {
        const page = await newPage();
        await page.goto(base + answersAddress);
        await page.locator('#status', { hasText: 'Generated' }).waitFor();
        await page.waitForFunction(() => document.getElementById('maps').dataset.run === document.getElementById('status').dataset.runs);
        const frame = await (await page.$('#maps')).contentFrame();
        await frame.waitForSelector('#map-data', { state: 'attached' });
        await frame.evaluate((campaign) => window.parent.postMessage({ korvanthCampaign: campaign }, '*'), explored.campaign);
        await page.locator('#player-links').waitFor();
        await page.selectOption('#player-choice', 'Bo');
        await page.click('#player-link');
        const link = await page.locator('#player-note input').inputValue();
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
        assert.deepEqual(page.dialogs, []);
        assert.deepEqual(page.errors, []);
        await page.close();
        return link;
    }

    // Every text of the page and of each of its frames.
    async function everyText(page) {
        const texts = [];
        for (const frame of page.frames()) texts.push(await frame.content());
        return texts.join('\n');
    }

    function assertNothingUnseen(text, what) {
        for (const value of explored.unseen) assert.ok(!text.includes(value), `${what} holds ${value}, a value Bo has not seen`);
        for (const secret of explored.secrets) assert.ok(!text.includes(secret), `${what} holds ${secret}`);
        assert.ok(!text.includes(exploredAnswers.seed), `${what} holds the seed`);
    }

    // The player's map a link opens, once its viewer has its data.
    async function openLink(link) {
        const page = await newPage();
        await page.goto(link);
        await page.locator('#player-view').waitFor();
        return page;
    }

    async function playerData(page) {
        const frame = await (await page.$('#player-maps')).contentFrame();
        await frame.waitForSelector('#map-data', { state: 'attached' });
        return JSON.parse(await frame.textContent('#map-data'));
    }

    for (const [name, base] of [['opened as a file', null], ['served from this machine', 'served']]) {
        test(`${name}: a link holds only Bo's map, which opens read-only with nothing else`, async () => {
            const server = base ? await serveSite(dirname(paths.engine)) : null;
            try {
                const link = await playerLink(server ? server.url : pageUrl);
                const packed = new URL(link).hash.slice('#player='.length);
                const document = LZString.decompressFromEncodedURIComponent(packed);
                assert.equal(JSON.parse(document).player, 'Bo');
                for (const value of explored.seenValues) assert.ok(document.includes(`"${value}"`), value);
                assertNothingUnseen(document, 'the link');

                const page = await openLink(link);
                const data = await playerData(page);
                assert.equal(data.player, 'Bo', 'the viewer shows a player\'s map, which it never edits');
                // None of the game master's controls of the campaign is offered.
                const frame = await (await page.$('#player-maps')).contentFrame();
                for (const control of ['#undo', '#save-campaign', '#open-campaign', '#player-editor', '#add-player', '#new-player']) {
                    assert.equal(await frame.isVisible(control), false, control);
                }
                assert.equal(await page.textContent('#player-title'), 'Bo\'s map');
                for (const id of ['#settings', '#open', '#result']) assert.equal(await page.isVisible(id), false, id);
                assert.equal(await page.inputValue('#seed'), '');
                assertNothingUnseen(await everyText(page), 'the opened page');
                assert.deepEqual(page.dialogs, []);
                assert.deepEqual(page.errors, []);
                await page.close();
            } finally {
                await server?.close();
            }
        });
    }

    const hostile = ['<script>alert(1)</script>', '"><img src=x onerror=alert(1)>', 'javascript:alert(1)'];

    // Nothing the link's texts could have put into the page or its frames.
    async function assertNothingRan(page, what) {
        for (const frame of page.frames()) {
            assert.equal(await frame.locator('img[src="x"], [onerror]').count(), 0, what);
            // The viewer's data holds the texts as JSON, which runs nothing; a script that runs has none of them.
            const scripts = await frame.$$eval('script:not([type]), script[type="text/javascript"], script[type="module"]',
                (elements) => elements.map((element) => element.textContent));
            assert.ok(scripts.every((script) => !script.includes('alert(')), what);
            const links = await frame.$$eval('[href]', (elements) => elements.map((element) => element.getAttribute('href')));
            assert.ok(links.every((href) => !href.startsWith('javascript:')), what);
        }
        assert.deepEqual(page.dialogs, [], what);
    }

    test('texts of script in a link are shown as text and run nothing', async () => {
        const document = JSON.parse(LZString.decompressFromEncodedURIComponent(
            new URL(await playerLink(pageUrl)).hash.slice('#player='.length)));
        const [script, image, address] = hostile;
        document.player = image;
        document.campaign.players[0].name = image;
        document.campaign.hexes.forEach((hex, index) => {
            hex.name = hostile[index % hostile.length];
            if (hex.explorers) hex.explorers = [image];
            if (hex.owner) hex.owner = image;
        });
        document.campaign.hexes[0].notes = `${script} ${address}`;
        document.campaign.hexes[0].notesPublic = true;
        for (const route of document.campaign.routes) route.label = address;
        const page = await openLink(`${pageUrl}#player=${LZString.compressToEncodedURIComponent(JSON.stringify(document))}`);
        const data = await playerData(page);
        assert.equal(data.player, image);
        assert.equal(await page.textContent('#player-title'), `${image}'s map`);
        await page.waitForTimeout(300);
        await assertNothingRan(page, 'a link of hostile texts');
        await page.close();
    });

    test('a link that is not a player\'s map shows one line, and no map', async () => {
        const good = JSON.parse(LZString.decompressFromEncodedURIComponent(
            new URL(await playerLink(pageUrl)).hash.slice('#player='.length)));
        const packed = (value) => LZString.compressToEncodedURIComponent(typeof value === 'string' ? value : JSON.stringify(value));
        const changed = (change) => {
            const document = structuredClone(good);
            change(document);
            return packed(document);
        };
        const cases = [
            { name: 'an empty link', link: '' },
            { name: 'letters that do not unpack', link: '%%%zz' },
            { name: 'a link cut short', link: packed(good).slice(0, 200) },
            { name: 'a text of script', link: packed(hostile[0]) },
            { name: 'another format', link: changed((d) => { d.format = 'korvanth-campaign'; }) },
            { name: 'a hex of script', link: changed((d) => { d.hexes[0].system = hostile[1]; }) },
            { name: 'a value of script', link: changed((d) => { d.hexes.find((h) => h.system).system[0].value = hostile[0]; }) },
            { name: 'a note longer than any', link: changed((d) => { d.campaign.hexes[0].notes = 'x'.repeat(100_000); }) },
            { name: 'a link longer than any', link: 'A'.repeat(1_500_000) },
        ];
        for (const { name, link } of cases) {
            const page = await openLink(`${pageUrl}#player=${link}`);
            const message = page.locator('#player-message');
            await message.waitFor();
            assert.match(await message.textContent(), /^This player link shows no map: .+\.$/, name);
            for (const id of ['#player-maps', '#player-title', '#settings', '#open', '#result']) {
                assert.equal(await page.isVisible(id), false, `${name}: ${id}`);
            }
            await assertNothingRan(page, name);
            assert.deepEqual(page.errors, [], name);
            await page.close();
        }
    });
});
