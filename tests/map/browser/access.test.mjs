// The index page for everyone: axe-core finds nothing serious or critical in it, in the
// states a user brings it to (contrast, names, roles, landmarks), and a keyboard alone
// goes from hex to hex and hears the details as they change.
import assert from 'node:assert/strict';
import { before, after, describe, test } from 'node:test';

import { detailsOf, expectedDetails, launch, missing, twoSectorMaps } from './support.mjs';
import { seriousViolations } from '../../support/axe.mjs';
import { screens } from '../../support/touch.mjs';

const skip = await missing();

describe('the index page for everyone', { skip: skip ?? false }, () => {
  let browser;
  let rows;
  let index;

  before(async () => {
    ({ rows, index } = twoSectorMaps());
    browser = await launch();
  });
  after(async () => browser?.close());

  const desktop = { viewport: { width: 1280, height: 900 } };
  const phone = screens.find((screen) => screen.name === 'phone').device;
  // Each state as a screen, an address and what a user then does.
  const states = [
    ['the overview', desktop, '', async () => {}],
    ['a sector with a hex found and the totals open', desktop, '#sector-2', async (page) => {
      await page.fill('#find-hex', '2:0502');
      await page.press('#find-hex', 'Enter');
      await page.click('#totals summary');
    }],
    ['a failed search', desktop, '#sector-1', async (page) => {
      await page.fill('#find-hex', 'north');
      await page.press('#find-hex', 'Enter');
    }],
    ['a phone with the drawer open on a hex', phone, '#sector-1', async (page) => {
      await page.fill('#find-hex', '37');
      await page.press('#find-hex', 'Enter');
    }],
    ['a phone with the drawer closed', phone, '#sector-1', async () => {}],
    ['a hex with its campaign form, players and a route half made', desktop, '#sector-1', async (page) => {
      for (const name of ['Ada', 'Bo']) {
        await page.fill('#new-player', name);
        await page.click('#add-player button');
      }
      await page.fill('#find-hex', '37');
      await page.press('#find-hex', 'Enter');
      await page.fill('#details .hex-form [name="name"]', 'Vega');
      await page.press('#details .hex-form [name="name"]', 'Tab');
      await page.click('#details button:text-is("Start a route")');
      await page.fill('#find-hex', '40');
      await page.press('#find-hex', 'Enter');
      await page.click('#details button:text-is("Measure from here")');
    }],
  ];
  for (const [name, screen, hash, act] of states) {
    test(`axe finds nothing serious: ${name}`, async () => {
      const context = await browser.newContext(screen);
      const page = await context.newPage();
      await page.goto(index + hash);
      await page.waitForSelector('.view.current');
      await act(page);
      assert.deepEqual(await seriousViolations(page), []);
      await context.close();
    });
  }

  test('the keys alone reach a sector, go from hex to hex and the details follow, announced', async () => {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await page.goto(index);
    const at = (column, row) => rows.find((r) => r.sector === '2' && r.column === String(column) && r.row === String(row));
    // Tab up to the second sector's link, as a keyboard user does.
    for (let presses = 0; presses < 5; presses++) {
      await page.keyboard.press('Tab');
      if (await page.evaluate(() => document.activeElement.getAttribute('href') === '#sector-2')) break;
    }
    await page.keyboard.press('Enter');
    await page.waitForSelector('#sector-2.current');
    for (let presses = 0; presses < 20; presses++) {
      await page.keyboard.press('Tab');
      if (await page.evaluate(() => document.activeElement.id === 'viewport')) break;
    }
    // Close enough that the hexes walked to below leave the view unless it follows.
    for (const key of ['+', '+', '+']) await page.keyboard.press(key);
    assert.equal(await page.getAttribute('#details', 'aria-live'), 'polite');
    // The first Shift and arrow chooses the hex in the middle of the view, then each goes
    // one hex along, stopping at the sector's edge.
    await page.keyboard.press('Shift+ArrowUp');
    const first = await detailsOf(page);
    const [column, rowNumber] = first.place.split(', ').map(Number);
    const chosen = await page.locator('#sector-2 .selection').boundingBox();
    const view = await page.locator('#viewport').boundingBox();
    for (const [ring, middle, size] of [
      [chosen.x + chosen.width / 2, view.x + view.width / 2, chosen.width],
      [chosen.y + chosen.height / 2, view.y + view.height / 2, chosen.height],
    ]) {
      assert.ok(Math.abs(ring - middle) <= size, `the hex in the middle: ${JSON.stringify(chosen)} in ${JSON.stringify(view)}`);
    }
    for (const [keys, to] of [
      [['Shift+ArrowRight'], [column + 1, rowNumber]],
      [['Shift+ArrowDown', 'Shift+ArrowDown'], [column + 1, rowNumber + 2]],
      [['Shift+ArrowLeft'], [column, rowNumber + 2]],
      [Array(40).fill('Shift+ArrowUp'), [column, 1]],
    ]) {
      for (const key of keys) await page.keyboard.press(key);
      assert.deepEqual(await detailsOf(page), expectedDetails(at(...to)), keys.join(' '));
    }
    assert.equal(await page.locator('#sector-2 .selection').count(), 1);
    // The view followed the hex to the sector's top edge.
    const ring = await page.locator('#sector-2 .selection').boundingBox();
    const map = await page.locator('#viewport').boundingBox();
    assert.ok(ring.y >= map.y && ring.y + ring.height <= map.y + map.height, `${JSON.stringify(ring)} in ${JSON.stringify(map)}`);
    await page.close();
  });
});
