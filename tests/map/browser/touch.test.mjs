// The index page on a phone and on a tablet held upright, as Chromium emulates them with a
// touch screen: the map takes the width, the details and the legend fold into a drawer, a
// tap chooses a hex, one finger moves the map and two pinch it. The touches are Chromium's
// own (DevTools' Input.dispatchTouchEvent), which make the pointer events a finger makes.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, after, describe, test } from 'node:test';

import { detailsOf, expectedDetails, hexPlace, launch, missing, twoSectorMaps } from './support.mjs';
import { screens, touchScreen } from '../../support/touch.mjs';

const skip = await missing();

describe('the index page on a touch screen', { skip: skip ?? false }, () => {
  let browser;
  let folder;
  let rows;
  let index;

  before(async () => {
    ({ folder, rows, index } = twoSectorMaps());
    browser = await launch();
  });
  after(async () => browser?.close());

  const viewBox = (page, id) => page.$eval(`#${id}`, (svg) => svg.getAttribute('viewBox').split(' ').map(Number));

  async function open(screen, hash) {
    const context = await browser.newContext(screen.device);
    const page = await context.newPage();
    const failures = [];
    page.on('pageerror', (error) => failures.push(error.message));
    await page.goto(index + hash);
    page.failures = failures;
    return page;
  }

  for (const screen of screens) {
    test(`${screen.name}: the map takes the width and the drawer opens and closes, by touch and by keys`, async () => {
      const page = await open(screen, '#sector-1');
      await page.waitForSelector('#sector-1.current');
      const width = screen.device.viewport.width;
      const map = await page.locator('#viewport').boundingBox();
      assert.equal(map.width, width, 'the map is as wide as the screen');
      assert.ok(map.height > screen.device.viewport.height / 2, `the map is ${map.height} high`);
      assert.equal(await page.isVisible('#drawer'), false, 'the drawer starts closed');
      assert.equal(await page.getAttribute('#drawer-button', 'aria-expanded'), 'false');

      await page.tap('#drawer-button');
      assert.equal(await page.isVisible('#key'), true, 'the legend is in the open drawer');
      assert.equal(await page.getAttribute('#drawer-button', 'aria-expanded'), 'true');
      const drawer = await page.locator('#drawer').boundingBox();
      assert.ok(drawer.width === width && drawer.y > map.y, `the drawer lies over the map's lower half: ${JSON.stringify(drawer)}`);
      await page.tap('#drawer-button');
      assert.equal(await page.isVisible('#drawer'), false, 'a second tap closes it');

      await page.focus('#drawer-button');
      await page.keyboard.press('Enter');
      assert.equal(await page.isVisible('#drawer'), true, 'Enter on the button opens it');
      await page.keyboard.press('Tab');
      await page.keyboard.press('Escape');
      assert.equal(await page.isVisible('#drawer'), false, 'Escape closes it');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'drawer-button', 'and the focus goes back to the button');
      assert.deepEqual(page.failures, []);
      await page.context().close();
    });

    test(`${screen.name}: a tap on a hex shows it, one finger moves the map and two pinch it`, async () => {
      const page = await open(screen, '#sector-2');
      await page.waitForSelector('#sector-2.current');
      const touch = await touchScreen(page);
      const svg = readFileSync(join(folder, 'quad-map', 'sector-2.svg'), 'utf8');
      const hexOnScreen = (hex) => page.evaluate(({ x, y }) => {
        const point = new DOMPoint(x, y).matrixTransform(document.getElementById('sector-2').getScreenCTM());
        return { x: point.x, y: point.y };
      }, hexPlace(svg, hex));

      // The whole sector is small on a phone: a pinch apart brings it closer first.
      const full = await viewBox(page, 'sector-2');
      const map = await page.locator('#viewport').boundingBox();
      const middle = { x: map.x + map.width / 2, y: map.y + map.height / 2 };
      await touch.pinch(middle, 40, 160);
      const pinched = await viewBox(page, 'sector-2');
      assert.ok(pinched[2] < full[2] / 2.5, `a pinch apart zooms in: ${pinched[2]} of ${full[2]}`);
      const underMiddle = await page.evaluate(({ x, y }) => {
        const point = new DOMPoint(x, y).matrixTransform(document.getElementById('sector-2').getScreenCTM().inverse());
        return [point.x, point.y];
      }, middle);
      const fullMiddle = [full[0] + full[2] / 2, full[1] + full[3] / 2];
      assert.ok(Math.hypot(underMiddle[0] - fullMiddle[0], underMiddle[1] - fullMiddle[1]) < full[2] / 50,
        `the map's middle stays between the fingers: ${underMiddle} against ${fullMiddle}`);

      await touch.drag({ x: middle.x + 60, y: middle.y + 40 }, { x: middle.x - 20, y: middle.y });
      const moved = await viewBox(page, 'sector-2');
      const scale = await page.$eval('#sector-2', (picture) => picture.getScreenCTM().a);
      assert.ok(Math.abs(moved[0] - pinched[0] - 80 / scale) < 0.5, `one finger moves the map: ${moved[0] - pinched[0]}`);
      assert.ok(Math.abs(moved[1] - pinched[1] - 40 / scale) < 0.5);
      assert.equal(await page.locator('#sector-2 .selection').count(), 0, 'a drag chooses no hex');

      await touch.pinch(middle, 160, 60);
      assert.ok((await viewBox(page, 'sector-2'))[2] > moved[2] * 2, 'a pinch together zooms out');

      // A tap after the drags chooses the hex under it and opens the drawer on its details.
      let hex = null;
      let point = null;
      for (const row of rows.filter((r) => r.sector === '2' && r.kind === 'system')) {
        point = await hexOnScreen(row.hex);
        if (point.x > map.x + 20 && point.x < map.x + map.width - 20 && point.y > map.y + 20 && point.y < middle.y) {
          hex = row.hex;
          break;
        }
      }
      assert.ok(hex, 'a system is in sight');
      await touch.tap(point);
      assert.deepEqual(await detailsOf(page), expectedDetails(rows.find((r) => r.sector === '2' && r.hex === hex)));
      assert.equal(await page.isVisible('#details'), true, 'the details are shown');
      assert.equal(await page.getAttribute('#drawer-button', 'aria-expanded'), 'true');
      assert.equal(await page.locator('#sector-2 .selection').count(), 1);
      assert.deepEqual(page.failures, []);
      await page.context().close();
    });
  }

  test('a tablet held sideways keeps the details beside the map, with no drawer', async () => {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(`${index}#sector-1`);
    await page.waitForSelector('#sector-1.current');
    assert.equal(await page.isVisible('#drawer-button'), false);
    assert.equal(await page.isVisible('#key'), true);
    const map = await page.locator('#viewport').boundingBox();
    const aside = await page.locator('#drawer').boundingBox();
    assert.ok(map.x + map.width <= aside.x + 0.5 && map.width > 600, `${JSON.stringify(map)} beside ${JSON.stringify(aside)}`);
    await context.close();
  });
});
