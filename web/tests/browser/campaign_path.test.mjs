// A game master's path through the page, with the mouse and the keyboard only: a listing
// opened, two players, three systems named, hexes explored and owned, a route across a
// sector's edge, a change undone and made again, the campaign saved; korvanth-map draws
// the saved file as the page did, and a player's map, made by korvanth-map and by the
// page's player link, holds nothing of what that player has not explored.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { inflateSync } from 'node:zlib';

import { csvRows, detailsOf, hexPlace } from '../../../tests/map/browser/support.mjs';
import { paths, sha256sum } from '../support.mjs';
import { launch, missing, missingPdfText } from './browser.mjs';

const reason = await missing();
const noPdfText = missingPdfText() ?? false;
const LZString = createRequire(import.meta.url)('lz-string');
const pageUrl = pathToFileURL(join(dirname(paths.engine), 'index.html')).href;
// The pictures for the manual, taken on the way when KORVANTH_DOC_PICTURES names a folder.
const pictures = process.env.KORVANTH_DOC_PICTURES ?? null;

// Planet values of seven digits, each one distinctive enough to be searched for.
const answers = ['--seed', '07:31:12.45', '--sectors', '3', '--lowest', '1234567', '--highest', '7654321'];
const gameMaster = { name: 'Adalbrand', colour: '#b8322a' };
const player = { name: 'Berenike', colour: '#1f6fb8' };
const routeLabel = 'Spinward Lane';

const valuesOf = (hex) => [1, 2, 3].map((planet) => hex[`planet${planet}Value`]).filter((value) => value !== undefined).map(String);
const mapDataOf = (html) => JSON.parse(/<script type="application\/json" id="map-data">([\s\S]*?)<\/script>/.exec(html)[1]);
const hexNames = (svg) => [...svg.matchAll(/<text class="hex-name"[^>]*><tspan[^>]*>([^<]*)<\/tspan><\/text>/g)].map(([, name]) => name).sort();
// The colours of the owners' outlines drawn on a sector's hexes, not those of its key of the players.
const ownerColours = (svg) => {
    const drawing = svg.split('<g class="campaign">')[1]?.split('<g class="players">')[0] ?? '';
    return [...new Set([...drawing.matchAll(/<path class="owner[^"]*" stroke="([^"]*)"/g)].map(([, colour]) => colour))].sort();
};

// The systems the path names: two in sector 1 near its east edge and one in sector 2 near
// its west edge, a few rows apart, so that the route between them crosses the edge; and
// one more system of sector 2 that the player explores without a name.
function chooseSystems(quadrant) {
    const systems = (sector) => quadrant.sectors[sector - 1].hexes.filter((hex) => hex.kind === 'system');
    const east = systems(1).filter((hex) => hex.column >= 29);
    const west = systems(2).filter((hex) => hex.column <= 3);
    for (const from of east) {
        const to = west.find((hex) => Math.abs(hex.row - from.row) >= 3 && Math.abs(hex.row - from.row) <= 6);
        const near = to && systems(1).find((hex) => hex !== from && hex.column >= 25 && Math.abs(hex.row - from.row) <= 4);
        const more = to && west.find((hex) => hex !== to);
        if (near && more) return { harbour: from, frontier: to, hideout: near, plain: more };
    }
    throw new Error('no systems on both sides of the edge between sectors 1 and 2');
}

// Every text a file holds: its bytes, and for a PNG its compressed text chunks and for a
// PDF its compressed streams, unpacked, and the words pdftotext finds in it.
function textsOf(path) {
    const bytes = readFileSync(path);
    const texts = [bytes.toString('latin1')];
    if (path.endsWith('.png')) {
        for (let at = 8; at < bytes.length;) {
            const length = bytes.readUInt32BE(at);
            const type = bytes.toString('latin1', at + 4, at + 8);
            const body = bytes.subarray(at + 8, at + 8 + length);
            if (type === 'zTXt') texts.push(inflateSync(body.subarray(body.indexOf(0) + 2)).toString('latin1'));
            if (type === 'iTXt' && body[body.indexOf(0) + 1] === 1) {
                let start = body.indexOf(0) + 3;
                for (let skip = 0; skip < 2; ++skip) start = body.indexOf(0, start) + 1;
                texts.push(inflateSync(body.subarray(start)).toString('utf8'));
            }
            at += 12 + length;
        }
    }
    if (path.endsWith('.pdf')) {
        const raw = texts[0];
        for (const [whole, body] of raw.matchAll(/stream\r?\n([\s\S]*?)endstream/g)) {
            const start = raw.indexOf(whole) + whole.indexOf(body);
            try {
                texts.push(inflateSync(bytes.subarray(start, start + body.length)).toString('latin1'));
            } catch {
                // a stream that is not deflated is in the bytes already
            }
        }
        texts.push(execFileSync('pdftotext', [path, '-'], { encoding: 'utf8', maxBuffer: 1 << 28 }));
    }
    return texts.join('\n');
}

function filesUnder(folder) {
    return readdirSync(folder).flatMap((name) => {
        const path = join(folder, name);
        return statSync(path).isDirectory() ? filesUnder(path) : [path];
    });
}

// Where the inside of the frame element `holder` begins in `page`, in its pixels.
function frameOrigin(page, holder) {
    return page.$eval(holder, (box) => {
        const bounds = box.getBoundingClientRect();
        return { x: bounds.left + box.clientLeft, y: bounds.top + box.clientTop };
    });
}

// Where a sector's view in the frame `frame` (the element `holder` of `page`) shows hex
// `hex`, in the page's pixels, the view made the current one first.
async function pointOfHex(page, holder, frame, picture, sector, hex) {
    if (!(await frame.$(`#sector-${sector}.current`))) await frame.click(`a[href="#sector-${sector}"]`);
    await frame.waitForSelector(`#sector-${sector}.current`);
    const inside = await frameOrigin(page, holder);
    const point = await frame.evaluate(({ id, x, y }) => {
        const onScreen = new DOMPoint(x, y).matrixTransform(document.getElementById(id).getScreenCTM());
        return { x: onScreen.x, y: onScreen.y };
    }, { id: `sector-${sector}`, ...hexPlace(picture, hex) });
    return { x: inside.x + point.x, y: inside.y + point.y };
}

// A click on that hex, with `modifier` held.
async function clickHexIn(page, holder, frame, picture, sector, hex, modifier = null) {
    const point = await pointOfHex(page, holder, frame, picture, sector, hex);
    if (modifier) await page.keyboard.down(modifier);
    await page.mouse.click(point.x, point.y);
    if (modifier) await page.keyboard.up(modifier);
}

// A picture for the manual of the frame's sector view, zoomed in with the wheel about the
// first of `hexes` and dragged to put the middle of them all in the middle of the view,
// with the first one's details shown.
async function takePicture(page, holder, frame, picture, sector, hexes, path) {
    await frame.click('#zoom [data-zoom="fit"]');
    const start = await pointOfHex(page, holder, frame, picture, sector, hexes[0]);
    await page.mouse.move(start.x, start.y);
    await page.mouse.wheel(0, -700);
    const points = [];
    for (const hex of hexes) points.push(await pointOfHex(page, holder, frame, picture, sector, hex));
    const from = { x: points.reduce((sum, point) => sum + point.x, 0) / points.length, y: points.reduce((sum, point) => sum + point.y, 0) / points.length };
    const middle = await frame.$eval('#viewport', (viewport) => {
        const bounds = viewport.getBoundingClientRect();
        return { x: bounds.left + bounds.width / 2, y: bounds.top + bounds.height / 2 };
    });
    const inside = await frameOrigin(page, holder);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(inside.x + middle.x, inside.y + middle.y, { steps: 10 });
    await page.mouse.up();
    // The drag ends in a click: the first hex is chosen again, for its details.
    await clickHexIn(page, holder, frame, picture, sector, hexes[0]);
    const clip = await page.$eval(holder, (box) => {
        const bounds = box.getBoundingClientRect();
        return { x: bounds.left, y: bounds.top, width: bounds.width, height: bounds.height };
    });
    await page.screenshot({ path, clip });
}

describe('a game master\'s path', { skip: reason ?? noPdfText }, () => {
    let browser;
    let folder;
    before(async () => {
        browser = await launch();
        folder = mkdtempSync(join(tmpdir(), 'korvanth-web-path-'));
    });
    after(async () => {
        await browser?.close();
        rmSync(folder, { recursive: true, force: true });
    });

    const korvanthMap = (args) => spawnSync(paths.korvanthMap, args, { cwd: folder, encoding: 'utf8' });

    test('from a listing to a campaign, korvanth-map\'s maps of it and a player\'s map and link', async (t) => {
        execFileSync(paths.korvanth, [...answers, '--quiet', '-o', join(folder, 'quad.dat')]);
        const listing = readFileSync(join(folder, 'quad.dat'));
        const plain = korvanthMap(['--json', '--quiet', '-o', 'plain', 'quad.dat']);
        assert.equal(plain.status, 0, plain.stderr);
        const quadrant = JSON.parse(readFileSync(join(folder, 'plain', 'quadrant.json'), 'utf8'));
        const pictureOf = (sector) => readFileSync(join(folder, 'plain', `sector-${sector}.svg`), 'utf8');
        const { harbour, frontier, hideout, plain: plainSystem } = chooseSystems(quadrant);
        const named = [
            { sector: 1, hex: hideout.hex, name: 'Vostrikan Reach', owner: gameMaster.name, notes: 'A hidden yard under the ice', explorers: [gameMaster.name] },
            { sector: 1, hex: harbour.hex, name: 'Ulmenhof', owner: player.name, notes: 'A beacon every captain hears', notesPublic: true, explorers: [gameMaster.name, player.name] },
            { sector: 2, hex: frontier.hex, name: 'Castellane', notes: 'Smugglers wait below the ring', explorers: [player.name] },
        ];
        const explored = [harbour, frontier, plainSystem];
        const secrets = [gameMaster.name, gameMaster.colour, named[0].name, named[0].notes, named[2].notes, sha256sum(listing), '07:31:12.45'];
        const seenValues = new Set(explored.flatMap(valuesOf));
        const unseenValues = [...new Set(quadrant.sectors.flatMap((sector) => sector.hexes).flatMap(valuesOf))]
            .filter((value) => !seenValues.has(value));
        assert.ok(unseenValues.length > 10 * seenValues.size, 'most of the quadrant is unexplored');
        const absent = [...unseenValues, ...secrets];
        const assertNothingUnexplored = (text, what) => {
            for (const word of absent) assert.ok(!text.includes(word), `${what} holds "${word}", which ${player.name} has not seen`);
        };

        const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, acceptDownloads: true });
        await context.grantPermissions(['clipboard-read', 'clipboard-write']);
        const page = await context.newPage();
        const trouble = [];
        page.on('pageerror', (error) => trouble.push(error.message));
        page.on('dialog', (dialog) => {
            trouble.push(`dialog: ${dialog.message()}`);
            dialog.dismiss().catch(() => {});
        });
        let frame;
        let saved;
        let distance;

        await t.test('the listing opened with the file picker shows its maps, named by its fingerprint', async () => {
            await page.goto(pageUrl);
            await page.locator('#status', { hasText: 'Ready' }).waitFor();
            const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#listing-file')]);
            await chooser.setFiles(join(folder, 'quad.dat'));
            await page.locator('#status', { hasText: 'Opened quad.dat' }).waitFor();
            await page.waitForFunction(() => document.getElementById('maps').dataset.run === document.getElementById('status').dataset.runs);
            frame = await (await page.$('#maps')).contentFrame();
            await frame.waitForSelector('#campaign:not([hidden])');
            assert.equal(mapDataOf(await frame.content()).listing.sha256, sha256sum(listing));
        });

        const choose = async (place) => {
            await frame.fill('#find-hex', place);
            await frame.press('#find-hex', 'Enter');
            await frame.waitForSelector('#details .measure-controls');
        };
        const form = () => frame.locator('#details .hex-form');
        const type = async (label, text) => {
            await form().getByLabel(label, { exact: true }).fill(text);
            await form().getByLabel(label, { exact: true }).press('Tab');
        };
        const shownRoutes = () => frame.$$eval('#routes [data-route]', (lines) => lines.map((line) => line.textContent));
        const drawnRoutes = () => frame.locator('#map-1 > g.campaign path.route').count();
        async function addRoute() {
            await choose(`1:#${harbour.hex}`);
            await frame.click('#details button:text-is("Start a route")');
            await choose(`2:#${frontier.hex}`);
            await frame.fill('#details [name="routeLabel"]', routeLabel);
            await frame.click('#details button:text-is("Add the route")');
        }
        const clickHex = (sector, hex, modifier = null) => clickHexIn(page, '#maps', frame, pictureOf(sector), sector, hex, modifier);

        await t.test('players, names, owners, explorers and a route across an edge, with a change undone and made again', async () => {
            await page.locator('#maps').scrollIntoViewIfNeeded();
            for (const [index, { name, colour }] of [gameMaster, player].entries()) {
                await frame.fill('#new-player', name);
                await frame.click('#add-player button');
                await frame.getByLabel(`Colour of player ${index + 1}`).fill(colour);
            }
            for (const hex of named) {
                await choose(`${hex.sector}:#${hex.hex}`);
                await type('Name', hex.name);
                if (hex.owner) await form().getByLabel('Owner').selectOption({ label: hex.owner });
                await type('Notes', hex.notes);
                if (hex.notesPublic) await form().getByLabel('Notes public').check();
                for (const name of hex.explorers) await form().getByLabel(name, { exact: true }).check();
            }
            await choose(`2:#${plainSystem.hex}`);
            await form().getByLabel(player.name, { exact: true }).check();
            await addRoute();
            const route = await shownRoutes();
            assert.equal(route.length, 1);
            assert.equal(await drawnRoutes(), 1);
            await frame.click('#undo');
            assert.deepEqual(await shownRoutes(), [], 'the route is undone');
            assert.equal(await drawnRoutes(), 0);
            await addRoute();
            assert.deepEqual(await shownRoutes(), route, 'and made again');
            assert.equal(await drawnRoutes(), 1);
        });

        await t.test('the details panel gives the route\'s distance, its far end picked with Alt', async () => {
            await clickHex(1, harbour.hex);
            assert.equal(await frame.textContent('#details h2'), `Sector 1 \u00b7 hex ${harbour.hex}`);
            const shown = await detailsOf(frame);
            assert.deepEqual([shown.name, shown.owner, shown.notes, shown.explorers],
                [named[1].name, player.name, named[1].notes, `${gameMaster.name}, ${player.name}`]);
            if (pictures) {
                mkdirSync(pictures, { recursive: true });
                await takePicture(page, '#maps', frame, pictureOf(1), 1, [harbour.hex, hideout.hex], join(pictures, 'campaign-map.png'));
                await frame.click('#zoom [data-zoom="fit"]');
            }
            await clickHex(2, frontier.hex, 'Alt');
            const words = await frame.textContent('#details .distance');
            const [, hexes] = new RegExp(`^(\\d+) hexes from sector 1 hex ${harbour.hex} to sector 2 hex ${frontier.hex}$`).exec(words) ?? [];
            assert.ok(hexes, words);
            distance = Number(hexes);
            assert.ok(distance >= 3, `${words}: a route of several hexes`);
            assert.deepEqual(await shownRoutes(), [`${routeLabel}: sector 1 hex ${harbour.hex} to sector 2 hex ${frontier.hex} \u00b7 ${distance} hexes`]);
        });

        await t.test('the campaign saved is what was done, and korvanth-map draws it so', async () => {
            const [download] = await Promise.all([page.waitForEvent('download'), frame.click('#save-campaign')]);
            assert.equal(download.suggestedFilename(), 'campaign.json');
            await download.saveAs(join(folder, 'saved.json'));
            saved = JSON.parse(readFileSync(join(folder, 'saved.json'), 'utf8'));
            const byPlace = (a, b) => a.sector - b.sector || a.hex - b.hex;
            assert.deepEqual(saved, {
                format: 'korvanth-campaign', formatVersion: 1, listing: { quadrant: '1', run: 1, sha256: sha256sum(listing) },
                players: [gameMaster, player],
                hexes: [...named, { sector: 2, hex: plainSystem.hex, explorers: [player.name] }].sort(byPlace),
                routes: [{ from: { sector: 1, hex: harbour.hex }, to: { sector: 2, hex: frontier.hex }, label: routeLabel }],
            });

            const run = korvanthMap(['quad.dat', '--campaign', 'saved.json', '--csv', '--json', '-o', 'gm']);
            assert.equal(run.status, 0, run.stderr);
            const gm = (name) => readFileSync(join(folder, 'gm', name), 'utf8');
            assert.deepEqual(mapDataOf(gm('index.html')).campaign, saved);
            const sectors = [1, 2, 3].map((sector) => gm(`sector-${sector}.svg`));
            assert.deepEqual(sectors.map(hexNames), [1, 2, 3].map((sector) => named.filter((hex) => hex.sector === sector).map((hex) => hex.name).sort()));
            assert.deepEqual(sectors.map(ownerColours), [[player.colour, gameMaster.colour].sort(), [], []]);
            for (const svg of sectors.slice(0, 2)) {
                assert.deepEqual([...svg.matchAll(/<text class="route-label"[^>]*><tspan[^>]*>([^<]*)<\/tspan>/g)].map(([, label]) => label),
                    [`${routeLabel} \u00b7 ${distance} hexes`], 'the route\'s length is the distance the panel gave');
            }
            const rows = csvRows(gm('quadrant.csv'));
            for (const hex of named) {
                const row = rows.find((each) => each.sector === String(hex.sector) && each.hex === String(hex.hex));
                assert.deepEqual([row.name, row.owner, row.notes], [hex.name, hex.owner ?? '', hex.notes], hex.name);
            }
        });

        await t.test('korvanth-map\'s player map holds what the player explored and nothing else', async () => {
            const run = korvanthMap(['quad.dat', '--campaign', 'saved.json', '--player', player.name, '--csv', '--json', '--png', '--pdf', '-o', 'player']);
            assert.equal(run.status, 0, run.stderr);
            const files = filesUnder(join(folder, 'player'));
            assert.ok(files.some((path) => path.endsWith('.png')) && files.some((path) => path.endsWith('.pdf')), files.join(' '));
            const texts = Object.fromEntries(files.map((path) => [path.slice(join(folder, 'player').length + 1), textsOf(path)]));
            for (const [name, text] of Object.entries(texts)) assertNothingUnexplored(text, name);
            const shown = [...seenValues, named[1].name, named[2].name];
            for (const name of ['quadrant.csv', 'quadrant.json', 'index.html', 'quadrant.pdf']) {
                for (const word of shown) assert.ok(texts[name].includes(word), `${name} shows "${word}"`);
            }
            for (const name of ['quadrant.csv', 'quadrant.json', 'index.html']) assert.ok(texts[name].includes(named[1].notes), `${name}: the public note`);
            assert.deepEqual(hexNames(texts['sector-1.svg']), [named[1].name]);
            assert.equal(mapDataOf(texts['index.html']).player, player.name);
            assert.ok(readFileSync(join(folder, 'player', 'sector-1.svg'), 'utf8').includes(`${routeLabel} \u00b7 ${distance} hexes`),
                'the route between two explored hexes');
        });

        await t.test('the page\'s player link holds the same, and opens read-only with nothing else', async () => {
            await page.selectOption('#player-choice', player.name);
            await page.click('#player-link');
            const link = await page.locator('#player-note input').inputValue();
            assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
            const packed = new URL(link).hash.slice('#player='.length);
            const document = LZString.decompressFromEncodedURIComponent(packed);
            assertNothingUnexplored(document, 'the link');
            for (const word of [...seenValues, named[1].name, named[2].name, named[1].notes, routeLabel]) {
                assert.ok(document.includes(word), `the link holds "${word}"`);
            }

            const other = await browser.newContext({ viewport: { width: 1280, height: 900 } });
            const opened = await other.newPage();
            opened.on('pageerror', (error) => trouble.push(error.message));
            await opened.goto(link);
            await opened.locator('#player-view').waitFor();
            assert.equal(await opened.textContent('#player-title'), `${player.name}'s map`);
            const view = await (await opened.$('#player-maps')).contentFrame();
            await view.waitForSelector('#map-data', { state: 'attached' });
            assert.equal(mapDataOf(await view.content()).player, player.name);
            assert.equal(await view.isVisible('#campaign'), false, 'no editing controls');
            if (pictures) {
                await takePicture(opened, '#player-maps', view, pictureOf(1), 1, [harbour.hex, hideout.hex], join(pictures, 'player-map.png'));
            }
            // Each hex the player explored shows what it holds and what is public of it; the
            // hideout shows nothing but that it is unexplored.
            const seen = [
                [1, harbour, { name: named[1].name, owner: player.name, notes: named[1].notes }],
                [2, frontier, { name: named[2].name }],
                [2, plainSystem, {}],
                [1, hideout, { kind: 'unexplored' }],
            ];
            for (const [sector, hex, facts] of seen) {
                await view.fill('#find-hex', `${sector}:#${hex.hex}`);
                await view.press('#find-hex', 'Enter');
                await view.locator('#details h2', { hasText: `Sector ${sector} \u00b7 hex ${hex.hex}` }).waitFor();
                const shown = await detailsOf(view);
                const values = Object.keys(shown).filter((field) => /^planet-/.test(field)).map((field) => /^value (\d+)/.exec(shown[field])[1]);
                const said = { name: shown.name, owner: shown.owner, notes: shown.notes, kind: hex === hideout ? shown.kind : undefined };
                assert.deepEqual(Object.fromEntries(Object.entries(said).filter(([, value]) => value !== undefined)), facts, `hex ${hex.hex}`);
                assert.deepEqual(values, hex === hideout ? [] : valuesOf(hex), `hex ${hex.hex}`);
                assert.equal(await view.locator('#details input, #details select, #details textarea, #details form').count(), 0);
            }
            assert.deepEqual(await view.locator('#map-1 > g.campaign text.hex-name').allTextContents(), [named[1].name]);
            // The page is a player's map as korvanth-map writes one: no totals, the legend's
            // unexplored hex, and that hex filled as korvanth-map's player's page fills it.
            assert.equal(await view.locator('#totals').count(), 0, 'no totals');
            assert.equal(await view.locator('#key li').last().textContent(), 'Unexplored');
            const unexploredFill = (at) => at.$eval('#map-1 .unexplored', (shape) => getComputedStyle(shape).fill);
            const written = await other.newPage();
            await written.goto(`${pathToFileURL(join(folder, 'player', 'index.html')).href}#sector-1`);
            await written.waitForSelector('#sector-1.current');
            assert.equal(await unexploredFill(view), await unexploredFill(written));
            await written.close();
            for (const each of opened.frames()) assertNothingUnexplored(await each.content(), `the opened link's frame ${each.url().slice(0, 40)}`);
            await other.close();
        });

        assert.deepEqual(trouble, []);
        await context.close();
    });
});
