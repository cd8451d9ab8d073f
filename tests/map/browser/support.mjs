// What the browser tests share: a quadrant made by the real programs, its CSV export read
// back, the labels of a sector picture, and the system's Chromium driven by Playwright.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { inflateSync } from 'node:zlib';
import { basename, dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { browserFlags, browserPath, launch, missingBrowser, missingPdfText } from '../../support/browser.mjs';

export { browserFlags, browserPath, launch, missingPdfText };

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

// A two-sector quadrant of the dialog's answers turned into maps with their CSV: its
// folder, the CSV's rows and the address of its index page.
export function twoSectorMaps() {
  const folder = scratch();
  generate(folder, discReplies({ sectors: 2 }));
  convert(folder, ['--quiet', '--csv', 'quad.dat']);
  const maps = join(folder, 'quad-map');
  return { folder, rows: readCsv(join(maps, 'quadrant.csv')), index: pathToFileURL(join(maps, 'index.html')).href };
}

// The hex labels of a sector picture, each at its middle. A text holds a row of labels on
// one baseline, each a piece of its own centred on its x.
export function hexLabels(svg) {
  const labels = [];
  for (const [, y, pieces] of svg.matchAll(/<text class="hl" y="([^"]*)">(.*?)<\/text>/g)) {
    for (const [, x, text] of pieces.matchAll(/<tspan x="([^"]*)">([^<]*)<\/tspan>/g)) {
      labels.push({ x: Number(x), y: Number(y), text });
    }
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

// The pixels of a PNG (8-bit RGB or RGBA, not interlaced), as Playwright and rsvg-convert
// write them.
export function pixelsOf(png) {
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

// The share of the pixels of `first` that have no pixel of like colour (the three channels
// `limit` apart at most, together) within `reach` pixels of the same place in `second`:
// renderers that smooth or place a glyph half a pixel apart agree, a label drawn
// elsewhere does not.
// With `box` ({ left, top, right, bottom } in pixels), the share within it alone. Either
// picture may be a PNG or its pixels.
export function pixelsApart(first, second, { reach = 1, limit = 240, box = null } = {}) {
  const a = first.pixels ? first : pixelsOf(first);
  const b = second.pixels ? second : pixelsOf(second);
  if (a.width !== b.width || a.height !== b.height) return 1;
  const { left, top, right, bottom } = box ?? { left: 0, top: 0, right: a.width, bottom: a.height };
  let apart = 0;
  for (let y = Math.max(0, top); y < Math.min(a.height, bottom); y++) {
    for (let x = Math.max(0, left); x < Math.min(a.width, right); x++) {
      const at = (y * a.width + x) * a.channels;
      let near = false;
      for (let dy = -reach; dy <= reach && !near; dy++) {
        for (let dx = -reach; dx <= reach && !near; dx++) {
          const yy = y + dy;
          const xx = x + dx;
          if (yy < 0 || xx < 0 || yy >= b.height || xx >= b.width) continue;
          const other = (yy * b.width + xx) * b.channels;
          let difference = 0;
          for (let channel = 0; channel < 3; channel++) difference += Math.abs(a.pixels[at + channel] - b.pixels[other + channel]);
          near = difference <= limit;
        }
      }
      if (!near) apart++;
    }
  }
  return apart / ((Math.min(a.height, bottom) - Math.max(0, top)) * (Math.min(a.width, right) - Math.max(0, left)));
}

// A picture as Chromium shows it, `width` by `height` pixels, as a PNG.
export async function chromiumRender(browser, folder, svg, width, height) {
  const page = await browser.newPage({ viewport: { width, height } });
  const holder = join(folder, `${basename(svg)}.html`);
  writeFileSync(holder, `<!DOCTYPE html><html><body style="margin:0"><img src="${pathToFileURL(svg).href}" ` +
    `style="display:block;width:${width}px;height:${height}px"></body></html>`);
  await page.goto(pathToFileURL(holder).href);
  await page.waitForFunction(() => document.images[0].complete && document.images[0].naturalWidth > 0);
  const png = await page.screenshot();
  await page.close();
  return png;
}

// The same picture as librsvg draws it, as a PNG.
export function rsvgRender(svg, width, height) {
  return execFileSync('rsvg-convert', ['-w', String(width), '-h', String(height), svg], { maxBuffer: 1 << 28 });
}

export function hasRsvgConvert() {
  try {
    execFileSync('rsvg-convert', ['--version'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

// The index page of `index` (its file path) written again as `name` beside it with its data
// changed by `patch`, which is handed the page's data: a campaign, a player or another
// listing's fingerprint, without a conversion for each. Returns the new page's address.
export function patchedPage(indexPath, name, patch) {
  const page = readFileSync(indexPath, 'utf8');
  const pattern = /(<script type="application\/json" id="map-data">)([\s\S]*?)(<\/script>)/;
  const [, open, text, close] = pattern.exec(page);
  const data = JSON.parse(text);
  patch(data);
  const written = join(dirname(indexPath), name);
  writeFileSync(written, page.replace(pattern, () => open + JSON.stringify(data).replace(/</g, '\\u003c') + close));
  return pathToFileURL(written).href;
}

// The hex pairs both the C++ and the browser tests measure: numbering, from, to, hexes.
export function hexDistanceTable() {
  const text = readFileSync(new URL('../hex_distances.txt', import.meta.url), 'utf8');
  return text.split('\n').filter((line) => line.trim() && !line.startsWith('#')).map((line) => {
    const [numbering, from, to, hexes] = line.trim().split(/\s+/);
    const place = (words) => {
      const [sector, hex] = words.split(':').map(Number);
      return { sector, hex };
    };
    return { numbering, from: place(from), to: place(to), hexes: Number(hexes) };
  });
}
