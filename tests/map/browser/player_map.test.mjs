// A player's index page, opened from the file in Chromium: whose map it is, a hex the
// player has explored told as the listing holds it, any other told as unexplored and
// nothing more, and no totals.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { before, after, describe, test } from 'node:test';

import {
  convert, detailsOf, discReplies, expectedDetails, generate, launch, missing, readCsv, scratch,
} from './support.mjs';

const skip = await missing();

describe("a player's index page in a browser", { skip: skip ?? false }, () => {
  let browser;
  let rows;
  let index;

  before(async () => {
    const folder = scratch();
    generate(folder, discReplies({ sectors: 2 }));
    const sha256 = createHash('sha256').update(readFileSync(join(folder, 'quad.dat'))).digest('hex');
    writeFileSync(join(folder, 'campaign.json'), JSON.stringify({
      format: 'korvanth-campaign',
      formatVersion: 1,
      listing: { quadrant: '1', run: 1, sha256 },
      players: [{ name: 'Bo', colour: '#2060c0' }],
      hexes: [1, 2, 3, 33, 34, 35, 37].map((hex) => ({ sector: 2, hex, explorers: ['Bo'] })),
    }));
    convert(folder, ['--quiet', '--csv', '--campaign', 'campaign.json', '--player', 'Bo', '-o', 'bo', 'quad.dat']);
    rows = readCsv(join(folder, 'bo', 'quadrant.csv'));
    index = pathToFileURL(join(folder, 'bo', 'index.html')).href;
    browser = await launch();
  });
  after(async () => browser?.close());

  test('an explored hex shows what it holds, any other only that it is unexplored', async () => {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    const failures = [];
    page.on('pageerror', (error) => failures.push(error.message));
    await page.goto(index);
    assert.equal(await page.title(), "Quadrant 1 \u00b7 Bo's map");
    assert.equal(await page.locator('#totals').count(), 0);
    assert.equal(await page.locator('#key li').last().textContent(), 'Unexplored');
    assert.deepEqual(rows.map((row) => row.hex), ['1', '2', '3', '33', '34', '35', '37']);
    const find = async (sector, coordinate) => {
      await page.fill('#find-hex', `${sector}:${coordinate}`);
      await page.press('#find-hex', 'Enter');
      await page.waitForSelector(`#sector-${sector}.current`);
      return detailsOf(page);
    };
    assert.deepEqual(await find(2, '0502'), expectedDetails(rows.find((row) => row.hex === '37')));
    for (const [sector, hex, coordinate, place] of [[2, '38', '0602', '6, 2'], [1, '37', '0502', '5, 2']]) {
      assert.deepEqual(await find(sector, coordinate), { hex, coordinate, subsector: 'A', place, kind: 'unexplored' },
        `sector ${sector} hex ${hex}`);
    }
    assert.deepEqual(failures, []);
    await page.close();
  });
});
