// The pictures korvanth-map writes look the same in a browser and in librsvg, which the
// printed and converted pictures are drawn with: each picture is rendered by both at the
// same size, and nearly every pixel of one has a pixel of like colour at its place in the
// other. Labels that one renderer runs together or piles up fail it many times over.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, after, describe, test } from 'node:test';

import {
  chromiumRender, convert, discReplies, generate, hasRsvgConvert, launch, missing, pixelsApart, rsvgRender, scratch,
} from './support.mjs';

const skip = (await missing()) ?? (hasRsvgConvert() ? null : 'rsvg-convert (librsvg2-bin) is not installed');

// The size a picture asks to be shown at, from its own width and height.
function shownSize(svg) {
  const [, width, height] = svg.match(/<svg [^>]*width="([\d.]+)" height="([\d.]+)"/);
  return { width: Number(width), height: Number(height) };
}

describe('the pictures in Chromium and in librsvg', { skip: skip ?? false }, () => {
  let browser;
  let folder;

  before(async () => {
    folder = scratch();
    generate(folder, discReplies({ sectors: 2 }));
    convert(folder, ['--quiet', 'quad.dat']);
    browser = await launch();
  });
  after(async () => browser?.close());

  // Twice the size they ask for, so that the small labels are several pixels high.
  const cases = [
    { name: 'a sector picture', file: 'sector-1.svg', scale: 2 },
    { name: 'the overview', file: 'overview.svg', scale: 2 },
  ];
  for (const { name, file, scale } of cases) {
    test(`${name} renders alike`, async () => {
      const svg = join(folder, 'quad-map', file);
      const shown = shownSize(readFileSync(svg, 'utf8'));
      const width = Math.round(shown.width * scale);
      const height = Math.round(shown.height * scale);
      const chromium = await chromiumRender(browser, folder, svg, width, height);
      const rsvg = rsvgRender(svg, width, height);
      // Both ways: a label missing from one render is a pixel apart in the other.
      for (const [share, which] of [[pixelsApart(chromium, rsvg), 'of Chromium\'s'], [pixelsApart(rsvg, chromium), 'of librsvg\'s']]) {
        assert.ok(share < 0.002, `${(share * 100).toFixed(2)} % ${which} pixels of ${file} have no like pixel in the other render`);
      }
    });
  }
});
