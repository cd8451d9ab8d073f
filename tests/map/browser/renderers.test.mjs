// The pictures korvanth-map writes look the same in a browser and in librsvg, which the
// printed and converted pictures are drawn with: each picture is rendered by both at the
// same size, and nearly every pixel of one has a pixel of like colour at its place in the
// other. Labels that one renderer runs together or piles up fail it many times over.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, after, describe, test } from 'node:test';

import {
  chromiumRender, convert, discReplies, generate, hasRsvgConvert, korvanth, launch, missing, pixelsApart, pixelsOf,
  rsvgRender, scratch,
} from './support.mjs';

const skip = (await missing()) ?? (hasRsvgConvert() ? null : 'rsvg-convert (librsvg2-bin) is not installed');

// A campaign's words, each centred on x on baseline y: the hexes' names and the routes'
// labels, thin text on a white halo that either renderer might draw apart.
function campaignWords(svg) {
  return [...svg.matchAll(/<text class="(?:hex-name|route-label)" y="([\d.]+)"><tspan x="([\d.]+)">/g)]
    .map(([, y, x]) => ({ x: Number(x), y: Number(y) }));
}

// A listing of two sectors of a fixed seed in `folder`, camp.dat, and a campaign over it in
// campaign.json: names, outlines of two players in their colours, a route within sector 1
// and one from its last column into sector 2, whose label stands across sector 1's edge.
// The seed keeps what lies under the campaign's words the same from run to run.
function writeCampaign(folder) {
  execFileSync(korvanth, ['--seed', '12:00:00', '--quadrant', '1', '--sectors', '2', '-q', '--output', 'camp.dat'], { cwd: folder });
  const sha256 = createHash('sha256').update(readFileSync(join(folder, 'camp.dat'))).digest('hex');
  writeFileSync(join(folder, 'campaign.json'), JSON.stringify({
    format: 'korvanth-campaign',
    formatVersion: 1,
    listing: { quadrant: '1', run: 1, sha256 },
    players: [{ name: 'Ada', colour: '#c03020' }, { name: 'Bo', colour: '#2060c0' }],
    hexes: [
      { sector: 1, hex: 37, name: 'Vega', owner: 'Ada' },
      { sector: 1, hex: 200, name: 'Altair Deep', owner: 'Bo' },
      { sector: 1, hex: 256, name: 'Far Reach', owner: 'Bo' },
      { sector: 2, hex: 225, name: 'Rigel', owner: 'Ada' },
    ],
    routes: [
      { from: { sector: 1, hex: 37 }, to: { sector: 1, hex: 200 }, label: 'Supply' },
      { from: { sector: 1, hex: 256 }, to: { sector: 2, hex: 225 }, label: 'Trade run' },
    ],
  }));
}

// The size a picture asks to be shown at, from its own width and height.
function shownSize(svg) {
  const [, width, height] = svg.match(/<svg [^>]*width="([\d.]+)" height="([\d.]+)"/);
  return { width: Number(width), height: Number(height) };
}

// The values too wide for their places: each is a text of its own (the others are pieces
// of one text), placed near x (its start or its middle) on baseline y.
function squeezedValues(svg) {
  return [...svg.matchAll(/<text class="v[^"]*" ([^>]*)>/g)].map(([, attributes]) => {
    const matrix = attributes.match(/matrix\([\d.]+ 0 0 1 ([\d.]+) ([\d.]+)\)/);
    if (matrix) return { x: Number(matrix[1]), y: Number(matrix[2]) };
    return { x: Number(attributes.match(/\bx="([\d.]+)"/)[1]), y: Number(attributes.match(/\by="([\d.]+)"/)[1]) };
  });
}

describe('the pictures in Chromium and in librsvg', { skip: skip ?? false }, () => {
  let browser;
  let folder;

  before(async () => {
    folder = scratch();
    generate(folder, discReplies({ sectors: 2 }));
    convert(folder, ['--quiet', 'quad.dat']);
    convert(folder, ['--quiet', '--mono', '-o', 'mono', 'quad.dat']);
    // Values of five digits, too wide for the place of a second or third planet, which
    // nearly every sector has somewhere.
    generate(folder, discReplies({ file: 'wide.dat', sectors: 3, low: 10000, high: 99999 }));
    convert(folder, ['--quiet', 'wide.dat']);
    writeCampaign(folder);
    convert(folder, ['--quiet', '--campaign', 'campaign.json', '-o', 'campaign', 'camp.dat']);
    convert(folder, ['--quiet', '--campaign', 'campaign.json', '--mono', '-o', 'campaign-mono', 'camp.dat']);
    browser = await launch();
  });
  after(async () => browser?.close());

  // Twice the size they ask for, so that the small labels are several pixels high; four
  // times for the squeezed values, whose glyphs a renderer that centred them on their
  // unnarrowed width put a pixel or two aside.
  const cases = [
    { name: 'a sector picture', output: 'quad-map', file: 'sector-1.svg', scale: 2 },
    { name: 'the overview', output: 'quad-map', file: 'overview.svg', scale: 2 },
    { name: 'a sector picture in black and white', output: 'mono', file: 'sector-1.svg', scale: 2 },
    { name: 'the overview in black and white', output: 'mono', file: 'overview.svg', scale: 2 },
    { name: 'a sector picture with values squeezed into their places', output: 'wide-map', file: null, scale: 4 },
    { name: 'a sector picture with a campaign', output: 'campaign', file: 'sector-1.svg', scale: 2 },
    { name: 'the overview with a campaign', output: 'campaign', file: 'overview.svg', scale: 2 },
    { name: 'a sector picture with a campaign in black and white', output: 'campaign-mono', file: 'sector-1.svg', scale: 2 },
    { name: 'the overview with a campaign in black and white', output: 'campaign-mono', file: 'overview.svg', scale: 2 },
  ];
  for (const { name, output, file, scale } of cases) {
    test(`${name} renders alike`, async () => {
      // Without a file: the first sector picture with a squeezed value.
      const svg = join(folder, output, file ?? ['sector-1.svg', 'sector-2.svg', 'sector-3.svg']
        .find((name) => squeezedValues(readFileSync(join(folder, output, name), 'utf8')).length > 0));
      // A campaign's pictures hold what it adds, so that its drawing is compared too.
      if (output.startsWith('campaign')) assert.match(readFileSync(svg, 'utf8'), /class="owner d1[ "]/);
      const shown = shownSize(readFileSync(svg, 'utf8'));
      const width = Math.round(shown.width * scale);
      const height = Math.round(shown.height * scale);
      const chromium = pixelsOf(await chromiumRender(browser, folder, svg, width, height));
      const rsvg = pixelsOf(rsvgRender(svg, width, height));
      // Both ways: a label missing from one render is a pixel apart in the other.
      for (const [share, which] of [[pixelsApart(chromium, rsvg), 'of Chromium\'s'], [pixelsApart(rsvg, chromium), 'of librsvg\'s']]) {
        assert.ok(share < 0.002, `${(share * 100).toFixed(2)} % ${which} pixels of ${svg} have no like pixel in the other render`);
      }
      // The values of a hex with a value squeezed into its place, looked at alone: a few
      // glyphs out of place would be lost among the whole picture's pixels.
      const squeezed = squeezedValues(readFileSync(svg, 'utf8'));
      if (file === null) assert.ok(squeezed.length > 0, 'values squeezed into their places');
      const toPixels = width / shown.width;
      for (const { x, y } of squeezed) {
        const box = { left: Math.floor((x - 16) * toPixels), right: Math.ceil((x + 16) * toPixels),
          top: Math.floor((y - 5) * toPixels), bottom: Math.ceil((y + 1) * toPixels) };
        for (const [share, which] of [[pixelsApart(chromium, rsvg, { box }), 'Chromium'], [pixelsApart(rsvg, chromium, { box }), 'librsvg']]) {
          assert.ok(share < 0.01, `${(share * 100).toFixed(1)} % of the value at ${x},${y} in ${which} is unlike the other render`);
        }
      }
      // Likewise each of a campaign's words with its halo, under the same bound.
      for (const { x, y } of campaignWords(readFileSync(svg, 'utf8'))) {
        const box = { left: Math.floor((x - 24) * toPixels), right: Math.ceil((x + 24) * toPixels),
          top: Math.floor((y - 6) * toPixels), bottom: Math.ceil((y + 2) * toPixels) };
        for (const [share, which] of [[pixelsApart(chromium, rsvg, { box }), 'Chromium'], [pixelsApart(rsvg, chromium, { box }), 'librsvg']]) {
          assert.ok(share < 0.01, `${(share * 100).toFixed(1)} % of the campaign's word at ${x},${y} in ${which} is unlike the other render`);
        }
      }
    });
  }
});

// The legend's samples as a printer without colour prints them: each sample hex in grey,
// drawn by librsvg as the converted pictures are. A system must differ plainly from every
// terrain class in either style, and in black and white every class from every other.
// Without its ring, a system of one planet was 12 apart from empty space in colour.
describe('the legend in grey', { skip: skip ?? false }, () => {
  const zoom = 4;
  let folder;

  before(() => {
    folder = scratch();
    generate(folder, discReplies({ sectors: 1 }));
    convert(folder, ['--quiet', 'quad.dat']);
    convert(folder, ['--quiet', '--mono', '-o', 'mono', 'quad.dat']);
    writeCampaign(folder);
    convert(folder, ['--quiet', '--campaign', 'campaign.json', '--mono', '-o', 'campaign-mono', 'camp.dat']);
  });

  // The grey of each pixel within a sample hex, entry by entry, in the legend's order: the
  // terrain classes, then systems of one to three planets.
  function samples(file) {
    const svg = readFileSync(file, 'utf8');
    const legendTop = Number(svg.match(/<g transform="translate\(0 ([\d.]+)\)"><g class="legend">/)[1]);
    const places = [...svg.slice(svg.indexOf('<g class="legend">')).matchAll(/<g transform="translate\(([\d.]+) ([\d.]+)\) scale\(\.6\)">/g)]
      .map(([, x, y]) => ({ x: Number(x), y: legendTop + Number(y) }));
    const png = pixelsOf(execFileSync('rsvg-convert', ['-z', String(zoom), file], { maxBuffer: 1 << 28 }));
    // A square within the sample's hex (radius 12 in the picture's units).
    const half = 8 * zoom;
    return places.map(({ x, y }) => {
      const grey = [];
      for (let dy = -half; dy < half; dy++) {
        for (let dx = -half; dx < half; dx++) {
          const at = ((Math.round(y * zoom) + dy) * png.width + Math.round(x * zoom) + dx) * png.channels;
          const alpha = png.channels === 4 ? png.pixels[at + 3] / 255 : 1;
          const lit = 0.299 * png.pixels[at] + 0.587 * png.pixels[at + 1] + 0.114 * png.pixels[at + 2];
          grey.push(lit * alpha + 255 * (1 - alpha));
        }
      }
      return grey;
    });
  }

  // How far apart two samples are: the mean difference of their greys, 0 to 255.
  const apart = (a, b) => a.reduce((sum, grey, index) => sum + Math.abs(grey - b[index]), 0) / a.length;

  // Black and white means no colour at all: every pixel of every picture is a grey, the
  // players' outlines too, whatever colours the campaign gives them.
  for (const [output, file] of [['mono', 'sector-1.svg'], ['mono', 'overview.svg'], ['campaign-mono', 'sector-1.svg'], ['campaign-mono', 'overview.svg']]) {
    test(`in black and white, ${output}/${file} holds nothing but greys`, () => {
      const png = pixelsOf(execFileSync('rsvg-convert', ['-b', 'white', join(folder, output, file)], { maxBuffer: 1 << 28 }));
      let coloured = 0;
      for (let at = 0; at < png.pixels.length; at += png.channels) {
        const [red, green, blue] = png.pixels.subarray(at, at + 3);
        if (Math.max(red, green, blue) - Math.min(red, green, blue) > 8) coloured++;
      }
      assert.equal(coloured, 0, `${coloured} coloured pixels`);
    });
  }

  const terrainClasses = 16;
  const cases = [
    { style: 'colour', folder: 'quad-map', classesApart: false },
    { style: 'black and white', folder: 'mono', classesApart: true },
  ];
  for (const { style, folder: output, classesApart } of cases) {
    test(`in ${style}, a system is told from every terrain class`, () => {
      const entries = samples(join(folder, output, 'sector-1.svg'));
      assert.equal(entries.length, terrainClasses + 3);
      let least = Infinity;
      for (let system = terrainClasses; system < entries.length; system++) {
        for (let terrain = 0; terrain < terrainClasses; terrain++) {
          const distance = apart(entries[system], entries[terrain]);
          least = Math.min(least, distance);
          assert.ok(distance > 15, `${style}: system sample ${system - terrainClasses + 1} and terrain class ${terrain} are ${distance.toFixed(1)} apart`);
        }
      }
      console.log(`${style}: systems at least ${least.toFixed(1)} apart from terrain`);
      if (!classesApart) return;
      least = Infinity;
      for (let first = 0; first < terrainClasses; first++) {
        for (let second = first + 1; second < terrainClasses; second++) {
          const distance = apart(entries[first], entries[second]);
          least = Math.min(least, distance);
          assert.ok(distance > 10, `${style}: terrain classes ${first} and ${second} are ${distance.toFixed(1)} apart`);
        }
      }
      console.log(`${style}: terrain classes at least ${least.toFixed(1)} apart`);
    });
  }
});
