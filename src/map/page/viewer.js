// The index page's viewer: one map at a time, panned and zoomed by changing its view box;
// what a hex holds, worked out from the page's own data; a hex found by its number or its
// coordinate. Everything it needs is in this page, so it works from a file with no server.
'use strict';
(() => {
  const data = JSON.parse(document.getElementById('@id_mapData@').textContent);
  const geometry = data.geometry;
  const viewport = document.getElementById('@id_viewport@');
  const details = document.getElementById('@id_details@');
  const findForm = document.getElementById('@id_find@');
  const findBox = document.getElementById('@id_findBox@');
  const drawerButton = document.getElementById('@id_drawerButton@');
  const letters = 'ABCDEFGHIJKLMNOP';
  const maxZoom = 24;
  const dragThreshold = 4;

  // The overview is in the page; what every sector map shares, each sector map and
  // the printed pages wait as text until first needed.
  function unpack(id, parent) {
    const holder = document.getElementById(id);
    if (!holder) return false;
    holder.remove();
    parent.insertAdjacentHTML('beforeend', holder.textContent);
    return true;
  }

  const views = new Map();
  function register(svg) {
    const [x, y, w, h] = svg.getAttribute('viewBox').trim().split(/\s+/).map(Number);
    const view = { svg, full: { x, y, w, h }, box: { x, y, w, h }, sector: Number(svg.dataset.sector) || 0 };
    views.set(svg.id, view);
    return view;
  }
  register(document.getElementById('@id_overview@'));

  function viewFor(id) {
    if (views.has(id)) return views.get(id);
    unpack('@id_sharedParts@', document.body);
    if (!unpack(`${id}@id_templateSuffix@`, viewport)) return null;
    const view = register(document.getElementById(id));
    drawSectorCampaign(view);
    return view;
  }

  // The printed pages draw every sector map again by reference, so all are made first.
  window.addEventListener('beforeprint', () => {
    for (const sector of data.sectors) viewFor(`@id_sectorPrefix@${sector.sector}`);
    unpack('@id_printTemplate@', document.body);
  });

  const sectors = new Map(data.sectors.map((sector) => [sector.sector, sector]));
  let current = null;
  let selected = null;  // { sector, column, row }

  // ---- hexes: numbers, places, coordinates

  function placeOf(hex) {
    const along = (hex - 1) % geometry.side + 1;
    const across = Math.floor((hex - 1) / geometry.side) + 1;
    return data.numbering === 'rows' ? { column: along, row: across } : { column: across, row: along };
  }

  function numberAt(column, row) {
    return data.numbering === 'rows' ? (row - 1) * geometry.side + column : (column - 1) * geometry.side + row;
  }

  function centreOf(column, row) {
    return {
      x: geometry.left + geometry.radius + geometry.columnStep * (column - 1),
      y: geometry.top + geometry.halfHeight * (2 * (row - 1) + 1 + ((column - 1) % 2)),
    };
  }

  const twoDigits = (value) => String(value).padStart(2, '0');
  const coordinateOf = (column, row) => twoDigits(column) + twoDigits(row);

  function subsectorOf(column, row) {
    const size = geometry.side / 4;
    return letters[Math.floor((row - 1) / size) * 4 + Math.floor((column - 1) / size)];
  }

  // The hexes tile the plane, so the hex under a point is the one whose centre is nearest.
  function hexAtPoint(point) {
    let best = null;
    let bestDistance = Infinity;
    const nearColumn = Math.round((point.x - geometry.left - geometry.radius) / geometry.columnStep) + 1;
    for (let column = nearColumn - 1; column <= nearColumn + 1; column++) {
      if (column < 1 || column > geometry.side) continue;
      const nearRow = Math.round(((point.y - geometry.top) / geometry.halfHeight - 1 - ((column - 1) % 2)) / 2) + 1;
      for (let row = nearRow - 1; row <= nearRow + 1; row++) {
        if (row < 1 || row > geometry.side) continue;
        const centre = centreOf(column, row);
        const distance = (centre.x - point.x) ** 2 + (centre.y - point.y) ** 2;
        if (distance < bestDistance) {
          bestDistance = distance;
          best = { column, row };
        }
      }
    }
    return best && bestDistance <= geometry.radius ** 2 ? best : null;
  }

  // ---- the details panel

  function field(list, term, name, text) {
    const dt = document.createElement('dt');
    dt.textContent = term;
    const dd = document.createElement('dd');
    dd.dataset.field = name;
    dd.textContent = text;
    list.append(dt, dd);
  }

  function hexFacts(sectorNumber, column, row) {
    const sector = sectors.get(sectorNumber);
    const hex = numberAt(column, row);
    const list = document.createElement('dl');
    field(list, 'Hex', 'hex', String(hex));
    field(list, 'Coordinate', 'coordinate', coordinateOf(column, row));
    field(list, 'Subsector', 'subsector', subsectorOf(column, row));
    field(list, 'Column, row', 'place', `${column}, ${row}`);
    const cell = sector.cells[hex - 1];
    if (cell === 's') {
      const planets = sector.systems[hex];
      field(list, 'Holds', 'kind', planets.length === 1 ? 'a system of 1 planet' : `a system of ${planets.length} planets`);
      planets.forEach(([value, moons], index) => {
        field(list, `Planet ${index + 1}`, `planet-${index + 1}`,
          `value ${value}, ${moons} ${moons === 1 ? 'moon' : 'moons'}`);
      });
    } else if (cell === 'u') {
      field(list, 'Holds', 'kind', 'unexplored');
    } else {
      field(list, 'Holds', 'kind', 'terrain');
      field(list, 'Terrain', 'terrain', data.terrain[parseInt(cell, 16)]);
    }
    campaignFacts(list, sectorNumber, hex);
    return list;
  }

  // The chosen hex shows the campaign's tools under its facts; a hex pointed at, its facts.
  function describe(sectorNumber, column, row) {
    const hex = numberAt(column, row);
    const heading = document.createElement('h2');
    heading.textContent = `Sector ${sectorNumber} \u00b7 hex ${hex}`;
    const chosen = selected && selected.sector === sectorNumber && selected.column === column && selected.row === row;
    details.replaceChildren(heading, hexFacts(sectorNumber, column, row), ...(chosen ? chosenHexTools(sectorNumber, hex) : []));
    details.dataset.hex = chosen ? `${sectorNumber}:${hex}` : '';
  }

  function tell(text, className) {
    const heading = document.createElement('h2');
    heading.textContent = 'Details';
    const paragraph = document.createElement('p');
    paragraph.className = className;
    paragraph.textContent = text;
    details.replaceChildren(heading, paragraph);
    details.dataset.hex = '';
  }

  function describeSelection() {
    if (selected) {
      describe(selected.sector, selected.column, selected.row);
    } else {
      tell('Point at a hex, click or tap it, or go to it with Shift and the arrow keys; find a hex by its number or its coordinate. Alt or Shift and a click, or a long press, gives the distance from the hex chosen.', 'hint');
    }
  }

  // The chosen hex again, unless the panel shows it already: its form keeps what is typed.
  function showSelection() {
    if (selected && details.dataset.hex === `${selected.sector}:${numberAt(selected.column, selected.row)}`) return;
    describeSelection();
  }

  function ring(sectorNumber, column, row, className) {
    const view = viewFor(`@id_sectorPrefix@${sectorNumber}`);
    const path = document.createElementNS('http://www.w3.org/2000/svg', 'path');
    const { x, y } = centreOf(column, row);
    const r = geometry.radius;
    const h = geometry.halfHeight;
    path.setAttribute('class', className);
    path.setAttribute('d', `M${x - r} ${y}L${x - r / 2} ${y - h}H${x + r / 2}L${x + r} ${y}L${x + r / 2} ${y + h}H${x - r / 2}Z`);
    view.svg.append(path);
  }

  function select(sectorNumber, column, row) {
    selected = { sector: sectorNumber, column, row };
    for (const view of views.values()) {
      for (const old of view.svg.querySelectorAll('.selection, .measured')) old.remove();
    }
    if (measureFrom) ring(measureFrom.sector, measureFrom.column, measureFrom.row, 'measured');
    ring(sectorNumber, column, row, 'selection');
    describeSelection();
    if (drawerFolds()) openDrawer(true);
  }

  // ---- the campaign beside the listing: players, what the game master says of hexes,
  // routes. The state is the campaign file's own form, so that what is kept in the
  // browser, saved and opened are one text; every change keeps the state before it for undo.

  const campaignLayout = geometry.campaign ?? null;
  const listing = data.listing ?? { quadrant: data.quadrant, run: 1, sha256: '' };
  const playerMap = typeof data.player === 'string' ? data.player : null;
  const editable = playerMap === null;
  const storageKey = editable && listing.sha256 ? `korvanth-campaign:${listing.sha256}` : null;
  const campaignFormat = 'korvanth-campaign';
  const campaignVersion = 1;
  const nameLimit = 64;
  const textLimit = 4096;
  const notesLimit = 65536;
  const colourPattern = /^#[0-9a-fA-F]{6}$/;
  const newColours = ['#c03020', '#2060c0', '#208040', '#a06010', '#7030a0', '#108080', '#b02070', '#505050'];

  const hexKey = (sector, hex) => `${sector}:${hex}`;
  const hexText = (sector, hex) => `sector ${sector} hex ${hex}`;
  const hexesText = (count) => (count === 1 ? '1 hex' : `${count} hexes`);

  // From hex to hex in the whole quadrant, its sectors three by three edge to edge: the
  // fewest steps between neighbours, every even column standing half a hex lower.
  function quadrantPosition(sector, hex) {
    const { column, row } = placeOf(hex);
    const slot = sector - 1;
    return { column: (slot % 3) * geometry.side + column, row: Math.floor(slot / 3) * geometry.side + row };
  }

  function hexDistance(from, to) {
    const cube = ({ sector, hex }) => {
      const at = quadrantPosition(sector, hex);
      const x = at.column - 1;
      const z = at.row - 1 - (x - (x & 1)) / 2;
      return [x, z, -x - z];
    };
    const a = cube(from);
    const b = cube(to);
    return Math.max(...a.map((value, axis) => Math.abs(value - b[axis])));
  }

  // The campaign in its file's canonical form: keys in the file's order, hexes by sector
  // then hex with only what differs from the defaults, routes and players as given.
  function canonical(state) {
    const hexes = [...state.hexes.values()]
      .filter((note) => note.name || note.owner !== null || note.notes || note.notesPublic || note.explorers.length)
      .sort((a, b) => a.sector - b.sector || a.hex - b.hex)
      .map((note) => {
        const out = { sector: note.sector, hex: note.hex };
        if (note.name) out.name = note.name;
        if (note.owner !== null) out.owner = note.owner;
        if (note.notes) out.notes = note.notes;
        if (note.notesPublic) out.notesPublic = true;
        if (note.explorers.length) out.explorers = [...note.explorers];
        return out;
      });
    return {
      format: campaignFormat,
      formatVersion: campaignVersion,
      listing: { quadrant: listing.quadrant, run: listing.run, sha256: listing.sha256 },
      players: state.players.map(({ name, colour }) => ({ name, colour })),
      hexes,
      routes: state.routes.map(({ from, to, label }) => {
        const out = { from: { sector: from.sector, hex: from.hex }, to: { sector: to.sector, hex: to.hex } };
        if (label) out.label = label;
        return out;
      }),
    };
  }

  // A campaign file's object checked as korvanth-map checks it, in the same order and
  // words: the state, or the field at fault (its JSON path) and why.
  class CampaignRefusal extends Error {}
  const refuse = (path, why) => { throw new CampaignRefusal(path ? `${path}: ${why}` : why); };
  const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
  const byteLength = (text) => new TextEncoder().encode(text).length;
  const longestQuote = 64;
  const shownDigits = 12;
  const has = (object, key) => Object.prototype.hasOwnProperty.call(object, key);

  // A text of the file as a message shows it, in JSON's quotes, cut short when long.
  function quoted(text) {
    const bytes = new TextEncoder().encode(text);
    if (bytes.length <= longestQuote) return JSON.stringify(text);
    let end = longestQuote;
    while (end > 0 && (bytes[end] & 0xc0) === 0x80) end--;
    const shown = JSON.stringify(new TextDecoder().decode(bytes.subarray(0, end)));
    return `${shown.slice(0, -1)}..."`;
  }
  const fieldPath = (path, key) => (!/^[A-Za-z0-9_]+$/.test(key) ? `${path}[${quoted(key)}]` : path ? `${path}.${key}` : key);
  const itemPath = (path, index) => `${path}[${index}]`;
  const described = (value) => (isObject(value) ? 'an object' : Array.isArray(value) ? 'an array'
    : typeof value === 'string' ? quoted(value) : JSON.stringify(value));
  const wrongType = (path, expected, value) => refuse(path, `${expected} is expected, not ${described(value)}`);

  const readObject = (path, value) => (isObject(value) ? value : wrongType(path, 'an object', value));
  const readArray = (path, value) => (Array.isArray(value) ? value : wrongType(path, 'an array', value));
  const readWhole = (path, value) => (Number.isInteger(value) ? value : wrongType(path, 'a whole number', value));
  const readFlag = (path, value) => (typeof value === 'boolean' ? value : wrongType(path, 'true or false', value));

  function knownFields(path, object, known, what) {
    for (const key of Object.keys(object)) {
      if (!known.includes(key)) refuse(fieldPath(path, key), `not a field of ${what}`);
    }
  }

  function requiredFields(path, object, required) {
    for (const key of required) {
      if (!has(object, key)) refuse(fieldPath(path, key), 'missing');
    }
  }

  // A text of at most `longest` bytes without control characters (C0, DEL and C1), but
  // for line feeds and tabs where `lines`.
  function readText(path, value, longest, lines = false) {
    if (typeof value !== 'string') wrongType(path, 'a string', value);
    const bytes = byteLength(value);
    if (bytes > longest) refuse(path, `${bytes} bytes is longer than the ${longest} this text may hold`);
    for (const character of value) {
      const code = character.codePointAt(0);
      if (lines && (character === '\n' || character === '\t')) continue;
      if (code < 0x20 || (code >= 0x7f && code <= 0x9f)) {
        refuse(path, `holds the control character U+${code.toString(16).toUpperCase().padStart(4, '0')}`);
      }
    }
    return value;
  }

  function readHexPlace(path, object) {
    if (!has(object, 'sector')) refuse(fieldPath(path, 'sector'), 'missing');
    const sector = readWhole(fieldPath(path, 'sector'), object.sector);
    if (!sectors.has(sector)) refuse(fieldPath(path, 'sector'), `the listing has no sector ${JSON.stringify(object.sector)}`);
    if (!has(object, 'hex') && !has(object, 'coordinate')) refuse(path, 'neither hex nor coordinate is given');
    const hexes = geometry.side * geometry.side;
    let hex = 0;
    if (has(object, 'hex')) {
      hex = readWhole(fieldPath(path, 'hex'), object.hex);
      if (hex < 1 || hex > hexes) refuse(fieldPath(path, 'hex'), `${JSON.stringify(object.hex)} is not a hex number from 1 to ${hexes}`);
    }
    if (has(object, 'coordinate')) {
      const typed = object.coordinate;
      if (typeof typed !== 'string') wrongType(fieldPath(path, 'coordinate'), 'a string', typed);
      const match = /^(\d\d)(\d\d)$/.exec(typed);
      const column = match ? Number(match[1]) : 0;
      const row = match ? Number(match[2]) : 0;
      if (column < 1 || column > geometry.side || row < 1 || row > geometry.side) {
        refuse(fieldPath(path, 'coordinate'), `${quoted(typed)} is not a coordinate CCRR of the map (column and row 01 to ${geometry.side})`);
      }
      const atCoordinate = numberAt(column, row);
      if (has(object, 'hex') && atCoordinate !== hex) {
        refuse(fieldPath(path, 'coordinate'), `${quoted(typed)} is hex ${atCoordinate} under --numbering ${data.numbering}, not hex ${hex}`);
      }
      hex = atCoordinate;
    }
    return { sector, hex };
  }

  const listingText = ({ quadrant, run, sha256 }) => `quadrant ${quadrant}, run ${run}, sha256 ${sha256.slice(0, shownDigits)}`;

  function readListing(root) {
    if (!has(root, 'listing')) refuse('listing', 'missing');
    const object = readObject('listing', root.listing);
    knownFields('listing', object, ['quadrant', 'run', 'sha256'], 'the listing');
    requiredFields('listing', object, ['quadrant', 'run', 'sha256']);
    if (typeof object.quadrant !== 'string') wrongType('listing.quadrant', 'a string', object.quadrant);
    const run = readWhole('listing.run', object.run);
    if (run < 1) refuse('listing.run', `${JSON.stringify(object.run)} is not a run, counted from 1`);
    if (typeof object.sha256 !== 'string') wrongType('listing.sha256', 'a string', object.sha256);
    // A player's map knows no fingerprint, nor does its campaign.
    const neither = object.sha256 === '' && listing.sha256 === '';
    if (!neither && !/^[0-9a-f]{64}$/.test(object.sha256)) refuse('listing.sha256', `${quoted(object.sha256)} is not 64 lower-case hexadecimal digits`);
    // A page that does not know its listing's fingerprint can hold it to the rest only.
    const differing = object.quadrant !== listing.quadrant ? 'listing.quadrant'
      : run !== listing.run ? 'listing.run'
        : listing.sha256 && object.sha256 !== listing.sha256 ? 'listing.sha256' : null;
    if (differing) refuse(differing, `the campaign is of ${listingText(object)}, but the listing is ${listingText(listing)}`);
  }

  function readCampaign(root) {
    readObject('', root);
    knownFields('', root, ['format', 'formatVersion', 'listing', 'players', 'hexes', 'routes'], 'a campaign');
    if (!has(root, 'format')) refuse('format', 'missing');
    if (typeof root.format !== 'string') wrongType('format', 'a string', root.format);
    if (root.format !== campaignFormat) refuse('format', `${described(root.format)} is not "${campaignFormat}": this is no campaign file`);
    if (!has(root, 'formatVersion')) refuse('formatVersion', 'missing');
    const version = readWhole('formatVersion', root.formatVersion);
    if (version > campaignVersion) refuse('formatVersion', `${JSON.stringify(version)} is not ${campaignVersion}: the file was made by a newer korvanth-map`);
    if (version !== campaignVersion) refuse('formatVersion', `${JSON.stringify(version)} is not ${campaignVersion}`);
    readListing(root);

    const state = { players: [], hexes: new Map(), routes: [] };
    const names = new Set();
    if (has(root, 'players')) {
      readArray('players', root.players).forEach((value, index) => {
        const path = itemPath('players', index);
        const object = readObject(path, value);
        knownFields(path, object, ['name', 'colour'], 'a player');
        requiredFields(path, object, ['name', 'colour']);
        const name = readText(fieldPath(path, 'name'), object.name, nameLimit);
        if (!name) refuse(fieldPath(path, 'name'), "a player's name cannot be empty");
        if (names.has(name)) refuse(fieldPath(path, 'name'), `${quoted(name)} is given twice`);
        names.add(name);
        const colour = object.colour;
        if (typeof colour !== 'string') wrongType(fieldPath(path, 'colour'), 'a string', colour);
        if (!colourPattern.test(colour)) refuse(fieldPath(path, 'colour'), `${quoted(colour)} is not a colour #rrggbb`);
        state.players.push({ name, colour: colour.toLowerCase() });
      });
    }
    const readPlayer = (path, value) => {
      if (typeof value !== 'string') wrongType(path, 'a string', value);
      if (!names.has(value)) refuse(path, `${described(value)} is not one of the players`);
      return value;
    };

    if (has(root, 'hexes')) {
      const firstAt = new Map();
      readArray('hexes', root.hexes).forEach((value, index) => {
        const path = itemPath('hexes', index);
        const object = readObject(path, value);
        knownFields(path, object, ['sector', 'hex', 'coordinate', 'name', 'owner', 'notes', 'notesPublic', 'explorers'], 'a hex');
        const { sector, hex } = readHexPlace(path, object);
        const key = hexKey(sector, hex);
        if (firstAt.has(key)) refuse(path, `sector ${sector}, hex ${hex} is given twice, first as ${itemPath('hexes', firstAt.get(key))}`);
        firstAt.set(key, index);
        const note = { sector, hex, name: '', owner: null, notes: '', notesPublic: false, explorers: [] };
        if (has(object, 'name')) note.name = readText(fieldPath(path, 'name'), object.name, textLimit);
        if (has(object, 'owner')) note.owner = readPlayer(fieldPath(path, 'owner'), object.owner);
        if (has(object, 'notes')) note.notes = readText(fieldPath(path, 'notes'), object.notes, notesLimit, true);
        if (has(object, 'notesPublic')) note.notesPublic = readFlag(fieldPath(path, 'notesPublic'), object.notesPublic);
        if (has(object, 'explorers')) {
          const explorersPath = fieldPath(path, 'explorers');
          readArray(explorersPath, object.explorers).forEach((explorer, at) => {
            readPlayer(itemPath(explorersPath, at), explorer);
            if (note.explorers.includes(explorer)) refuse(itemPath(explorersPath, at), `${described(explorer)} is given twice`);
            note.explorers.push(explorer);
          });
        }
        state.hexes.set(key, note);
      });
    }

    if (has(root, 'routes')) {
      readArray('routes', root.routes).forEach((value, index) => {
        const path = itemPath('routes', index);
        const object = readObject(path, value);
        knownFields(path, object, ['from', 'to', 'label'], 'a route');
        const [from, to] = ['from', 'to'].map((end) => {
          const endPath = fieldPath(path, end);
          if (!has(object, end)) refuse(endPath, 'missing');
          const place = readObject(endPath, object[end]);
          knownFields(endPath, place, ['sector', 'hex', 'coordinate'], "a route's end");
          return readHexPlace(endPath, place);
        });
        if (from.sector === to.sector && from.hex === to.hex) refuse(fieldPath(path, 'to'), 'the route ends where it starts');
        const label = has(object, 'label') ? readText(fieldPath(path, 'label'), object.label, textLimit) : '';
        state.routes.push({ from, to, label });
      });
    }
    return state;
  }

  // A file's bytes as a campaign, or the words of its refusal.
  function readCampaignFile(bytes) {
    let value;
    try {
      value = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes));
    } catch (error) {
      return { refusal: error instanceof TypeError ? 'not JSON: the text is not UTF-8' : `not JSON: ${error.message}` };
    }
    try {
      return { state: readCampaign(value) };
    } catch (error) {
      if (error instanceof CampaignRefusal) return { refusal: error.message };
      throw error;
    }
  }

  function emptyCampaign() {
    return { players: [], hexes: new Map(), routes: [] };
  }

  function startingCampaign() {
    if (storageKey) {
      try {
        const kept = localStorage.getItem(storageKey);
        if (kept !== null) {
          const read = readCampaignFile(new TextEncoder().encode(kept));
          if (read.state) return { state: read.state, source: 'The campaign kept in this browser for this listing.' };
        }
      } catch {
        // a browser that keeps nothing for a page opened from a file starts afresh
      }
    }
    if (data.campaign) {
      try {
        return { state: readCampaign(data.campaign), source: 'The campaign written into this page.' };
      } catch (error) {
        if (!(error instanceof CampaignRefusal)) throw error;
        return { state: emptyCampaign(), source: `A new campaign: the one written into this page is refused (${error.message}).` };
      }
    }
    return { state: emptyCampaign(), source: 'A new campaign: nothing is written of this listing yet.' };
  }

  const started = startingCampaign();
  let campaign = started.state;
  const undoStack = [];

  const campaignSection = document.getElementById('@id_campaign@');
  const campaignSource = document.getElementById('@id_campaignSource@');
  const campaignMessage = document.getElementById('@id_campaignMessage@');
  const undoButton = document.getElementById('@id_undo@');
  const playerList = document.getElementById('@id_playerEditor@');
  const routeList = document.getElementById('@id_routes@');

  function copyCampaign(state) {
    return {
      players: state.players.map((player) => ({ ...player })),
      hexes: new Map([...state.hexes].map(([key, note]) => [key, { ...note, explorers: [...note.explorers] }])),
      routes: state.routes.map((road) => ({ from: { ...road.from }, to: { ...road.to }, label: road.label })),
    };
  }

  // Every change goes through here: kept for undo, stored, drawn, told to the page around.
  function change(edit, { fromHexForm = false } = {}) {
    const before = copyCampaign(campaign);
    edit(campaign);
    if (JSON.stringify(canonical(before)) === JSON.stringify(canonical(campaign))) return;
    undoStack.push(before);
    campaignChanged(fromHexForm);
  }

  function undo() {
    if (!undoStack.length) return;
    campaign = undoStack.pop();
    campaignChanged(false);
  }

  function campaignChanged(fromHexForm) {
    keepCampaign();
    drawCampaign();
    listCampaign();
    if (fromHexForm) {
      refreshHexFacts();
    } else {
      describeSelection();
    }
  }

  function keepCampaign() {
    const text = JSON.stringify(canonical(campaign));
    if (storageKey) {
      try {
        localStorage.setItem(storageKey, text);
      } catch {
        campaignMessage.textContent = 'This browser keeps nothing for this page: save the campaign to keep it.';
      }
    }
    if (embedded) window.parent.postMessage({ korvanthCampaign: JSON.parse(text) }, '*');
  }

  function noteOf(sector, hex) {
    return campaign.hexes.get(hexKey(sector, hex)) ?? { sector, hex, name: '', owner: null, notes: '', notesPublic: false, explorers: [] };
  }

  function editNote(sector, hex, edit) {
    change((state) => {
      const note = { ...noteOf(sector, hex) };
      note.explorers = [...note.explorers];
      edit(note, state);
      state.hexes.set(hexKey(sector, hex), note);
    }, { fromHexForm: true });
  }

  // A player's name as the file allows it, or why not.
  function nameRefusal(name, others) {
    if (!name) return 'A player needs a name.';
    if (byteLength(name) > nameLimit) return `A player's name is at most ${nameLimit} bytes.`;
    // eslint-disable-next-line no-control-regex
    if (/[\u0000-\u001f\u007f]/.test(name)) return 'A name holds no control characters.';
    if (others.some((player) => player.name === name)) return `There is a player "${name}" already.`;
    return null;
  }

  function renamePlayer(index, name) {
    const old = campaign.players[index].name;
    const refusal = nameRefusal(name, campaign.players.filter((player, at) => at !== index));
    if (refusal) {
      campaignMessage.textContent = refusal;
      listCampaign();
      return;
    }
    change((state) => {
      state.players[index].name = name;
      for (const note of state.hexes.values()) {
        if (note.owner === old) note.owner = name;
        note.explorers = note.explorers.map((explorer) => (explorer === old ? name : explorer));
      }
    });
  }

  // ---- the campaign drawn over the maps, as korvanth-map draws it

  const svgNamespace = 'http://www.w3.org/2000/svg';
  function svgElement(name, attributes, textContent) {
    const element = document.createElementNS(svgNamespace, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (textContent !== undefined) element.textContent = textContent;
    return element;
  }
  const tenths = (value) => String(Math.round(value * 10) / 10);

  // A hex's centre in the units of a sector's map, for a hex of any sector: the quadrant's
  // sectors lie edge to edge, so a far hex is where its sector's place puts it.
  function centreFrom(sectorNumber, sector, hex) {
    const at = quadrantPosition(sector, hex);
    const origin = quadrantPosition(sectorNumber, numberAt(1, 1));
    const column = at.column - origin.column + 1;
    const row = at.row - origin.row + 1;
    return {
      x: geometry.left + geometry.radius + geometry.columnStep * (column - 1),
      y: geometry.top + geometry.halfHeight * (2 * (row - 1) + 1 + (((column - 1) % 2) + 2) % 2),
    };
  }

  function hexOutlinePath({ x, y }, radius) {
    const h = radius * (geometry.halfHeight / geometry.radius);
    return `M${tenths(x - radius)} ${tenths(y)}L${tenths(x - radius / 2)} ${tenths(y - h)}H${tenths(x + radius / 2)}` +
      `L${tenths(x + radius)} ${tenths(y)}L${tenths(x + radius / 2)} ${tenths(y + h)}H${tenths(x - radius / 2)}Z`;
  }

  // A label as the pictures write one: its baseline on the text, its middle on its piece.
  function labelText(className, x, y, words) {
    const label = svgElement('text', { class: className, y: tenths(y) });
    label.append(svgElement('tspan', { x: tenths(x) }, words));
    return label;
  }

  const checkedColour = (colour) => (colourPattern.test(colour) ? colour.toLowerCase() : null);

  // Each player's outlines as one path, in the players' order, the dashes that tell them
  // apart in black and white taken in turn.
  function ownerPaths(notes, place, more = '') {
    return campaign.players.flatMap((player, index) => {
      const colour = checkedColour(player.colour);
      const owned = notes.filter((note) => note.owner === player.name);
      if (!colour || !owned.length) return [];
      const classes = `owner d${index % campaignLayout.ownerDashes}${more ? ` ${more}` : ''}`;
      return [svgElement('path', { class: classes, stroke: colour, d: owned.map((note) => hexOutlinePath(place(note.sector, note.hex), campaignLayout.ownerRadius)).join('') })];
    });
  }

  const routeWords = (road) => {
    const length = hexesText(hexDistance(road.from, road.to));
    return road.label ? `${road.label} \u00b7 ${length}` : length;
  };

  // The middle of the piece of a line that the map shows, or of the whole line when it
  // shows none of it: where its label stands.
  function middleWithin(from, to, box) {
    let first = 0;
    let last = 1;
    const dx = to.x - from.x;
    const dy = to.y - from.y;
    const whole = { x: (from.x + to.x) / 2, y: (from.y + to.y) / 2 };
    for (const [step, room] of [[-dx, from.x - box.x], [dx, box.x + box.w - from.x], [-dy, from.y - box.y], [dy, box.y + box.h - from.y]]) {
      if (step === 0) {
        if (room < 0) return whole;
        continue;
      }
      const at = room / step;
      if (step < 0) first = Math.max(first, at);
      if (step > 0) last = Math.min(last, at);
    }
    if (first > last) return whole;
    const middle = (first + last) / 2;
    return { x: from.x + dx * middle, y: from.y + dy * middle };
  }

  // The hexes of a sector's map, which cut off a route's far end.
  const hexArea = {
    x: geometry.left,
    y: geometry.top,
    w: 2 * geometry.radius + geometry.columnStep * (geometry.side - 1),
    h: geometry.halfHeight * (2 * geometry.side + 1),
  };

  // A sector map's campaign: its routes cut off at the map's edge, its owners' outlines,
  // the routes' labels and the hexes' names.
  function sectorCampaignGroup(sectorNumber) {
    const group = svgElement('g', { class: 'campaign' });
    const place = (sector, hex) => centreFrom(sectorNumber, sector, hex);
    const routes = campaign.routes.filter((road) => road.from.sector === sectorNumber || road.to.sector === sectorNumber);
    const labels = [];
    if (routes.length) {
      const clipId = `campaign-clip-${sectorNumber}`;
      const clip = svgElement('clipPath', { id: clipId });
      clip.append(svgElement('rect', { x: tenths(hexArea.x), y: tenths(hexArea.y), width: tenths(hexArea.w), height: tenths(hexArea.h) }));
      const lines = svgElement('g', { 'clip-path': `url(#${clipId})` });
      for (const road of routes) {
        const from = place(road.from.sector, road.from.hex);
        const to = place(road.to.sector, road.to.hex);
        // The line stops short of each end's centre, as korvanth-map draws it.
        const inset = campaignLayout.routeEndInset / Math.hypot(to.x - from.x, to.y - from.y);
        const start = { x: from.x + (to.x - from.x) * inset, y: from.y + (to.y - from.y) * inset };
        const end = { x: to.x - (to.x - from.x) * inset, y: to.y - (to.y - from.y) * inset };
        lines.append(svgElement('path', { class: 'route', d: `M${tenths(start.x)} ${tenths(start.y)}L${tenths(end.x)} ${tenths(end.y)}` }));
        const middle = middleWithin(from, to, hexArea);
        labels.push(labelText('route-label', middle.x, middle.y - campaignLayout.routeLabelRise, routeWords(road)));
      }
      group.append(clip, lines);
    }
    const notes = [...campaign.hexes.values()].filter((note) => note.sector === sectorNumber).sort((a, b) => a.hex - b.hex);
    group.append(...ownerPaths(notes, place), ...labels);
    for (const note of notes) {
      if (!note.name) continue;
      const centre = place(note.sector, note.hex);
      group.append(labelText('hex-name', centre.x, centre.y + campaignLayout.nameDrop, note.name));
    }
    return group;
  }

  function drawSectorCampaign(view) {
    const map = view.svg.querySelector(`#map-${view.sector}`) ?? view.svg.querySelector('g');
    map.querySelector(':scope > g.campaign')?.remove();
    if (campaignLayout) map.append(sectorCampaignGroup(view.sector));
  }

  // The overview: each sector's owners in its own group, too small for names, and the
  // routes over all of them from sector to sector.
  function drawOverviewCampaign() {
    const overview = document.getElementById('overview-map');
    overview.querySelectorAll('g.campaign').forEach((group) => group.remove());
    const moves = new Map();
    for (const link of overview.querySelectorAll('a[href]')) {
      const number = Number(/(\d+)$/.exec(link.getAttribute('href'))?.[1]);
      const moved = link.querySelector('g[transform]');
      if (!moved || !sectors.has(number)) continue;
      const notes = [...campaign.hexes.values()].filter((note) => note.sector === number).sort((a, b) => a.hex - b.hex);
      const group = svgElement('g', { class: 'campaign' });
      group.append(...ownerPaths(notes, (sector, hex) => centreFrom(sector, sector, hex), 'oown'));
      moved.append(group);
      const { e, f } = moved.transform.baseVal.consolidate().matrix;
      moves.set(number, { x: e, y: f });
    }
    const place = (sector, hex) => {
      const { x, y } = centreFrom(sector, sector, hex);
      const move = moves.get(sector);
      return { x: x + move.x, y: y + move.y };
    };
    const routes = campaign.routes.filter((road) => moves.has(road.from.sector) && moves.has(road.to.sector));
    if (!routes.length) return;
    const group = svgElement('g', { class: 'campaign' });
    for (const road of routes) {
      const from = place(road.from.sector, road.from.hex);
      const to = place(road.to.sector, road.to.hex);
      group.append(svgElement('path', { class: 'route oroute', d: `M${tenths(from.x)} ${tenths(from.y)}L${tenths(to.x)} ${tenths(to.y)}` }));
    }
    overview.append(group);
  }

  // The legend's key of the players, each with the swatch of its outline, hidden while
  // there are none.
  function drawPlayerKey() {
    const list = document.getElementById('@id_players@');
    list.hidden = !campaign.players.length;
    list.previousElementSibling.hidden = list.hidden;
    list.replaceChildren(...campaign.players.map((player, index) => {
      const item = document.createElement('li');
      const swatch = svgElement('svg', { width: '16', height: '16', viewBox: '-9 -9 18 18', 'aria-hidden': 'true' });
      const colour = checkedColour(player.colour);
      if (colour) swatch.append(svgElement('path', { class: `owner d${index % campaignLayout.ownerDashes}`, stroke: colour, d: hexOutlinePath({ x: 0, y: 0 }, 7) }));
      item.append(swatch, player.name);
      return item;
    }));
  }

  function drawCampaign() {
    if (!campaignLayout) return;
    drawOverviewCampaign();
    drawPlayerKey();
    for (const view of views.values()) {
      if (view.sector) drawSectorCampaign(view);
    }
  }

  // ---- the campaign's lists beside the map: players and routes

  function listCampaign() {
    undoButton.disabled = undoStack.length === 0;
    const players = campaign.players.map((player, index) => {
      const item = document.createElement('li');
      if (!editable) {
        item.textContent = player.name;
        return item;
      }
      const name = document.createElement('input');
      name.type = 'text';
      name.value = player.name;
      name.maxLength = nameLimit;
      name.setAttribute('aria-label', `Name of player ${index + 1}`);
      name.addEventListener('change', () => renamePlayer(index, name.value.trim()));
      const colour = document.createElement('input');
      colour.type = 'color';
      colour.value = colourPattern.test(player.colour) ? player.colour : '#000000';
      colour.setAttribute('aria-label', `Colour of player ${index + 1}`);
      colour.addEventListener('change', () => {
        if (colourPattern.test(colour.value)) change((state) => { state.players[index].colour = colour.value.toLowerCase(); });
      });
      item.append(colour, ' ', name);
      return item;
    });
    playerList.replaceChildren(...players);
    const routes = campaign.routes.map((road, index) => {
      const item = document.createElement('li');
      const words = `${hexText(road.from.sector, road.from.hex)} to ${hexText(road.to.sector, road.to.hex)} \u00b7 ${hexesText(hexDistance(road.from, road.to))}`;
      const line = document.createElement('span');
      line.dataset.route = String(index);
      line.textContent = road.label ? `${road.label}: ${words}` : words;
      item.append(line);
      if (editable) {
        const remove = document.createElement('button');
        remove.type = 'button';
        remove.textContent = 'Remove';
        remove.setAttribute('aria-label', `Remove route ${index + 1}`);
        remove.addEventListener('click', () => change((state) => { state.routes.splice(index, 1); }));
        item.append(' ', remove);
      }
      return item;
    });
    routeList.replaceChildren(...routes);
  }

  // ---- a hex's campaign in the details panel: what is said of it, and on the game
  // master's map the form that edits it

  let measureFrom = null;  // { sector, column, row }: the first hex of a distance
  let routeFrom = null;    // { sector, hex }: where a route being made starts

  function campaignFacts(list, sector, hex) {
    const note = campaign.hexes.get(hexKey(sector, hex));
    if (!note) return;
    if (note.name) field(list, 'Name', 'name', note.name);
    if (note.owner !== null) field(list, 'Owner', 'owner', note.owner);
    if (note.notes) field(list, editable && !note.notesPublic ? 'Notes (private)' : 'Notes', 'notes', note.notes);
    // A player's map shows only hexes its player explored.
    if (editable && note.explorers.length) field(list, 'Explored by', 'explorers', note.explorers.join(', '));
  }

  function refreshHexFacts() {
    const list = details.querySelector(':scope > dl');
    if (!list || !selected || details.dataset.hex !== `${selected.sector}:${numberAt(selected.column, selected.row)}`) {
      describeSelection();
      return;
    }
    list.replaceWith(hexFacts(selected.sector, selected.column, selected.row));
  }

  let formCount = 0;
  function labelled(words, control) {
    const label = document.createElement('label');
    const id = `campaign-field-${++formCount}`;
    control.id = id;
    label.htmlFor = id;
    label.textContent = words;
    return [label, control];
  }

  function button(words, action) {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = words;
    element.addEventListener('click', action);
    return element;
  }

  function hexForm(sector, hex) {
    const note = noteOf(sector, hex);
    const form = document.createElement('form');
    form.className = 'hex-form';
    form.setAttribute('aria-label', `Campaign of ${hexText(sector, hex)}`);
    form.addEventListener('submit', (event) => event.preventDefault());

    const name = document.createElement('input');
    name.type = 'text';
    name.name = 'name';
    name.value = note.name;
    name.autocomplete = 'off';
    name.addEventListener('change', () => {
      if (byteLength(name.value) <= textLimit) editNote(sector, hex, (edited) => { edited.name = name.value.replace(/[\u0000-\u001f\u007f]/g, ''); });
    });

    const owner = document.createElement('select');
    owner.name = 'owner';
    const none = document.createElement('option');
    none.value = '';
    none.textContent = 'none';
    owner.append(none);
    campaign.players.forEach((player, index) => {
      const option = document.createElement('option');
      option.value = String(index);
      option.textContent = player.name;
      option.selected = player.name === note.owner;
      owner.append(option);
    });
    owner.addEventListener('change', () => {
      editNote(sector, hex, (edited, state) => { edited.owner = owner.value === '' ? null : state.players[Number(owner.value)].name; });
    });

    const notes = document.createElement('textarea');
    notes.name = 'notes';
    notes.rows = 3;
    notes.value = note.notes;
    notes.addEventListener('change', () => {
      if (byteLength(notes.value) <= notesLimit) editNote(sector, hex, (edited) => { edited.notes = notes.value.replace(/[\u0000-\u0008\u000b-\u001f\u007f]/g, ''); });
    });

    const open = document.createElement('input');
    open.type = 'checkbox';
    open.name = 'notesPublic';
    open.checked = note.notesPublic;
    open.addEventListener('change', () => editNote(sector, hex, (edited) => { edited.notesPublic = open.checked; }));
    const [openLabel] = labelled('', open);
    openLabel.append(open, ' Notes public');

    form.append(...labelled('Name', name), ...labelled('Owner', owner), ...labelled('Notes', notes), openLabel);

    if (campaign.players.length) {
      const explorers = document.createElement('fieldset');
      const legend = document.createElement('legend');
      legend.textContent = 'Explored by';
      explorers.append(legend);
      for (const player of campaign.players) {
        const box = document.createElement('input');
        box.type = 'checkbox';
        box.checked = note.explorers.includes(player.name);
        box.addEventListener('change', () => editNote(sector, hex, (edited, state) => {
          const chosen = new Set(edited.explorers);
          if (box.checked) chosen.add(player.name); else chosen.delete(player.name);
          edited.explorers = state.players.map((each) => each.name).filter((each) => chosen.has(each));
        }));
        const [label] = labelled('', box);
        label.append(box, ` ${player.name}`);
        explorers.append(label);
      }
      form.append(explorers);
    }
    form.append(routeControls(sector, hex));
    return form;
  }

  function routeControls(sector, hex) {
    const holder = document.createElement('div');
    holder.className = 'route-controls';
    if (!routeFrom) {
      holder.append(button('Start a route', () => {
        routeFrom = { sector, hex };
        describeSelection();
        details.querySelector('.route-controls button')?.focus();
      }));
      return holder;
    }
    const words = document.createElement('p');
    if (routeFrom.sector === sector && routeFrom.hex === hex) {
      words.textContent = 'A route starts here: choose the hex it goes to.';
      holder.append(words, button('Cancel the route', () => { routeFrom = null; describeSelection(); }));
      return holder;
    }
    const to = { sector, hex };
    words.textContent = `A route from ${hexText(routeFrom.sector, routeFrom.hex)} to here, ${hexesText(hexDistance(routeFrom, to))}.`;
    const label = document.createElement('input');
    label.type = 'text';
    label.name = 'routeLabel';
    label.autocomplete = 'off';
    const add = button('Add the route', () => {
      const from = routeFrom;
      const words = label.value.replace(/[\u0000-\u001f\u007f]/g, '');
      if (byteLength(words) > textLimit) return;
      routeFrom = null;
      change((state) => { state.routes.push({ from, to, label: words }); });
    });
    holder.append(words, ...labelled('Label of the route', label), add, button('Cancel the route', () => { routeFrom = null; describeSelection(); }));
    return holder;
  }

  function measureWords(sector, hex) {
    const first = { sector: measureFrom.sector, hex: numberAt(measureFrom.column, measureFrom.row) };
    const words = document.createElement('p');
    words.className = 'distance';
    words.textContent = `${hexesText(hexDistance(first, { sector, hex }))} from ${hexText(first.sector, first.hex)} to ${hexText(sector, hex)}`;
    return words;
  }

  // What the panel adds below the facts of the chosen hex.
  function chosenHexTools(sector, hex) {
    const tools = [];
    if (measureFrom) tools.push(measureWords(sector, hex));
    const measuring = document.createElement('div');
    measuring.className = 'measure-controls';
    measuring.append(measureFrom
      ? button('Stop measuring', () => { measureFrom = null; select(selected.sector, selected.column, selected.row); })
      : button('Measure from here', () => { measureFrom = { ...selected }; select(selected.sector, selected.column, selected.row); }));
    tools.push(measuring);
    if (editable) tools.push(hexForm(sector, hex));
    return tools;
  }

  // Alt or Shift and a click, or a long press, picks the far hex of a distance from the
  // hex chosen before.
  function measureTo(sectorNumber, column, row) {
    if (!measureFrom && selected) measureFrom = { ...selected };
    select(sectorNumber, column, row);
  }

  // ---- saving and opening the campaign's file

  function saveCampaign() {
    const blob = new Blob([`${JSON.stringify(canonical(campaign), null, 2)}\n`], { type: 'application/json' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'campaign.json';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  async function openCampaign(file) {
    const read = readCampaignFile(new Uint8Array(await file.arrayBuffer()));
    if (read.refusal) {
      campaignMessage.textContent = `${file.name}: ${read.refusal}. The campaign is as it was.`;
      campaignMessage.className = 'missing';
      return;
    }
    campaignMessage.textContent = `Opened ${file.name}.`;
    campaignMessage.className = '';
    change((state) => Object.assign(state, read.state));
  }

  function startCampaign() {
    if (!editable) {
      // As korvanth-map writes them on a player's map; said again for a page opened with a
      // player's campaign.
      const whose = `Quadrant ${data.quadrant} \u00b7 ${playerMap}'s map`;
      document.querySelector('h1').textContent = whose;
      document.title = whose;
    } else {
      campaignSection.hidden = false;
      campaignSource.textContent = storageKey ? started.source
        : `${started.source} This page has no fingerprint of its listing, so the browser keeps nothing: save the campaign to keep it.`;
      undoButton.addEventListener('click', undo);
      document.getElementById('@id_saveCampaign@').addEventListener('click', saveCampaign);
      const fileBox = document.getElementById('@id_campaignFile@');
      document.getElementById('@id_openCampaign@').addEventListener('click', () => fileBox.click());
      fileBox.addEventListener('change', () => {
        if (fileBox.files[0]) openCampaign(fileBox.files[0]);
        fileBox.value = '';
      });
      const newPlayer = document.getElementById('@id_newPlayer@');
      document.getElementById('@id_addPlayer@').addEventListener('submit', (event) => {
        event.preventDefault();
        const name = newPlayer.value.trim();
        const refusal = nameRefusal(name, campaign.players);
        campaignMessage.textContent = refusal ?? '';
        if (refusal) return;
        newPlayer.value = '';
        change((state) => { state.players.push({ name, colour: newColours[state.players.length % newColours.length] }); });
      });
      document.addEventListener('keydown', (event) => {
        if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.key.toLowerCase() !== 'z') return;
        if (event.target.closest('input, textarea, select, [contenteditable]')) return;
        event.preventDefault();
        undo();
      });
    }
    listCampaign();
    drawCampaign();
    if (embedded) window.parent.postMessage({ korvanthCampaign: canonical(campaign) }, '*');
  }

  // ---- the address: the map shown and the hex chosen, "#sector=2&hex=0502", so that a
  // link opens that hex; in a page that holds the viewer in a frame, that page keeps it

  const embedded = window.parent !== window;

  function placeOfView() {
    const sectorNumber = current ? current.sector : 0;
    const hex = selected && selected.sector === sectorNumber ? coordinateOf(selected.column, selected.row) : null;
    return { sector: sectorNumber, hex };
  }

  function placeAddress() {
    const { sector: sectorNumber, hex } = placeOfView();
    if (!sectorNumber) return '#@id_overview@';
    return hex ? `#sector=${sectorNumber}&hex=${hex}` : `#sector=${sectorNumber}`;
  }

  function keepPlace(push) {
    const address = placeAddress();
    if (embedded) window.parent.postMessage({ korvanthPlace: placeOfView() }, '*');
    if (location.hash === address) return;
    try {
      history[push ? 'pushState' : 'replaceState'](null, '', address);
    } catch {
      // a document without an address of its own keeps none
    }
  }

  // "sector=2&hex=0502" (or a hex number), or a view's id such as "sector-2".
  function readPlace(hash) {
    const fields = new Map(hash.split('&').map((field) => {
      const equals = field.indexOf('=');
      return equals < 0 ? [field, ''] : [field.slice(0, equals), field.slice(equals + 1)];
    }));
    const sectorNumber = Number(fields.get('sector'));
    if (!Number.isInteger(sectorNumber) || !sectors.has(sectorNumber)) return { view: hash.split('&')[0] };
    return { view: `@id_sectorPrefix@${sectorNumber}`, sector: sectorNumber, hex: fields.get('hex') };
  }

  // ---- the drawer of a narrow screen: the details, the legend and the totals under a
  // button, so that the map has the width. The style sheet alone says when it folds.

  function drawerFolds() {
    return getComputedStyle(drawerButton).display !== 'none';
  }

  function openDrawer(open) {
    document.body.classList.toggle('drawer-open', open);
    drawerButton.setAttribute('aria-expanded', String(open));
  }

  drawerButton.addEventListener('click', () => openDrawer(!document.body.classList.contains('drawer-open')));
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape' || !document.body.classList.contains('drawer-open') || !drawerFolds()) return;
    openDrawer(false);
    drawerButton.focus();
  });

  // ---- pan and zoom, by the view box of the map shown

  function applyBox(view) {
    const { x, y, w, h } = view.box;
    view.svg.setAttribute('viewBox', `${x} ${y} ${w} ${h}`);
  }

  function keepInside(view) {
    const { full, box } = view;
    box.w = Math.min(full.w, Math.max(full.w / maxZoom, box.w));
    box.h = full.h * (box.w / full.w);
    box.x = Math.min(full.x + full.w - box.w / 2, Math.max(full.x - box.w / 2, box.x));
    box.y = Math.min(full.y + full.h - box.h / 2, Math.max(full.y - box.h / 2, box.y));
    applyBox(view);
  }

  function toMap(view, clientX, clientY) {
    return new DOMPoint(clientX, clientY).matrixTransform(view.svg.getScreenCTM().inverse());
  }

  function viewportCentre() {
    const rect = viewport.getBoundingClientRect();
    return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
  }

  function zoomBy(factor, clientX, clientY) {
    const view = current;
    const pivot = toMap(view, clientX, clientY);
    const box = view.box;
    const width = Math.min(view.full.w, Math.max(view.full.w / maxZoom, box.w / factor));
    const applied = box.w / width;
    if (applied === 1) return;
    box.x = pivot.x - (pivot.x - box.x) / applied;
    box.y = pivot.y - (pivot.y - box.y) / applied;
    box.w = width;
    keepInside(view);
  }

  function panBy(dx, dy) {
    const scale = current.svg.getScreenCTM().a;
    current.box.x -= dx / scale;
    current.box.y -= dy / scale;
    keepInside(current);
  }

  function centreOn(view, point, width) {
    view.box.w = width;
    view.box.h = view.full.h * (width / view.full.w);
    view.box.x = point.x - view.box.w / 2;
    view.box.y = point.y - view.box.h / 2;
    keepInside(view);
  }

  function fit() {
    current.box = { ...current.full };
    applyBox(current);
  }

  // ---- which map is shown

  function show(id) {
    const view = (/^@id_sectorPrefix@\d+$/.test(id) && viewFor(id)) || views.get('@id_overview@');
    if (current === view) return;
    if (current) current.svg.classList.remove('current');
    current = view;
    view.svg.classList.add('current');
    for (const link of document.querySelectorAll('#@id_views@ a')) {
      if (link.getAttribute('href') === `#${view.svg.id}`) {
        link.setAttribute('aria-current', 'page');
      } else {
        link.removeAttribute('aria-current');
      }
    }
  }

  // A place with a hex selects it as the search finds it.
  function route(hash = location.hash.slice(1)) {
    const place = readPlace(hash);
    if (place.hex) {
      find(`${place.sector}:${place.hex}`, false);
      return;
    }
    show(place.view);
    if (embedded) keepPlace(false);
  }

  // ---- finding a hex: "37" or "#1024" is a hex number, four digits are a coordinate,
  // and "2:37" or "2 0502" names the sector as well

  function find(text, push = true) {
    const match = /^\s*(?:(\d+)\s*[:/ ]\s*)?(#)?(\d{1,4})\s*$/.exec(text);
    if (!match) return tell(`"${text.trim()}" is no hex: give a hex number, a coordinate such as 0502, or sector:hex.`, 'missing');
    const sectorNumber = match[1] ? Number(match[1]) : (current.sector || data.sectors[0].sector);
    if (!sectors.has(sectorNumber)) return tell(`This quadrant has no sector ${sectorNumber}.`, 'missing');
    const digits = match[3];
    let place = null;
    if (!match[2] && digits.length === 4) {
      const column = Number(digits.slice(0, 2));
      const row = Number(digits.slice(2));
      if (column >= 1 && column <= geometry.side && row >= 1 && row <= geometry.side) place = { column, row };
    }
    if (!place) {
      const hex = Number(digits);
      if (hex < 1 || hex > geometry.side * geometry.side) {
        return tell(`No hex ${digits}: hexes are numbered 1 to ${geometry.side * geometry.side}, coordinates run from 0101 to 3232.`, 'missing');
      }
      place = placeOf(hex);
    }
    const id = `@id_sectorPrefix@${sectorNumber}`;
    show(id);
    select(sectorNumber, place.column, place.row);
    centreOn(current, centreOf(place.column, place.row), current.full.w / 6);
    keepPlace(push);
  }

  // ---- from hex to hex by the keys: Shift and an arrow key move the chosen hex, or
  // choose the one in the middle of the view, and the view follows it

  const hexSteps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

  function stepSelection(key) {
    if (!current.sector) return;
    const within = (value) => Math.min(geometry.side, Math.max(1, value));
    let place;
    if (selected && selected.sector === current.sector) {
      const [columns, rows] = hexSteps[key];
      place = { column: within(selected.column + columns), row: within(selected.row + rows) };
    } else {
      const middle = viewportCentre();
      place = hexAtPoint(toMap(current, middle.x, middle.y)) ?? { column: geometry.side / 2, row: geometry.side / 2 };
    }
    select(current.sector, place.column, place.row);
    keepPlace(false);
    const centre = centreOf(place.column, place.row);
    const { x, y, w, h } = current.box;
    const margin = geometry.radius;
    if (centre.x - margin < x || centre.x + margin > x + w || centre.y - margin < y || centre.y + margin > y + h) {
      centreOn(current, centre, w);
    }
  }

  // ---- input

  let drag = null;
  let justDragged = false;

  // Two fingers on the map pinch: the map zooms by how far apart they move, about their
  // middle, and follows the middle as it moves. Its events go no further than here.
  const touches = new Map();  // pointer id: { x, y }
  let pinch = null;           // { distance, x, y } when last seen

  function pinchNow() {
    const [a, b] = [...touches.values()];
    return { distance: Math.hypot(a.x - b.x, a.y - b.y), x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
  }

  viewport.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch') return;
    touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (touches.size !== 2) return;
    pinch = pinchNow();
    drag = null;
    event.stopImmediatePropagation();
  });

  viewport.addEventListener('pointermove', (event) => {
    if (!touches.has(event.pointerId)) return;
    touches.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (!pinch || touches.size !== 2) return;
    event.stopImmediatePropagation();
    const now = pinchNow();
    if (pinch.distance > 0 && now.distance > 0) zoomBy(now.distance / pinch.distance, now.x, now.y);
    panBy(now.x - pinch.x, now.y - pinch.y);
    pinch = now;
  });

  function liftTouch(event) {
    if (!touches.delete(event.pointerId) || !pinch) return;
    event.stopImmediatePropagation();
    pinch = null;
    // The finger left on the map goes on moving it, as a drag that is no tap.
    for (const [pointer, at] of touches) drag = { ...at, moved: true, pointer };
  }
  viewport.addEventListener('pointerup', liftTouch);
  viewport.addEventListener('pointercancel', liftTouch);

  viewport.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    drag = { x: event.clientX, y: event.clientY, moved: false, pointer: event.pointerId };
    viewport.focus({ preventScroll: true });
  });

  viewport.addEventListener('pointermove', (event) => {
    if (drag && drag.pointer === event.pointerId) {
      if (!drag.moved && Math.hypot(event.clientX - drag.x, event.clientY - drag.y) < dragThreshold) return;
      if (!drag.moved) {
        drag.moved = true;
        viewport.setPointerCapture(event.pointerId);
        viewport.classList.add('dragging');
      }
      panBy(event.clientX - drag.x, event.clientY - drag.y);
      drag.x = event.clientX;
      drag.y = event.clientY;
      return;
    }
    if (!current.sector) return;
    // What is being typed into the chosen hex's form stays until it is done.
    if (details.contains(document.activeElement) && document.activeElement.matches('input, textarea, select')) return;
    const hex = hexAtPoint(toMap(current, event.clientX, event.clientY));
    if (hex && !(selected && selected.sector === current.sector && selected.column === hex.column && selected.row === hex.row)) {
      describe(current.sector, hex.column, hex.row);
    } else {
      showSelection();
    }
  });

  function endDrag(event) {
    if (!drag || drag.pointer !== event.pointerId) return;
    // A mouse's drag ends in a click, a finger's does not.
    justDragged = drag.moved && event.pointerType !== 'touch';
    drag = null;
    viewport.classList.remove('dragging');
  }
  viewport.addEventListener('pointerup', endDrag);
  viewport.addEventListener('pointercancel', endDrag);
  viewport.addEventListener('pointerleave', () => {
    if (!drag && !(details.contains(document.activeElement) && document.activeElement.matches('input, textarea, select'))) showSelection();
  });

  // A finger held still on a hex for a while picks the far hex of a distance.
  const longPress = 500;
  let pressing = null;  // { timer, x, y, pointer }
  let pressedLong = false;
  function endPress() {
    if (pressing) clearTimeout(pressing.timer);
    pressing = null;
  }
  viewport.addEventListener('pointerdown', (event) => {
    endPress();
    if (event.pointerType !== 'touch' || !current.sector) return;
    const at = { x: event.clientX, y: event.clientY, pointer: event.pointerId };
    pressing = {
      ...at,
      pointer: event.pointerId,
      timer: setTimeout(() => {
        pressing = null;
        if (touches.size !== 1 || !touches.has(at.pointer) || (drag && drag.moved)) return;
        const hex = hexAtPoint(toMap(current, at.x, at.y));
        if (!hex) return;
        pressedLong = true;
        measureTo(current.sector, hex.column, hex.row);
        keepPlace(false);
      }, longPress),
    };
  });
  viewport.addEventListener('pointermove', (event) => {
    if (pressing && pressing.pointer === event.pointerId && Math.hypot(event.clientX - pressing.x, event.clientY - pressing.y) >= dragThreshold) endPress();
  });
  viewport.addEventListener('pointerup', endPress);
  viewport.addEventListener('pointercancel', endPress);
  viewport.addEventListener('contextmenu', (event) => {
    if (pressedLong) event.preventDefault();
  });

  // A drag ends in a click on what lies under it, which must not follow a link or select.
  viewport.addEventListener('click', (event) => {
    if (justDragged) {
      justDragged = false;
      event.preventDefault();
      event.stopPropagation();
      return;
    }
    if (pressedLong) {
      pressedLong = false;
      event.preventDefault();
      return;
    }
    if (!current.sector) return;
    const hex = hexAtPoint(toMap(current, event.clientX, event.clientY));
    if (!hex) return;
    if (event.altKey || event.shiftKey) {
      measureTo(current.sector, hex.column, hex.row);
    } else {
      measureFrom = null;
      select(current.sector, hex.column, hex.row);
    }
    keepPlace(false);
  }, true);

  viewport.addEventListener('wheel', (event) => {
    event.preventDefault();
    const lines = event.deltaMode === 1 ? 16 : 1;
    zoomBy(Math.exp(-event.deltaY * lines * 0.002), event.clientX, event.clientY);
  }, { passive: false });

  const keyActions = {
    '+': () => zoomBy(1.5, viewportCentre().x, viewportCentre().y),
    '=': () => zoomBy(1.5, viewportCentre().x, viewportCentre().y),
    '-': () => zoomBy(1 / 1.5, viewportCentre().x, viewportCentre().y),
    '0': fit,
    ArrowLeft: () => panBy(viewport.clientWidth / 8, 0),
    ArrowRight: () => panBy(-viewport.clientWidth / 8, 0),
    ArrowUp: () => panBy(0, viewport.clientHeight / 8),
    ArrowDown: () => panBy(0, -viewport.clientHeight / 8),
    '/': () => findBox.focus(),
  };
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.target.closest('input, select, textarea, button')) return;
    if (event.shiftKey && hexSteps[event.key]) {
      event.preventDefault();
      stepSelection(event.key);
      return;
    }
    const action = keyActions[event.key];
    if (!action) return;
    event.preventDefault();
    action();
  });

  for (const button of document.querySelectorAll('#@id_zoom@ button')) {
    button.addEventListener('click', () => {
      const centre = viewportCentre();
      if (button.dataset.zoom === 'in') zoomBy(1.5, centre.x, centre.y);
      if (button.dataset.zoom === 'out') zoomBy(1 / 1.5, centre.x, centre.y);
      if (button.dataset.zoom === 'fit') fit();
    });
  }

  for (const box of document.querySelectorAll('#@id_layers@ input')) {
    box.addEventListener('change', () => {
      viewport.style.setProperty(`--${box.name}-layer`, box.checked ? 'inline' : 'none');
    });
  }

  // Black and white is its own style sheet, on for every medium it is switched on for: the
  // screen when the page was written so (it then starts on for all), paper as the switch says.
  const monoStyle = document.getElementById('@id_monoStyle@');
  const monoOnScreen = monoStyle.media === 'all';
  const printMono = document.querySelector('#@id_printMono@ input');
  printMono.addEventListener('change', () => {
    const media = [monoOnScreen ? 'screen' : '', printMono.checked ? 'print' : ''].filter(Boolean);
    monoStyle.media = media.length === 0 ? 'not all' : media.join(', ');
  });

  findForm.addEventListener('submit', (event) => {
    event.preventDefault();
    find(findBox.value);
  });

  // The link of the place shown; where the clipboard is not to be had, the link is shown
  // chosen, to be copied by hand.
  const copyButton = document.getElementById('@id_copyLink@');
  const copyNote = document.getElementById('@id_copyNote@');
  copyButton.hidden = embedded;
  copyNote.hidden = embedded;
  copyButton.addEventListener('click', async () => {
    keepPlace(false);
    const link = location.href;
    try {
      await navigator.clipboard.writeText(link);
      copyNote.textContent = 'Link copied.';
    } catch {
      const box = document.createElement('input');
      box.readOnly = true;
      box.value = link;
      box.setAttribute('aria-label', 'Link to this place');
      copyNote.replaceChildren(box);
      box.select();
    }
  });

  // The page around the frame sends the place of its own address.
  window.addEventListener('message', (event) => {
    if (event.source === window.parent && typeof event.data?.korvanthShow === 'string') route(event.data.korvanthShow);
  });

  window.addEventListener('hashchange', () => route());
  startCampaign();
  describeSelection();
  route();
})();
