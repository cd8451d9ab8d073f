// The page for everyone: axe-core finds nothing serious or critical in it or in its maps,
// in the states a user brings it to, and the keyboard alone fills the form, generates,
// goes into the maps, from hex to hex, and is told each hex's details as they change.
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { detailsOf, expectedDetails } from '../../../tests/map/browser/support.mjs';
import { seriousViolations } from '../../../tests/support/axe.mjs';
import { screens } from '../../../tests/support/touch.mjs';
import { nativeListing, nativeMapFiles, paths } from '../support.mjs';
import { launch, missing } from './browser.mjs';

const reason = await missing();
const pageUrl = pathToFileURL(join(dirname(paths.engine), 'index.html')).href;
const noon = '12:00:00.00';

describe('the page for everyone', { skip: reason ?? false }, () => {
    let browser;
    before(async () => {
        browser = await launch();
    });
    after(async () => {
        await browser?.close();
    });

    const desktop = { viewport: { width: 1280, height: 900 } };
    const phone = screens.find((screen) => screen.name === 'phone').device;
    const maps = async (page) => (await page.$('#maps')).contentFrame();
    // Each state as a screen, an address, what brings the page there and whether the maps
    // are shown (and audited too).
    const states = [
        ['the form as it opens', desktop, '', async () => {}, false],
        ['a quadrant generated, with its notes', desktop, `#seed=${noon}&sectors=12`, async () => {}, true],
        ['a refused reply', desktop, '', async (page) => {
            await page.fill('#sectors', 'abc');
            await page.click('#generate');
            await page.locator('#status', { hasText: 'Nothing generated' }).waitFor();
        }, false],
        ['the printer\'s questions', desktop, '', async (page) => {
            await page.check('input[name="destination"][value="printer"]');
        }, false],
        ['a phone, with a hex found in the maps', phone, `#seed=${noon}&sectors=2`, async (page) => {
            const frame = await maps(page);
            await frame.fill('#find-hex', '2:0502');
            await frame.press('#find-hex', 'Enter');
            await frame.waitForSelector('#drawer:visible');
        }, true],
    ];
    for (const [name, screen, address, act, withMaps] of states) {
        test(`axe finds nothing serious: ${name}`, async () => {
            const context = await browser.newContext(screen);
            const page = await context.newPage();
            await page.goto(pageUrl + address);
            await page.locator('#status', { hasText: /Ready|Generated/ }).waitFor();
            if (withMaps) await (await maps(page)).waitForSelector('.view.current');
            await act(page);
            assert.deepEqual(await seriousViolations(page), [], 'the page');
            if (withMaps) assert.deepEqual(await seriousViolations(await maps(page)), [], 'its maps');
            await context.close();
        });
    }

    test('the keys alone fill the form, generate, reach a hex of the maps and read its details', async () => {
        const page = await browser.newPage(desktop);
        await page.goto(pageUrl);
        await page.locator('#status', { hasText: 'Ready' }).waitFor();
        const focused = async (frame = page.mainFrame()) => frame.evaluate(() => document.hasFocus() && document.activeElement.id);
        async function tabTo(id, frame) {
            for (let presses = 0; presses < 30; presses++) {
                await page.keyboard.press('Tab');
                if (await focused(frame) === id) return;
            }
            assert.fail(`Tab never reaches #${id}`);
        }
        await tabTo('sectors');
        await page.keyboard.press('Control+A');
        await page.keyboard.type('2');
        await tabTo('seed');
        await page.keyboard.press('Control+A');
        await page.keyboard.type(noon);
        await tabTo('generate');
        await page.keyboard.press('Enter');
        await page.locator('#status', { hasText: 'Generated' }).waitFor();

        const frame = await maps(page);
        await frame.waitForSelector('#overview.current');
        // Into the maps: to the second sector's link, then to the map itself.
        for (let presses = 0; presses < 30; presses++) {
            await page.keyboard.press('Tab');
            if (await frame.evaluate(() => document.hasFocus() && document.activeElement.getAttribute('href') === '#sector-2')) break;
        }
        await page.keyboard.press('Enter');
        await frame.waitForSelector('#sector-2.current');
        await tabTo('viewport', frame);
        assert.equal(await frame.getAttribute('#details', 'aria-live'), 'polite');
        // The first key chooses the hex in the middle of the view, the next steps from it.
        await page.keyboard.press('Shift+ArrowUp');
        const [column, row] = (await detailsOf(frame)).place.split(', ').map(Number);
        await page.keyboard.press('Shift+ArrowRight');
        const native = nativeMapFiles(nativeListing({ seed: noon, sectors: '2' }).bytes);
        const [header, ...lines] = native.csv.trim().split('\r\n');
        const names = header.split(',');
        const rows = lines.map((line) => Object.fromEntries(line.split(',').map((value, at) => [names[at], value])));
        assert.deepEqual(await detailsOf(frame),
            expectedDetails(rows.find((r) => r.sector === '2' && r.column === String(column + 1) && r.row === String(row))));
        assert.equal(await frame.textContent('#details h2'), `Sector 2 \u00b7 hex ${(await detailsOf(frame)).hex}`);
        await page.close();
    });
});
