// The index page on paper: printed by Chromium to A4 and to US Letter it gives the overview,
// the totals, and for each sector a page of the whole sector and one page per subsector, and
// every word on them (hex labels at least 8 pt, planet values at least 9 pt) is readable at
// the table, as pdftotext measures the words.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { join } from 'node:path';
import { before, after, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import {
  browserFlags, browserPath, convert, discReplies, generate, launch, missing, missingPdfText, pdfWords, planetValues, readCsv, scratch,
} from './support.mjs';

const skip = (await missing()) ?? missingPdfText();

const sectors = 2;
const subsectors = 16;
// The overview and the totals, then for each sector its whole page and its subsectors.
const expectedPages = 2 + sectors * (1 + subsectors);
const letters = 'ABCDEFGHIJKLMNOP';

describe('the index page printed', { skip: skip ?? false }, () => {
  let folder;
  let index;
  let rows;

  before(() => {
    folder = scratch();
    generate(folder, discReplies({ sectors }));
    convert(folder, ['--quiet', '--csv', 'quad.dat']);
    rows = readCsv(join(folder, 'quad-map', 'quadrant.csv'));
    index = join(folder, 'quad-map', 'index.html');
  });

  // The pages by their titles, the words of their first line: "Quadrant 1 · Sector 2 · Subsector C".
  function pagesByTitle(pages) {
    const titled = new Map();
    for (const words of pages) {
      const title = words.filter((word) => Math.abs(word.y0 - words[0].y0) < 1).map((word) => word.text).join(' ');
      titled.set(title, words);
    }
    return titled;
  }

  // The smallest hex label and planet value seen, for the test's report.
  const smallest = { label: Infinity, value: Infinity };

  function checkPages(pages, paper) {
    assert.equal(pages.length, expectedPages, `${paper}: pages`);
    const smallest = Math.min(...pages.flat().map((word) => word.height));
    assert.ok(smallest >= 8, `${paper}: a word ${smallest} pt high`);
    const titled = pagesByTitle(pages);
    assert.deepEqual([...titled.keys()].slice(0, 2), ['Quadrant 1 \u00b7 Overview', 'Quadrant 1 \u00b7 Totals'], paper);
    for (let sector = 1; sector <= sectors; sector++) {
      assert.ok(titled.has(`Quadrant 1 \u00b7 Sector ${sector}`), `${paper}: the page of sector ${sector}`);
      for (let subsector = 0; subsector < subsectors; subsector++) {
        const title = `Quadrant 1 \u00b7 Sector ${sector} \u00b7 Subsector ${letters[subsector]}`;
        const words = titled.get(title);
        assert.ok(words, `${paper}: ${title}`);
        checkSubsector(words, sector, subsector, `${paper}, ${title}`);
      }
    }
  }

  // Every hex of the subsector has its coordinate and number, at least 8 pt high, and between
  // them its planets' values, at least 9 pt high, as the CSV gives them.
  function checkSubsector(words, sector, subsector, where) {
    const column0 = (subsector % 4) * 8 + 1;
    const row0 = Math.floor(subsector / 4) * 8 + 1;
    const hexes = rows.filter((r) => r.sector === String(sector)
      && Number(r.column) >= column0 && Number(r.column) < column0 + 8
      && Number(r.row) >= row0 && Number(r.row) < row0 + 8);
    assert.equal(hexes.length, 64, where);
    for (const hex of hexes) {
      const coordinate = hex.column.padStart(2, '0') + hex.row.padStart(2, '0');
      const top = words.find((word) => word.text === coordinate);
      assert.ok(top, `${where}: coordinate ${coordinate}`);
      const middle = (top.x0 + top.x1) / 2;
      // The lowest such word: a value may read like the hex's number.
      const number = words.filter((word) => word.text === hex.hex && word.y0 > top.y1
        && Math.abs((word.x0 + word.x1) / 2 - middle) < 1 && word.y0 - top.y1 < 60)
        .sort((a, b) => b.y0 - a.y0)[0];
      assert.ok(number, `${where}: hex ${hex.hex} below ${coordinate}`);
      for (const label of [top, number]) {
        assert.ok(label.height >= 8, `${where}: ${label.text} ${label.height} pt`);
        smallest.label = Math.min(smallest.label, label.height);
      }
      const values = words.filter((word) => word.y0 >= top.y1 && word.y1 <= number.y0
        && Math.abs((word.x0 + word.x1) / 2 - middle) < 20)
        .sort((a, b) => a.x0 - b.x0);
      assert.deepEqual(values.map((word) => word.text), planetValues(hex),
        `${where}: values of hex ${hex.hex}`);
      for (const value of values) {
        assert.ok(value.height >= 9, `${where}: value ${value.text} ${value.height} pt`);
        smallest.value = Math.min(smallest.value, value.height);
      }
    }
  }

  after(() => {
    console.log(`smallest hex label ${smallest.label.toFixed(2)} pt high, smallest value ${smallest.value.toFixed(2)} pt`);
  });

  test('printed by the browser on the command line (US Letter)', () => {
    const pdf = join(folder, 'command-line.pdf');
    execFileSync(browserPath, ['--headless', ...browserFlags(), `--user-data-dir=${mkdtempSync(join(folder, 'profile-'))}`,
      '--no-pdf-header-footer', `--print-to-pdf=${pdf}`, pathToFileURL(index).href], { stdio: 'ignore', timeout: 240000 });
    checkPages(pdfWords(pdf), 'command line');
  });

  describe('printed on either paper', () => {
    let browser;
    before(async () => {
      browser = await launch();
    });
    after(async () => browser?.close());

    for (const format of ['A4', 'Letter']) {
      test(format, async () => {
        const page = await browser.newPage();
        await page.goto(pathToFileURL(index).href);
        const pdf = join(folder, `${format}.pdf`);
        await page.pdf({ path: pdf, format });
        checkPages(pdfWords(pdf), format);
        await page.close();
      });
    }
  });
});

// Black and white on paper: the page's switch, on by default only when korvanth-map was
// given --mono, decides how the printed pages are drawn; the screen stays as written.
describe('the print switch for black and white', { skip: skip ?? false }, () => {
  let browser;
  let folder;

  before(async () => {
    folder = scratch();
    generate(folder, discReplies({ sectors: 1 }));
    convert(folder, ['--quiet', 'quad.dat']);
    convert(folder, ['--quiet', '--mono', '-o', 'mono', 'quad.dat']);
    browser = await launch();
  });
  after(async () => browser?.close());

  // The fill of a radiation zone's sample hex, on screen and in print.
  async function fills(page) {
    const fill = () => page.$eval('#sample-3 path.t3', (path) => getComputedStyle(path).fill);
    await page.emulateMedia({ media: 'screen' });
    const screen = await fill();
    await page.emulateMedia({ media: 'print' });
    const print = await fill();
    return { screen, print };
  }

  const colour = 'rgb(253, 227, 227)';
  const pattern = 'url("#fill-3")';
  const cases = [
    { written: 'in colour', output: 'quad-map', on: false, before: { screen: colour, print: colour }, after: { screen: colour, print: pattern } },
    { written: 'with --mono', output: 'mono', on: true, before: { screen: pattern, print: pattern }, after: { screen: pattern, print: colour } },
  ];
  for (const c of cases) {
    test(`a page written ${c.written}`, async () => {
      const page = await browser.newPage();
      await page.goto(pathToFileURL(join(folder, c.output, 'index.html')).href);
      const box = page.locator('#print-mono input');
      assert.equal(await box.isChecked(), c.on, 'the switch as the page starts');
      assert.deepEqual(await fills(page), c.before, 'as the page starts');
      await page.emulateMedia({ media: 'screen' });
      await box.click();
      assert.deepEqual(await fills(page), c.after, 'with the switch turned');
      await page.close();
    });
  }
});
