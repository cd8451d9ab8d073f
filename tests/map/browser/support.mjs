// What the browser tests share: a quadrant made by the real programs, its CSV export read
// back, the labels of a sector picture, and the system's Chromium driven by Playwright.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { inflateSync } from 'node:zlib';
import { join } from 'node:path';
import { browserFlags, browserPath, launch, missingBrowser } from '../../support/browser.mjs';

export { browserFlags, browserPath, launch };

export const korvanth = process.env.KORVANTH_BINARY;
export const korvanthMap = process.env.KORVANTH_MAP_BINARY;

// Why these tests cannot run here, or null. The words are what CTest looks for to count
// the test as skipped.
export async function missing() {
  if (!korvanth || !korvanthMap) return 'KORVANTH_BINARY and KORVANTH_MAP_BINARY are not set';
  return missingBrowser();
}

// A folder that goes when the tests are done.
export function scratch() {
  const folder = mkdtempSync(join(tmpdir(), 'korvanth-browser-'));
  process.on('exit', () => rmSync(folder, { recursive: true, force: true }));
  return folder;
}

// The replies of one disc run, as the dialog asks them, then no further quadrant.
export function discReplies({ quadrant = 1, file = 'quad.dat', sectors = 2, low = 23, high = 73 } = {}) {
  return `${quadrant}\nd\n${file}\n${sectors}\n${low}\n${high}\n\nn\n`;
}

export function generate(folder, replies) {
  execFileSync(korvanth, [], { cwd: folder, input: replies, stdio: ['pipe', 'ignore', 'inherit'] });
}

export function convert(folder, args) {
  return execFileSync(korvanthMap, args, { cwd: folder, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

// quadrant.csv as one object per row, keyed by the header's names. A quadrant's fields
// never need RFC 4180's quotes: a quoted one is refused rather than split wrongly.
export function csvRows(text) {
  if (text.includes('"')) throw new Error('a quoted CSV field');
  const [header, ...rows] = text.trim().split('\r\n');
  const names = header.split(',');
  return rows.map((row) => Object.fromEntries(row.split(',').map((value, index) => [names[index], value])));
}

export function readCsv(path) {
  return csvRows(readFileSync(path, 'utf8'));
}

// The hex labels of a sector picture, each with the middle of its glyphs. A text holds many
// labels, each glyph placed by its own x: glyphs closer than a glyph and a half are one label.
export function hexLabels(svg) {
  const labels = [];
  for (const [, xs, y, glyphs] of svg.matchAll(/<text class="hl" x="([^"]*)" y="([^"]*)">([^<]*)<\/text>/g)) {
    const places = xs.split(' ').map(Number);
    let label = null;
    [...glyphs].forEach((glyph, index) => {
      if (index === 0 || places[index] - places[index - 1] > 4.5) {
        label = { first: places[index], x: places[index], y: Number(y), text: '' };
        labels.push(label);
      }
      label.text += glyph;
      label.x = (label.first + places[index]) / 2;
    });
  }
  return labels;
}

// Where a sector picture shows hex `hex`: between its coordinate and, below it, its number.
export function hexPlace(svg, hex) {
  const labels = hexLabels(svg);
  for (const number of labels.filter((label) => label.text === String(hex))) {
    const coordinate = labels.find((above) => Math.abs(above.x - number.x) < 0.2 && Math.abs(number.y - above.y - 24.8) < 0.01);
    if (coordinate) return { x: number.x, y: (number.y + coordinate.y) / 2, coordinate: coordinate.text };
  }
  throw new Error(`no label of hex ${hex}`);
}

// What the details panel shows, field by field.
export async function detailsOf(page) {
  return page.$$eval('#details dd', (fields) => Object.fromEntries(fields.map((dd) => [dd.dataset.field, dd.textContent])));
}

// The values of a CSV row's planets, in order; none for a terrain hex.
export function planetValues(row) {
  return [1, 2, 3].map((planet) => row[`planet${planet}Value`]).filter(Boolean);
}

// What the panel should show for a CSV row.
export function expectedDetails(row) {
  const expected = {
    hex: row.hex,
    coordinate: row.coordinate,
    subsector: row.subsector,
    place: `${row.column}, ${row.row}`,
  };
  if (row.kind === 'system') {
    const planets = Number(row.planets);
    expected.kind = planets === 1 ? 'a system of 1 planet' : `a system of ${planets} planets`;
    for (let planet = 1; planet <= planets; planet++) {
      const moons = row[`planet${planet}Moons`];
      expected[`planet-${planet}`] = `value ${row[`planet${planet}Value`]}, ${moons} ${moons === '1' ? 'moon' : 'moons'}`;
    }
  } else {
    expected.kind = 'terrain';
    expected.terrain = row.terrain;
  }
  return expected;
}

// Words of a PDF with their boxes, page by page, as pdftotext -bbox gives them.
export function pdfWords(pdf) {
  const html = execFileSync('pdftotext', ['-bbox', pdf, '-'], { encoding: 'utf8', maxBuffer: 1 << 28 });
  const pages = [];
  for (const [, body] of html.matchAll(/<page[^>]*>([\s\S]*?)<\/page>/g)) {
    pages.push([...body.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)]
      .map(([, x0, y0, x1, y1, text]) => ({ x0: Number(x0), y0: Number(y0), x1: Number(x1), y1: Number(y1), height: Number(y1) - Number(y0), text })));
  }
  return pages;
}

// The pixels of a PNG screenshot (8-bit RGB or RGBA), as Playwright takes them.
function pixelsOf(png) {
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let row = 0; row < height; row++) {
    const filter = raw[row * (stride + 1)];
    for (let i = 0; i < stride; i++) {
      const byte = raw[row * (stride + 1) + 1 + i];
      const left = i >= channels ? pixels[row * stride + i - channels] : 0;
      const up = row > 0 ? pixels[(row - 1) * stride + i] : 0;
      const corner = row > 0 && i >= channels ? pixels[(row - 1) * stride + i - channels] : 0;
      const guess = left + up - corner;
      const paeth = Math.abs(guess - left) <= Math.abs(guess - up) && Math.abs(guess - left) <= Math.abs(guess - corner)
        ? left : Math.abs(guess - up) <= Math.abs(guess - corner) ? up : corner;
      const predicted = [0, left, up, (left + up) >> 1, paeth][filter];
      pixels[row * stride + i] = (byte + predicted) & 255;
    }
  }
  return { width, height, channels, pixels };
}

// The share of pixels of two screenshots of one size that are plainly not alike.
export function pixelsChanged(first, second) {
  const a = pixelsOf(first);
  const b = pixelsOf(second);
  if (a.width !== b.width || a.height !== b.height) return 1;
  let changed = 0;
  for (let at = 0; at < a.pixels.length; at += a.channels) {
    let difference = 0;
    for (let channel = 0; channel < 3; channel++) difference += Math.abs(a.pixels[at + channel] - b.pixels[at + channel]);
    if (difference > 48) changed++;
  }
  return changed / (a.width * a.height);
}
