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
    return register(document.getElementById(id));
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

  function describe(sectorNumber, column, row) {
    const sector = sectors.get(sectorNumber);
    const hex = numberAt(column, row);
    const heading = document.createElement('h2');
    heading.textContent = `Sector ${sectorNumber} \u00b7 hex ${hex}`;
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
    details.replaceChildren(heading, list);
  }

  function tell(text, className) {
    const heading = document.createElement('h2');
    heading.textContent = 'Details';
    const paragraph = document.createElement('p');
    paragraph.className = className;
    paragraph.textContent = text;
    details.replaceChildren(heading, paragraph);
  }

  function describeSelection() {
    if (selected) {
      describe(selected.sector, selected.column, selected.row);
    } else {
      tell('Point at a hex, click or tap it, or go to it with Shift and the arrow keys; find a hex by its number or its coordinate.', 'hint');
    }
  }

  function select(sectorNumber, column, row) {
    selected = { sector: sectorNumber, column, row };
    for (const view of views.values()) {
      const ring = view.svg.querySelector('.selection');
      if (ring) ring.remove();
    }
    const view = viewFor(`@id_sectorPrefix@${sectorNumber}`);
    const ring = document.createElementNS('http://www.w3.org/2000/svg', 'path');
    const { x, y } = centreOf(column, row);
    const r = geometry.radius;
    const h = geometry.halfHeight;
    ring.setAttribute('class', 'selection');
    ring.setAttribute('d', `M${x - r} ${y}L${x - r / 2} ${y - h}H${x + r / 2}L${x + r} ${y}L${x + r / 2} ${y + h}H${x - r / 2}Z`);
    view.svg.append(ring);
    describeSelection();
    if (drawerFolds()) openDrawer(true);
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
    const hex = hexAtPoint(toMap(current, event.clientX, event.clientY));
    if (hex) {
      describe(current.sector, hex.column, hex.row);
    } else {
      describeSelection();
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
    if (!drag) describeSelection();
  });

  // A drag ends in a click on what lies under it, which must not follow a link or select.
  viewport.addEventListener('click', (event) => {
    if (justDragged) {
      justDragged = false;
      event.preventDefault();
      event.stopPropagation();
      return;
    }
    if (!current.sector) return;
    const hex = hexAtPoint(toMap(current, event.clientX, event.clientY));
    if (hex) {
      select(current.sector, hex.column, hex.row);
      keepPlace(false);
    }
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
  describeSelection();
  route();
})();
