// The page on a phone and on a tablet held upright (Chromium's emulation, with a touch
// screen): nothing runs off the side, the maps take the width, and in them a tap shows a
// hex and a pinch zooms, as korvanth-map's own page does.
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { detailsOf, expectedDetails, hexPlace } from '../../../tests/map/browser/support.mjs';
import { screens, touchScreen } from '../../../tests/support/touch.mjs';
import { nativeListing, nativeMapFiles, paths } from '../support.mjs';
import { launch, missing } from './browser.mjs';

const reason = await missing();
const pageUrl = pathToFileURL(join(dirname(paths.engine), 'index.html')).href;
const noon = '12:00:00.00';

describe('the page on a touch screen', { skip: reason ?? false }, () => {
    let browser;
    let native;
    before(async () => {
        browser = await launch();
        native = nativeMapFiles(nativeListing({ seed: noon, sectors: '2' }).bytes);
    });
    after(async () => {
        await browser?.close();
    });

    for (const screen of screens) {
        test(`${screen.name}: the maps take the width, a tap shows a hex and a pinch zooms`, async () => {
            const context = await browser.newContext(screen.device);
            const page = await context.newPage();
            const errors = [];
            page.on('pageerror', (error) => errors.push(error.message));
            await page.goto(`${pageUrl}#seed=${noon}&sectors=2`);
            await page.locator('#status', { hasText: 'Generated' }).waitFor();
            const width = screen.device.viewport.width;
            assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), 'nothing runs off the side');

            await page.locator('#maps').scrollIntoViewIfNeeded();
            const frame = await (await page.$('#maps')).contentFrame();
            await frame.waitForSelector('#overview.current');
            const map = await frame.$eval('#viewport', (viewport) => viewport.getBoundingClientRect().width);
            assert.ok(map > width * 0.9, `the map is ${map} of ${width} wide`);
            assert.equal(await frame.isVisible('#drawer'), false, 'the legend waits in its drawer');

            const touch = await touchScreen(page);
            await frame.tap('a[href="#sector-2"]');
            await frame.waitForSelector('#sector-2.current');
            const inside = await page.$eval('#maps', (box) => {
                const bounds = box.getBoundingClientRect();
                return { x: bounds.left + box.clientLeft, y: bounds.top + box.clientTop };
            });
            const onScreen = async (x, y) => {
                const point = await frame.evaluate((place) => new DOMPoint(place.x, place.y)
                    .matrixTransform(document.getElementById('sector-2').getScreenCTM()), { x, y });
                return { x: inside.x + point.x, y: inside.y + point.y };
            };
            const viewBox = () => frame.$eval('#sector-2', (svg) => svg.getAttribute('viewBox').split(' ').map(Number));
            const [header, ...lines] = native.csv.trim().split('\r\n');
            const names = header.split(',');
            const rows = lines.map((line) => Object.fromEntries(line.split(',').map((value, at) => [names[at], value])));
            const hex = '37';
            const place = hexPlace(native.sectors[1], hex);
            await touch.tap(await onScreen(place.x, place.y));
            assert.deepEqual(await detailsOf(frame), expectedDetails(rows.find((r) => r.sector === '2' && r.hex === hex)));
            assert.equal(await frame.isVisible('#details'), true, 'the drawer opens on the hex');

            const full = await viewBox();
            const middle = await onScreen(full[0] + full[2] / 2, full[1] + full[3] / 3);
            await touch.pinch(middle, 40, 120);
            assert.ok((await viewBox())[2] < full[2] / 2, 'a pinch apart zooms in');
            assert.deepEqual(errors, []);
            await context.close();
        });
    }
});
