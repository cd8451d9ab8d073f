// The index page as a game master uses it, opened from the file in Chromium: a click on a
// hex tells what the listing says of it, a search finds a hex, the map zooms and pans,
// layers come and go, and the overview leads to the sector maps.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, after, describe, test } from 'node:test';

import {
  detailsOf, expectedDetails, hexPlace, launch, missing, pixelsChanged, twoSectorMaps,
} from './support.mjs';

const skip = await missing();

describe('the index page in a browser', { skip: skip ?? false }, () => {
  let browser;
  let folder;
  let rows;
  let index;
  let requests;
  let failures;

  before(async () => {
    ({ folder, rows, index } = twoSectorMaps());
    browser = await launch();
  });
  after(async () => browser?.close());

  async function open(hash = '') {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    requests = [];
    failures = [];
    page.on('request', (request) => requests.push(request.url()));
    page.on('pageerror', (error) => failures.push(error.message));
    page.on('console', (message) => { if (message.type() === 'error') failures.push(message.text()); });
    await page.goto(index + hash);
    return page;
  }

  // Where hex `hex` of a sector is on the screen, found from the sector's own picture.
  async function onScreen(page, sector, hex) {
    const svg = readFileSync(join(folder, 'quad-map', `sector-${sector}.svg`), 'utf8');
    const place = hexPlace(svg, hex);
    return page.evaluate(({ id, x, y }) => {
      const point = new DOMPoint(x, y).matrixTransform(document.getElementById(id).getScreenCTM());
      return { x: point.x, y: point.y };
    }, { id: `sector-${sector}`, ...place });
  }

  const viewBox = (page, id) => page.$eval(`#${id}`, (svg) => svg.getAttribute('viewBox').split(' ').map(Number));
  const row = (sector, hex) => rows.find((r) => r.sector === String(sector) && r.hex === String(hex));

  test('a click on hex 37 of sector 2 shows what the listing holds there', async () => {
    const page = await open('#sector-2');
    await page.waitForSelector('#sector-2.current');
    const systemHex = rows.find((r) => r.sector === '2' && r.kind === 'system' && Number(r.planets) > 1)
      ?? rows.find((r) => r.sector === '2' && r.kind === 'system');
    const terrainHex = rows.find((r) => r.sector === '2' && r.kind === 'terrain' && r.terrain !== 'Empty Space');
    for (const hex of ['37', systemHex.hex, terrainHex.hex]) {
      const point = await onScreen(page, 2, hex);
      await page.mouse.click(point.x, point.y);
      assert.deepEqual(await detailsOf(page), expectedDetails(row(2, hex)), `hex ${hex}`);
      assert.equal(await page.textContent('#details h2'), `Sector 2 \u00b7 hex ${hex}`);
    }
    // The chosen hex stays in the panel when the pointer leaves the map.
    await page.mouse.move(1270, 10);
    assert.equal((await detailsOf(page)).hex, terrainHex.hex);
    assert.equal(await page.locator('#sector-2 .selection').count(), 1);
    assert.deepEqual(failures, []);
    assert.ok(requests.every((url) => url.startsWith('file:')), requests.join(' '));
    await page.close();
  });

  test('the search finds a hex by coordinate, by number and by sector, and says what it cannot find', async () => {
    const page = await open();
    const full = await viewBox(page, 'overview');
    for (const [query, sector, hex] of [['0502', 1, '37'], ['2:0310', 2, '291'], ['#1024', 2, '1024'], ['1 600', 1, '600']]) {
      await page.fill('#find-hex', query);
      await page.press('#find-hex', 'Enter');
      await page.waitForSelector(`#sector-${sector}.current`);
      assert.deepEqual(await detailsOf(page), expectedDetails(row(sector, hex)), query);
      // The address keeps the hex found, by its coordinate.
      assert.equal(new URL(page.url()).hash, `#sector=${sector}&hex=${expectedDetails(row(sector, hex)).coordinate}`);
      // Zoomed in on the hex found.
      const [x, y, w, h] = await viewBox(page, `sector-${sector}`);
      const { column, row: rowNumber } = row(sector, hex);
      const place = hexPlace(readFileSync(join(folder, 'quad-map', `sector-${sector}.svg`), 'utf8'), hex);
      assert.ok(w < full[2] / 4, `${query}: view ${w} wide`);
      assert.ok(place.x > x && place.x < x + w && place.y > y && place.y < y + h, `${query}: ${column}, ${rowNumber} in view`);
    }
    for (const [query, message] of [['4000', /No hex 4000/], ['3:37', /no sector 3/], ['north', /is no hex/]]) {
      await page.fill('#find-hex', query);
      await page.press('#find-hex', 'Enter');
      assert.match(await page.textContent('#details .missing'), message, query);
    }
    assert.deepEqual(failures, []);
    await page.close();
  });

  test('the wheel zooms about the pointer, the keys zoom and pan, a drag pans', async () => {
    const page = await open('#sector-1');
    await page.waitForSelector('#sector-1.current');
    const full = await viewBox(page, 'sector-1');
    const target = await onScreen(page, 1, '300');
    const underPointer = () => page.evaluate(({ x, y }) => {
      const point = new DOMPoint(x, y).matrixTransform(document.getElementById('sector-1').getScreenCTM().inverse());
      return [point.x, point.y];
    }, target);
    const before = await underPointer();
    await page.mouse.move(target.x, target.y);
    await page.mouse.wheel(0, -400);
    await page.waitForFunction((width) => Number(document.getElementById('sector-1').getAttribute('viewBox').split(' ')[2]) < width, full[2]);
    const zoomed = await viewBox(page, 'sector-1');
    assert.ok(zoomed[2] < full[2] / 1.5, `zoomed to ${zoomed[2]} of ${full[2]}`);
    const after = await underPointer();
    assert.ok(Math.hypot(after[0] - before[0], after[1] - before[1]) < 1, `${before} stays under the pointer: ${after}`);

    await page.mouse.move(640, 450);
    await page.mouse.down();
    await page.mouse.move(540, 400, { steps: 5 });
    await page.mouse.up();
    const dragged = await viewBox(page, 'sector-1');
    const scale = await page.$eval('#sector-1', (svg) => svg.getScreenCTM().a);
    assert.ok(Math.abs(dragged[0] - zoomed[0] - 100 / scale) < 0.5, `dragged by ${dragged[0] - zoomed[0]}`);
    assert.ok(Math.abs(dragged[1] - zoomed[1] - 50 / scale) < 0.5);
    // A drag is no click: no hex was chosen by it.
    assert.equal(await page.locator('#sector-1 .selection').count(), 0);

    await page.focus('#viewport');
    await page.keyboard.press('ArrowLeft');
    assert.ok((await viewBox(page, 'sector-1'))[0] < dragged[0]);
    await page.keyboard.press('+');
    assert.ok((await viewBox(page, 'sector-1'))[2] < dragged[2]);
    await page.keyboard.press('0');
    assert.deepEqual(await viewBox(page, 'sector-1'), full);
    await page.keyboard.press('-');
    assert.deepEqual(await viewBox(page, 'sector-1'), full, 'no further out than the whole map');
    await page.click('#zoom [data-zoom="in"]');
    assert.ok((await viewBox(page, 'sector-1'))[2] < full[2]);
    assert.deepEqual(failures, []);
    await page.close();
  });

  test('the terrain, system and label layers can be hidden and shown again', async () => {
    const page = await open('#sector-2');
    await page.waitForSelector('#sector-2.current');
    const shown = async (selector) => page.$$eval(selector, (elements) => elements.map((e) => getComputedStyle(e).display));
    const picture = () => page.locator('#viewport').screenshot();
    const everything = await picture();
    for (const [name, selector] of [['terrain', '#map-2 .terrain'], ['system', '#map-2 .systems'], ['label', null]]) {
      await page.uncheck(`#layers input[name="${name}"]`);
      // The labels are drawn by reference to shared parts, so only the picture tells.
      if (selector) assert.ok((await shown(selector)).every((display) => display === 'none'), `${name} hidden`);
      const without = pixelsChanged(await picture(), everything);
      assert.ok(without > 0.005, `${name} hidden: ${without} of the pixels changed`);
      await page.check(`#layers input[name="${name}"]`);
      if (selector) assert.ok((await shown(selector)).every((display) => display !== 'none'), `${name} shown`);
      const back = pixelsChanged(await picture(), everything);
      assert.ok(back < 0.001, `${name} shown again: ${back} of the pixels changed`);
    }
    assert.deepEqual(failures, []);
    await page.close();
  });

  test('"Copy link" copies the address of the hex clicked, which opens with that hex chosen', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const page = await context.newPage();
    page.on('pageerror', (error) => failures.push(error.message));
    failures = [];
    await page.goto(`${index}#sector-2`);
    await page.waitForSelector('#sector-2.current');
    const terrainHex = rows.find((r) => r.sector === '2' && r.kind === 'terrain' && r.terrain !== 'Empty Space');
    const wanted = expectedDetails(row(2, terrainHex.hex));
    const point = await onScreen(page, 2, terrainHex.hex);
    await page.mouse.click(point.x, point.y);
    const address = () => page.evaluate(() => location.href);
    assert.equal(new URL(await address()).hash, `#sector=2&hex=${wanted.coordinate}`);
    await page.click('#copy-link');
    await page.locator('#copy-note', { hasText: 'Link copied.' }).waitFor();
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(link, await address());
    for (const address of [link, `${index}#sector=2&hex=${terrainHex.hex}`]) {
      const opened = await context.newPage();
      await opened.goto(address);
      await opened.waitForSelector('#sector-2.current');
      assert.deepEqual(await detailsOf(opened), wanted, address);
      assert.equal(await opened.locator('#sector-2 .selection').count(), 1);
      await opened.close();
    }
    // A place the quadrant lacks leaves the overview shown and says why nothing is chosen.
    const lacking = await context.newPage();
    await lacking.goto(`${index}#sector=2&hex=4000`);
    assert.match(await lacking.textContent('#details .missing'), /No hex 4000/);
    await lacking.goto(`${index}#sector=7&hex=0101`);
    await lacking.waitForSelector('#overview.current');
    assert.deepEqual(failures, []);
    await context.close();
  });

  test('the overview leads to each sector and back', async () => {
    const page = await open();
    assert.equal(await page.getAttribute('#views a[href="#overview"]', 'aria-current'), 'page');
    const area = await page.locator('#overview a[aria-label="Sector 2"]').boundingBox();
    await page.mouse.click(area.x + area.width / 2, area.y + area.height / 2);
    await page.waitForSelector('#sector-2.current');
    assert.equal(new URL(page.url()).hash, '#sector-2');
    assert.equal(await page.getAttribute('#views a[href="#sector-2"]', 'aria-current'), 'page');
    assert.equal(await page.locator('#overview.current').count(), 0);
    await page.goBack();
    await page.waitForSelector('#overview.current');
    // The overview has a frame for every sector of a full quadrant, empty past the last.
    assert.equal(await page.locator('#overview a').count(), 2);
    assert.equal(await page.locator('#overview .oempty').count(), 7);
    assert.deepEqual(failures, []);
    await page.close();
  });
});
