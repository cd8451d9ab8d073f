// The campaign on the index page: a game master edits what is said of hexes, players and
// routes, steps back, keeps it in the browser per listing and saves and opens its file;
// a file of another listing or a wrong one is refused, hostile texts stay text, distances
// follow the quadrant's hexes, and a player's map only shows.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { before, after, describe, test } from 'node:test';

import {
  convert, detailsOf, discReplies, generate, hexDistanceTable, hexPlace, launch, missing, patchedPage, scratch,
} from './support.mjs';

const skip = await missing();

// The layout of the campaign's drawing, where the page's data does not give it.
const layout = { nameDrop: 14, ownerRadius: 16, routeLabelRise: 2, textSize: 11, ownerDashes: 4 };
const fingerprint = (digit) => digit.repeat(64);
const hexes = (count) => (count === 1 ? '1 hex' : `${count} hexes`);
const hostile = ['<script>alert(1)</script>', '"><img src=x onerror=alert(1)>', 'javascript:alert(1)'];

describe('the campaign on the index page', { skip: skip ?? false }, () => {
  let browser;
  let folder;
  let maps;
  const pages = {};

  function page(name, { sha256 = '', campaign = null, player = null } = {}) {
    return patchedPage(join(maps, 'index.html'), `${name}.html`, (data) => {
      data.listing = { quadrant: data.quadrant, run: 1, sha256 };
      data.campaign = campaign;
      data.player = player;
      data.geometry.campaign ??= layout;
    });
  }

  const emptyCampaign = (sha256) => ({
    format: 'korvanth-campaign', formatVersion: 1, listing: { quadrant: '1', run: 1, sha256 }, players: [], hexes: [], routes: [],
  });

  before(async () => {
    folder = scratch();
    generate(folder, discReplies({ sectors: 2 }));
    convert(folder, ['--quiet', 'quad.dat']);
    maps = join(folder, 'quad-map');
    pages.a = page('listing-a', { sha256: fingerprint('a') });
    pages.b = page('listing-b', { sha256: fingerprint('b') });
    browser = await launch();
  });
  after(async () => browser?.close());

  // A page in a browser of its own, with what went wrong in it: errors, and any dialog a
  // script opened.
  async function open(address, context = null) {
    const own = context ?? await browser.newContext({ viewport: { width: 1280, height: 900 }, acceptDownloads: true });
    const opened = await own.newPage();
    const trouble = [];
    opened.on('pageerror', (error) => trouble.push(`error: ${error.message}`));
    opened.on('dialog', (dialog) => {
      trouble.push(`dialog: ${dialog.message()}`);
      dialog.dismiss();
    });
    await opened.goto(address);
    await opened.waitForSelector('.view.current');
    return { page: opened, context: own, trouble };
  }

  async function choose(opened, place) {
    await opened.fill('#find-hex', place);
    await opened.press('#find-hex', 'Enter');
    await opened.waitForSelector('#details .measure-controls');
  }

  const stored = (opened, sha256) => opened.evaluate((key) => JSON.parse(localStorage.getItem(key)), `korvanth-campaign:${sha256}`);

  async function addPlayer(opened, name) {
    await opened.fill('#new-player', name);
    await opened.click('#add-player button');
  }

  const form = (opened) => opened.locator('#details .hex-form');
  async function type(opened, label, text) {
    await form(opened).getByLabel(label, { exact: true }).fill(text);
    await form(opened).getByLabel(label, { exact: true }).press('Tab');
  }

  async function addRoute(opened, from, to, label) {
    await choose(opened, from);
    await opened.click('#details button:text-is("Start a route")');
    await choose(opened, to);
    await opened.fill('#details [name="routeLabel"]', label);
    await opened.click('#details button:text-is("Add the route")');
  }

  // Where a sector picture puts a hex's middle, from its labels.
  const middleOf = (sector, hex) => hexPlace(readFileSync(join(maps, `sector-${sector}.svg`), 'utf8'), hex);

  test('each edit of a hex is stored and drawn, and undo steps back through every one', async () => {
    const { page: opened, context, trouble } = await open(pages.a);
    const sha = fingerprint('a');
    const steps = [
      ['a player', () => addPlayer(opened, 'Ada')],
      ['a second player', () => addPlayer(opened, 'Bo')],
      ['a name', async () => { await choose(opened, '2:0502'); await type(opened, 'Name', 'Vega'); }],
      ['an owner', () => form(opened).getByLabel('Owner').selectOption({ label: 'Ada' })],
      ['notes', () => type(opened, 'Notes', 'Shipyards\nand a dry dock')],
      ['notes public', () => form(opened).getByLabel('Notes public').check()],
      ['an explorer', () => form(opened).getByLabel('Bo').check()],
      ['a second explorer, kept in the players\' order', () => form(opened).getByLabel('Ada').check()],
      ['a colour', () => opened.getByLabel('Colour of player 1').fill('#123456')],
    ];
    const states = [await stored(opened, sha)];
    for (const [what, step] of steps) {
      await step();
      states.push(await stored(opened, sha));
      assert.notDeepEqual(states.at(-1), states.at(-2), what);
    }
    assert.equal(states[0], null, 'nothing stored before the first change');
    assert.deepEqual(states.at(-1), {
      ...emptyCampaign(sha),
      players: [{ name: 'Ada', colour: '#123456' }, { name: 'Bo', colour: states.at(-1).players[1].colour }],
      hexes: [{ sector: 2, hex: 37, name: 'Vega', owner: 'Ada', notes: 'Shipyards\nand a dry dock', notesPublic: true, explorers: ['Ada', 'Bo'] }],
    });
    assert.match(states.at(-1).players[1].colour, /^#[0-9a-f]{6}$/);
    const shown = await detailsOf(opened);
    assert.deepEqual([shown.name, shown.owner, shown.notes, shown.explorers], ['Vega', 'Ada', 'Shipyards\nand a dry dock', 'Ada, Bo']);
    // Drawn as korvanth-map draws it: the name below the hex's middle, the owner's outline in
    // the owner's colour.
    const middle = middleOf(2, 37);
    const drawnBy = await opened.evaluate(() => JSON.parse(document.getElementById('map-data').textContent).geometry.campaign);
    const name = await opened.$eval('#map-2 > g.campaign text.hex-name', (text) => ({
      x: Number(text.firstChild.getAttribute('x')), y: Number(text.getAttribute('y')), words: text.textContent,
    }));
    assert.equal(name.words, 'Vega');
    assert.ok(Math.abs(name.x - middle.x) < 1 && Math.abs(name.y - middle.y - drawnBy.nameDrop) < 3, JSON.stringify({ name, middle }));
    assert.equal(await opened.getAttribute('#map-2 > g.campaign path.owner', 'stroke'), '#123456');
    assert.equal(await opened.locator('#overview-map g.campaign path.owner').count(), 1);

    // Back through every change, by the keys outside a text field and by the button.
    for (let back = states.length - 2; back >= 0; back--) {
      if (back % 2) {
        await opened.focus('#viewport');
        await opened.keyboard.press('Control+z');
      } else {
        await opened.click('#undo');
      }
      assert.deepEqual(await stored(opened, sha), states[back] ?? emptyCampaign(sha), `undone to ${back}`);
    }
    assert.equal(await opened.isDisabled('#undo'), true);
    assert.equal(await opened.locator('#map-2 > g.campaign > *').count(), 0);
    // Ctrl+Z in a text field is the field's own.
    await addPlayer(opened, 'Cy');
    await opened.focus('#new-player');
    await opened.keyboard.press('Control+z');
    assert.equal((await stored(opened, sha)).players.length, 1);
    assert.deepEqual(trouble, []);
    await context.close();
  });

  test('a player renamed is renamed as every owner and explorer, and a name taken is refused', async () => {
    const { page: opened, context, trouble } = await open(pages.a);
    const sha = fingerprint('a');
    await addPlayer(opened, 'Ada');
    await addPlayer(opened, 'Bo');
    await choose(opened, '1:0101');
    await form(opened).getByLabel('Owner').selectOption({ label: 'Ada' });
    await form(opened).getByLabel('Ada').check();
    await form(opened).getByLabel('Bo').check();
    await choose(opened, '1:0102');
    await form(opened).getByLabel('Owner').selectOption({ label: 'Bo' });
    await form(opened).getByLabel('Ada').check();
    const before = await stored(opened, sha);
    const people = (state) => state.hexes.map((note) => [note.owner, note.explorers]);
    assert.deepEqual(people(before), [['Ada', ['Ada', 'Bo']], ['Bo', ['Ada']]]);

    await opened.getByLabel('Name of player 1').fill('Bo');
    await opened.getByLabel('Name of player 1').press('Tab');
    assert.match(await opened.textContent('#campaign-message'), /already/);
    assert.deepEqual(await stored(opened, sha), before);
    assert.equal(await opened.inputValue('#player-editor li:first-child input[type="text"]'), 'Ada');

    await opened.getByLabel('Name of player 1').fill('Cy');
    await opened.getByLabel('Name of player 1').press('Tab');
    const renamed = await stored(opened, sha);
    assert.deepEqual(people(renamed), [['Cy', ['Cy', 'Bo']], ['Bo', ['Cy']]]);
    assert.deepEqual(renamed.players.map((player) => player.name), ['Cy', 'Bo']);
    assert.equal((await detailsOf(opened)).explorers, 'Cy');
    assert.deepEqual(await form(opened).getByLabel('Owner').locator('option').allTextContents(), ['none', 'Cy', 'Bo']);
    // The outline keeps its colour: the player is the same.
    await choose(opened, '1:0101');
    assert.equal((await detailsOf(opened)).owner, 'Cy');
    const strokes = await opened.$$eval('#map-1 > g.campaign path.owner', (paths) => paths.map((path) => path.getAttribute('stroke')));
    assert.deepEqual(strokes, before.players.map((player) => player.colour));

    await opened.click('#undo');
    assert.deepEqual(await stored(opened, sha), before);
    assert.equal((await detailsOf(opened)).owner, 'Ada');
    assert.deepEqual(trouble, []);
    await context.close();
  });

  test('a route between two hexes is listed and drawn with its length, and removed again', async () => {
    const { page: opened, context, trouble } = await open(pages.a);
    const sha = fingerprint('a');
    const rows = hexDistanceTable().filter((row) => row.numbering === 'rows' && row.hexes > 0 && row.from.sector <= 2 && row.to.sector <= 2);
    const labels = rows.map((row, index) => (index === 0 ? 'Trade run' : ''));
    for (const [index, row] of rows.entries()) {
      await addRoute(opened, `${row.from.sector}:#${row.from.hex}`, `${row.to.sector}:#${row.to.hex}`, labels[index]);
    }
    const listed = await opened.$$eval('#routes [data-route]', (lines) => lines.map((line) => line.textContent));
    assert.deepEqual(listed, rows.map((row, index) => {
      const words = `sector ${row.from.sector} hex ${row.from.hex} to sector ${row.to.sector} hex ${row.to.hex} \u00b7 ${hexes(row.hexes)}`;
      return labels[index] ? `${labels[index]}: ${words}` : words;
    }));
    assert.deepEqual((await stored(opened, sha)).routes, rows.map((row, index) => ({
      from: row.from, to: row.to, ...(labels[index] ? { label: labels[index] } : {}),
    })));
    // Each sector draws the routes with an end in it, from the middle of its hex, stopping
    // short of it by as much as the page's data says, clear of the planet there.
    const inset = await opened.evaluate(() => JSON.parse(document.getElementById('map-data').textContent).geometry.campaign.routeEndInset);
    assert.ok(inset > 0);
    for (const sector of [1, 2]) {
      const mine = rows.filter((row) => row.from.sector === sector || row.to.sector === sector);
      const drawn = await opened.$$eval(`#map-${sector} > g.campaign`, (groups) => groups.flatMap((group) => [...group.querySelectorAll('path, text')].map((child) => ({
        kind: child.getAttribute('class'), d: child.getAttribute('d'), words: child.textContent,
      }))));
      assert.deepEqual(drawn.filter((shape) => shape.kind === 'route-label').map((shape) => shape.words),
        mine.map((row) => (labels[rows.indexOf(row)] ? `Trade run \u00b7 ${hexes(row.hexes)}` : hexes(row.hexes))), `sector ${sector}`);
      const routes = drawn.filter((shape) => shape.kind === 'route');
      for (const [index, row] of mine.entries()) {
        const end = row.from.sector === sector ? row.from : row.to;
        const [, x1, y1, x2, y2] = /^M([-\d.]+) ([-\d.]+)L([-\d.]+) ([-\d.]+)$/.exec(routes[index].d).map(Number);
        const [x, y] = row.from.sector === sector ? [x1, y1] : [x2, y2];
        const middle = middleOf(sector, end.hex);
        assert.ok(Math.abs(Math.hypot(x - middle.x, y - middle.y) - inset) < 3, `${routes[index].d} starts ${inset} from ${JSON.stringify(middle)}`);
      }
    }
    await opened.click('#routes li:first-child button');
    assert.equal((await stored(opened, sha)).routes.length, rows.length - 1);
    assert.equal(await opened.locator('#map-1 > g.campaign text.route-label', { hasText: 'Trade run' }).count(), 0);
    await opened.keyboard.press('Escape');
    await opened.focus('#viewport');
    await opened.keyboard.press('Meta+z');
    assert.equal((await stored(opened, sha)).routes[0].label, 'Trade run');
    assert.deepEqual(trouble, []);
    await context.close();
  });

  test('the browser keeps a campaign per listing over a reload, and says where it came from', async () => {
    const { page: opened, context, trouble } = await open(pages.a);
    assert.match(await opened.textContent('#campaign-source'), /new campaign/);
    await addPlayer(opened, 'Ada');
    await opened.reload();
    await opened.waitForSelector('.view.current');
    assert.match(await opened.textContent('#campaign-source'), /kept in this browser/);
    assert.equal(await opened.inputValue('#player-editor input[type="text"]'), 'Ada');
    // Another listing opened in the same browser has a campaign of its own.
    const other = await context.newPage();
    await other.goto(pages.b);
    await other.waitForSelector('.view.current');
    assert.equal(await other.locator('#player-editor li').count(), 0);
    await addPlayer(other, 'Bo');
    assert.deepEqual((await stored(other, fingerprint('b'))).players.map((player) => player.name), ['Bo']);
    assert.deepEqual((await stored(other, fingerprint('a'))).players.map((player) => player.name), ['Ada']);
    // A page korvanth-map wrote with a campaign starts from it; one with no fingerprint keeps nothing.
    const written = { ...emptyCampaign(fingerprint('c')), players: [{ name: 'Cy', colour: '#102030' }] };
    const fromPage = await context.newPage();
    await fromPage.goto(page('listing-c', { sha256: fingerprint('c'), campaign: written }));
    await fromPage.waitForSelector('.view.current');
    assert.match(await fromPage.textContent('#campaign-source'), /written into this page/);
    assert.equal(await fromPage.inputValue('#player-editor input[type="text"]'), 'Cy');
    const unknown = await context.newPage();
    await unknown.goto(page('listing-unknown'));
    await unknown.waitForSelector('.view.current');
    const kept = await unknown.evaluate(() => localStorage.length);
    await addPlayer(unknown, 'Dee');
    assert.equal(await unknown.evaluate(() => localStorage.length), kept);
    assert.match(await unknown.textContent('#campaign-source'), /keeps nothing/);
    assert.deepEqual(trouble, []);
    await context.close();
  });

  async function saved(opened) {
    const download = opened.waitForEvent('download');
    await opened.click('#save-campaign');
    const file = await download;
    assert.equal(file.suggestedFilename(), 'campaign.json');
    const path = join(folder, `saved-${Date.now()}.json`);
    await file.saveAs(path);
    return path;
  }

  async function openFile(opened, name, text) {
    await opened.setInputFiles('#campaign-file', { name, mimeType: 'application/json', buffer: Buffer.from(text) });
    await opened.waitForFunction(() => document.getElementById('campaign-message').textContent !== '');
    return opened.textContent('#campaign-message');
  }

  test('a campaign saved is the canonical file, and opened again gives the same campaign', async () => {
    const { page: opened, context, trouble } = await open(pages.a);
    const sha = fingerprint('a');
    await addPlayer(opened, 'Ada');
    await choose(opened, '2:0101');
    await type(opened, 'Notes', 'Far out');
    await choose(opened, '1:0502');
    await type(opened, 'Name', 'Vega');
    await form(opened).getByLabel('Owner').selectOption({ label: 'Ada' });
    await addRoute(opened, '1:0502', '2:0101', '');
    const path = await saved(opened);
    const file = JSON.parse(readFileSync(path, 'utf8'));
    assert.deepEqual(file, await stored(opened, sha));
    // Keys in the file's order, hexes in order with only what is not a default.
    assert.deepEqual(Object.keys(file), ['format', 'formatVersion', 'listing', 'players', 'hexes', 'routes']);
    assert.deepEqual(file.hexes, [{ sector: 1, hex: 37, name: 'Vega', owner: 'Ada' }, { sector: 2, hex: 1, notes: 'Far out' }]);
    assert.deepEqual(file.routes, [{ from: { sector: 1, hex: 37 }, to: { sector: 2, hex: 1 } }]);
    const drawing = async (at) => at.$$eval('#overview-map > g.campaign, #map-1 > g.campaign', (groups) => groups.map((group) => group.innerHTML));

    const { page: fresh, context: other } = await open(pages.a);
    assert.match(await openFile(fresh, 'campaign.json', readFileSync(path, 'utf8')), /^Opened campaign\.json/);
    assert.deepEqual(await stored(fresh, sha), file);
    await fresh.goto(`${pages.a}#sector-1`);
    await opened.goto(`${pages.a}#sector-1`);
    for (const at of [fresh, opened]) await at.waitForSelector('#sector-1.current');
    assert.deepEqual(await drawing(fresh), await drawing(opened));
    // A file as a person writes it: a coordinate for a hex, a colour in capitals, defaults
    // given; it is kept in the canonical form.
    const written = {
      format: 'korvanth-campaign', formatVersion: 1, listing: { quadrant: '1', run: 1, sha256: sha },
      players: [{ name: 'Ada', colour: '#A0B0C0' }],
      hexes: [{ sector: 2, coordinate: '0502', hex: 37, name: 'Rigel', notes: '', notesPublic: false, explorers: [] }, { sector: 1, hex: 2, explorers: ['Ada'] }],
      routes: [{ from: { sector: 2, coordinate: '0101' }, to: { sector: 1, hex: 2 }, label: '' }],
    };
    await openFile(fresh, 'by-hand.json', JSON.stringify(written));
    assert.deepEqual(await stored(fresh, sha), {
      ...emptyCampaign(sha),
      players: [{ name: 'Ada', colour: '#a0b0c0' }],
      hexes: [{ sector: 1, hex: 2, explorers: ['Ada'] }, { sector: 2, hex: 37, name: 'Rigel' }],
      routes: [{ from: { sector: 2, hex: 1 }, to: { sector: 1, hex: 2 } }],
    });
    // Opening is a change like any other.
    await fresh.click('#undo');
    assert.deepEqual(await stored(fresh, sha), file);
    assert.deepEqual(trouble, []);
    await other.close();
    await context.close();
  });

  // Each file of `cases` ({ name, bytes, field, says }) opened is refused, the message
  // naming its field and saying why, and the campaign stays as it was.
  async function refusesEach(opened, sha, cases) {
    const before = await stored(opened, sha);
    for (const { name, bytes, field, says } of cases) {
      await opened.evaluate(() => { document.getElementById('campaign-message').textContent = ''; });
      await opened.setInputFiles('#campaign-file', { name: 'bad.json', mimeType: 'application/json', buffer: bytes });
      await opened.waitForFunction(() => document.getElementById('campaign-message').textContent !== '');
      const said = await opened.textContent('#campaign-message');
      const prefix = field ? `bad.json: ${field}: ` : 'bad.json: ';
      assert.ok(said.startsWith(prefix) && said.endsWith('The campaign is as it was.'), `${name}: ${said}`);
      assert.ok(said.includes(says), `${name}: ${said} says "${says}"`);
      assert.deepEqual(await stored(opened, sha), before, name);
    }
  }

  // A good file, and what each wrong one changes in it, the field its refusal names and
  // what it says. korvanth-map's own table of wrong files is read below where it is.
  const goodFile = (sha256) => ({
    format: 'korvanth-campaign', formatVersion: 1, listing: { quadrant: '1', run: 1, sha256 },
    players: [{ name: 'Ada', colour: '#c03020' }],
    hexes: [{ sector: 1, hex: 37, name: 'Vega', owner: 'Ada', explorers: ['Ada'] }],
    routes: [{ from: { sector: 1, hex: 37 }, to: { sector: 2, hex: 1 }, label: 'Run' }],
  });
  const badFiles = [
    ['another listing', (file) => { file.listing.sha256 = fingerprint('b'); }, 'listing.sha256',
      'the campaign is of quadrant 1, run 1, sha256 bbbbbbbbbbbb, but the listing is quadrant 1, run 1, sha256 aaaaaaaaaaaa'],
    ['another run', (file) => { file.listing.run = 2; }, 'listing.run', 'run 2, sha256 aaaaaaaaaaaa, but the listing is'],
    ['a newer format', (file) => { file.formatVersion = 2; }, 'formatVersion', 'newer korvanth-map'],
    ['an unknown owner', (file) => { file.hexes[0].owner = 'Cy'; }, 'hexes[0].owner', '"Cy" is not one of the players'],
    ['a name too long in bytes', (file) => { file.players[0].name = '\u00e9'.repeat(33); file.hexes = []; }, 'players[0].name', '66 bytes'],
    ['a label too long', (file) => { file.routes[0].label = 'x'.repeat(4097); }, 'routes[0].label', '4097 bytes'],
    ['notes with a bell', (file) => { file.hexes[0].notes = 'a\u0007b'; }, 'hexes[0].notes', 'U+0007'],
    ['a coordinate of the columns numbering', (file) => { file.hexes[0].coordinate = '0205'; }, 'hexes[0].coordinate', 'is hex 130 under --numbering rows, not hex 37'],
  ];

  test('a file of another listing or a wrong one is refused, naming the field, and the campaign stays', async () => {
    const { page: opened, context, trouble } = await open(pages.a);
    const sha = fingerprint('a');
    assert.match(await openFile(opened, 'good.json', JSON.stringify(goodFile(sha))), /^Opened/);
    await refusesEach(opened, sha, [
      ...badFiles.map(([name, spoil, field, says]) => {
        const file = goodFile(sha);
        spoil(file);
        return { name, bytes: Buffer.from(JSON.stringify(file)), field, says };
      }),
      { name: 'not JSON', bytes: Buffer.from('{"format": '), field: '', says: 'not JSON' },
      { name: 'not UTF-8', bytes: Buffer.from([0x7b, 0xff, 0x7d]), field: '', says: 'not UTF-8' },
    ]);
    assert.equal(await opened.inputValue('#player-editor input[type="text"]'), 'Ada');
    assert.deepEqual(trouble, []);
    await context.close();
  });

  // korvanth-map's table of wrong campaign files, for a listing of quadrant 3 in two sectors.
  const wrongFiles = new URL('../../campaign/bad_campaigns.json', import.meta.url);
  test('the viewer refuses every file korvanth-map refuses, naming the same field', {
    skip: existsSync(wrongFiles) ? false : 'tests/campaign/bad_campaigns.json is not here',
  }, async () => {
    const three = scratch();
    generate(three, discReplies({ quadrant: 3, sectors: 2 }));
    convert(three, ['--quiet', '--no-seed', 'quad.dat']);
    const sha = fingerprint('c');
    const address = patchedPage(join(three, 'quad-map', 'index.html'), 'index.html', (data) => {
      data.listing = { quadrant: '3', run: 1, sha256: sha };
      data.campaign = null;
      data.player = null;
      data.geometry.campaign ??= layout;
    });
    const { page: opened, context, trouble } = await open(address);
    const table = JSON.parse(readFileSync(wrongFiles, 'utf8'));
    await refusesEach(opened, sha, table.map(({ why, field, says, campaign }) => ({
      name: why, field, says, bytes: Buffer.from(JSON.stringify(campaign).replaceAll('@sha256@', sha)),
    })));
    assert.deepEqual(trouble, []);
    await context.close();
  });

  // No script of a text ran, and the page grew no element a text could have made.
  async function harmless(opened, trouble) {
    assert.deepEqual(trouble, []);
    const made = await opened.evaluate(() => ({
      images: document.querySelectorAll('img').length,
      scripts: [...document.querySelectorAll('script')].filter((script) => !script.type || script.type === 'text/javascript').length,
      handlers: document.querySelectorAll('[onerror]').length,
      links: [...document.querySelectorAll('a[href]')].filter((link) => /^\s*javascript:/i.test(link.getAttribute('href'))).length,
    }));
    assert.deepEqual(made, { images: 0, scripts: 1, handlers: 0, links: 0 });
  }

  async function shownAsTyped(opened) {
    for (const [index, text] of hostile.entries()) {
      assert.equal(await opened.inputValue(`#player-editor li:nth-child(${index + 1}) input[type="text"]`), text);
    }
    await choose(opened, '1:0101');
    assert.deepEqual(await detailsOf(opened).then(({ name, owner, notes }) => [name, owner, notes]), [hostile[0], hostile[1], hostile.join('\n')]);
    assert.deepEqual(await opened.$$eval('#map-1 > g.campaign text', (texts) => texts.map((text) => text.textContent)),
      [`${hostile[2]} \u00b7 1 hex`, hostile[0]]);
    assert.equal(await opened.textContent('#routes [data-route]'), `${hostile[2]}: sector 1 hex 1 to sector 1 hex 33 \u00b7 1 hex`);
  }

  test('hostile names, notes and players typed in or opened stay text', async () => {
    const { page: opened, context, trouble } = await open(pages.a);
    for (const name of hostile) await addPlayer(opened, name);
    await choose(opened, '1:0101');
    await type(opened, 'Name', hostile[0]);
    await type(opened, 'Notes', hostile.join('\n'));
    await form(opened).getByLabel('Owner').selectOption({ label: hostile[1] });
    await addRoute(opened, '1:0101', '1:0102', hostile[2]);
    await shownAsTyped(opened);
    await harmless(opened, trouble);
    const path = await saved(opened);

    const { page: fresh, context: other, trouble: freshTrouble } = await open(pages.a);
    await openFile(fresh, 'hostile.json', readFileSync(path, 'utf8'));
    await shownAsTyped(fresh);
    await harmless(fresh, freshTrouble);
    // A player's map made from the same campaign.
    const { page: player, context: third, trouble: playerTrouble } = await open(
      page('player-hostile', { campaign: JSON.parse(readFileSync(path, 'utf8')), player: hostile[1] }));
    assert.equal(await player.textContent('h1'), `Quadrant 1 \u00b7 ${hostile[1]}'s map`);
    await harmless(player, playerTrouble);
    for (const each of [other, third, context]) await each.close();
  });

  // A quadrant of nine sectors in each numbering, for distances across all of it.
  function ninePages() {
    const nine = scratch();
    generate(nine, discReplies({ sectors: 9 }));
    return Object.fromEntries(['rows', 'columns'].map((numbering) => {
      convert(nine, ['--quiet', '--no-seed', '--numbering', numbering, '-o', numbering, 'quad.dat']);
      return [numbering, patchedPage(join(nine, numbering, 'index.html'), 'index.html', (data) => { data.geometry.campaign ??= layout; })];
    }));
  }

  test('the distance between two hexes is the fewest steps across the quadrant, for every pair of the table', async () => {
    const addresses = ninePages();
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    for (const numbering of ['rows', 'columns']) {
      const { page: opened, trouble } = await open(addresses[numbering], context);
      for (const row of hexDistanceTable().filter((each) => each.numbering === numbering)) {
        await choose(opened, `${row.from.sector}:#${row.from.hex}`);
        await opened.click('#details button:text-is("Measure from here")');
        await choose(opened, `${row.to.sector}:#${row.to.hex}`);
        assert.equal(await opened.textContent('#details .distance'),
          `${hexes(row.hexes)} from sector ${row.from.sector} hex ${row.from.hex} to sector ${row.to.sector} hex ${row.to.hex}`);
        await opened.click('#details button:text-is("Stop measuring")');
        assert.equal(await opened.locator('#details .distance').count(), 0);
      }
      assert.deepEqual(trouble, []);
    }
    await context.close();
  });

  test('Alt or Shift and a click, or a long press, measures from the hex chosen', async () => {
    const onScreen = (opened, sector, hex) => opened.evaluate(({ id, x, y }) => {
      const point = new DOMPoint(x, y).matrixTransform(document.getElementById(id).getScreenCTM());
      return { x: point.x, y: point.y };
    }, { id: `sector-${sector}`, ...middleOf(sector, hex) });
    const { page: opened, context, trouble } = await open(`${pages.a}#sector-1`);
    await opened.waitForSelector('#sector-1.current');
    // Pairs of the table from one hex of the first sector.
    const pairs = hexDistanceTable().filter((row) => row.numbering === 'rows' && row.from.sector === 1 && row.from.hex === 2 && row.to.sector === 1);
    assert.ok(pairs.length >= 2);
    const at = await onScreen(opened, 1, 2);
    await opened.mouse.click(at.x, at.y);
    for (const [modifier, row] of [['Alt', pairs[0]], ['Shift', pairs[1]]]) {
      const words = `${hexes(row.hexes)} from sector 1 hex 2 to sector 1 hex ${row.to.hex}`;
      const far = await onScreen(opened, 1, row.to.hex);
      await opened.keyboard.down(modifier);
      await opened.mouse.click(far.x, far.y);
      await opened.keyboard.up(modifier);
      assert.equal(await opened.textContent('#details .distance'), words, modifier);
      assert.equal(await opened.locator('#sector-1 .measured').count(), 1);
    }
    // A plain click starts afresh.
    await opened.mouse.click(at.x, at.y);
    assert.equal(await opened.locator('#details .distance').count(), 0);
    await context.close();

    const touch = await browser.newContext({ viewport: { width: 1280, height: 900 }, hasTouch: true, isMobile: true });
    const { page: tapped, trouble: tapTrouble } = await open(`${pages.a}#sector-1`, touch);
    const session = await touch.newCDPSession(tapped);
    const press = async (point, held) => {
      await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...point, id: 0 }] });
      await tapped.waitForTimeout(held);
      await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    await press(await onScreen(tapped, 1, 1), 0);
    await tapped.waitForSelector('#details .measure-controls');
    await press(await onScreen(tapped, 1, 2), 800);
    await tapped.locator('#details .distance').waitFor();
    assert.equal(await tapped.textContent('#details .distance'), '1 hex from sector 1 hex 1 to sector 1 hex 2');
    assert.equal((await detailsOf(tapped)).hex, '2');
    assert.deepEqual([...trouble, ...tapTrouble], []);
    await touch.close();
  });

  // korvanth-map's drawing of a campaign and the viewer's, element by element: classes,
  // colours, words, where the words stand, and each path's length and bounds.
  const drawnShapes = `(group) => [...group.querySelectorAll('*')].map((shape) => {
    const round = (value) => Math.round(value * 10) / 10;
    const seen = { tag: shape.tagName, classes: shape.getAttribute('class'), stroke: shape.getAttribute('stroke') };
    if (shape.tagName === 'text') Object.assign(seen, { words: shape.textContent, y: Number(shape.getAttribute('y')), x: Number(shape.firstElementChild.getAttribute('x')) });
    if (shape.tagName === 'path') {
      const box = shape.getBBox();
      Object.assign(seen, { length: round(shape.getTotalLength()), box: [box.x, box.y, box.width, box.height].map(round) });
    }
    if (shape.tagName === 'rect') seen.rect = ['x', 'y', 'width', 'height'].map((name) => Number(shape.getAttribute(name)));
    return seen;
  })`;

  const canCampaign = !skip && convert(process.cwd(), ['--help']).includes('--campaign');
  test('the viewer draws a campaign as korvanth-map draws it', { skip: canCampaign ? false : 'korvanth-map has no --campaign here' }, async () => {
    const drawn = join(folder, 'drawn');
    const sha256 = createHash('sha256').update(readFileSync(join(folder, 'quad.dat'))).digest('hex');
    const file = {
      format: 'korvanth-campaign', formatVersion: 1, listing: { quadrant: '1', run: 1, sha256 },
      players: [{ name: 'Ada', colour: '#c03020' }, { name: 'Bo', colour: '#2060c0' }],
      hexes: [{ sector: 1, hex: 101, name: 'Vega', owner: 'Ada' }, { sector: 1, hex: 300, owner: 'Ada' }, { sector: 2, hex: 2, name: 'Rigel', owner: 'Bo' }],
      routes: [{ from: { sector: 1, hex: 101 }, to: { sector: 1, hex: 300 }, label: 'Supply' }, { from: { sector: 1, hex: 101 }, to: { sector: 2, hex: 2 } }],
    };
    writeFileSync(join(folder, 'campaign.json'), JSON.stringify(file));
    convert(folder, ['--quiet', '--no-seed', '--campaign', 'campaign.json', '-o', drawn, 'quad.dat']);
    const { page: opened, context, trouble } = await open(pathToFileURL(join(drawn, 'index.html')).href);
    const written = readFileSync(join(drawn, 'index.html'), 'utf8');
    // The overview as the page was written, before the viewer drew it again.
    const [overview] = /<svg id="overview"[\s\S]*?<\/svg>/.exec(written);
    const asWritten = (svgText, selector) => opened.evaluate(`(() => {
      const parsed = new DOMParser().parseFromString(${JSON.stringify(svgText)}, 'image/svg+xml');
      const into = document.querySelector(${JSON.stringify(selector)});
      const groups = [...parsed.querySelectorAll('g.campaign')].map((group) => {
        const moved = document.importNode(group, true);
        const holder = document.createElementNS('http://www.w3.org/2000/svg', 'g');
        const parent = group.parentNode.getAttribute && group.parentNode.getAttribute('transform');
        if (parent) holder.setAttribute('transform', parent);
        holder.append(moved);
        into.append(holder);
        const shapes = (${drawnShapes})(moved);
        holder.remove();
        return shapes;
      });
      return groups;
    })()`);
    const live = (selector) => opened.evaluate(`[...document.querySelectorAll(${JSON.stringify(selector)})].map(${drawnShapes})`);
    assert.deepEqual(await live('#overview-map g.campaign'),
      await asWritten(overview.replace('<svg', '<svg xmlns="http://www.w3.org/2000/svg"'), '#overview-map'));
    for (const sector of [1, 2]) {
      await opened.goto(`${pathToFileURL(join(drawn, 'index.html')).href}#sector-${sector}`);
      await opened.waitForSelector(`#sector-${sector}.current`);
      const picture = readFileSync(join(drawn, `sector-${sector}.svg`), 'utf8');
      assert.deepEqual(await live(`#map-${sector} > g.campaign`), await asWritten(picture, `#map-${sector}`), `sector ${sector}`);
    }
    assert.deepEqual(trouble, []);
    await context.close();
  });

  test("a player's map shows the campaign, says whose it is, and edits and keeps nothing", async () => {
    const campaign = {
      ...emptyCampaign(''),
      players: [{ name: 'Ada', colour: '#c03020' }],
      hexes: [{ sector: 1, hex: 1, name: 'Home', owner: 'Ada', notes: 'Open to all', notesPublic: true, explorers: ['Ada'] }],
    };
    const { page: opened, context, trouble } = await open(page('player-ada', { campaign, player: 'Ada' }));
    assert.equal(await opened.textContent('h1'), "Quadrant 1 \u00b7 Ada's map");
    assert.equal(await opened.title(), "Quadrant 1 \u00b7 Ada's map");
    assert.equal(await opened.isVisible('#campaign'), false);
    await choose(opened, '1:0101');
    const shown = await detailsOf(opened);
    assert.deepEqual([shown.name, shown.owner, shown.notes], ['Home', 'Ada', 'Open to all']);
    assert.equal(await opened.locator('#details input, #details select, #details textarea, #details form').count(), 0);
    assert.equal(await opened.textContent('#map-1 > g.campaign text.hex-name'), 'Home');
    await opened.focus('#viewport');
    await opened.keyboard.press('Control+z');
    assert.equal(await opened.textContent('#map-1 > g.campaign text.hex-name'), 'Home');
    assert.equal(await opened.evaluate(() => localStorage.length), 0);
    assert.deepEqual(trouble, []);
    await context.close();
  });

  test('in a frame, the viewer tells the page around it the campaign at start and on each change', async () => {
    const parent = join(maps, 'around.html');
    writeFileSync(parent, `<!DOCTYPE html><html><body><script>window.told = [];
addEventListener('message', (event) => { if (event.data && event.data.korvanthCampaign) told.push(event.data.korvanthCampaign); });
</script><iframe src="listing-b.html" title="maps" width="1200" height="800"></iframe></body></html>`);
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    const opened = await context.newPage();
    await opened.goto(pathToFileURL(parent).href);
    await opened.waitForFunction(() => window.told.length === 1);
    assert.deepEqual(await opened.evaluate(() => window.told[0]), emptyCampaign(fingerprint('b')));
    const frame = opened.frame({ url: /listing-b\.html/ });
    await addPlayer(frame, 'Ada');
    await opened.waitForFunction(() => window.told.length === 2);
    assert.deepEqual(await opened.evaluate(() => window.told[1].players.map((player) => player.name)), ['Ada']);
    await context.close();
  });
});
