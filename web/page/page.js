// The page: the dialog's questions as a form, one quadrant generated here by the engine
// (korvanth-engine.js, the program's own code as WebAssembly), or a listing file opened,
// its maps, totals and downloads, and an address that keeps the answers, the seed and the
// hex chosen, so that a map can be shared as a link. Nothing leaves the page.
'use strict';
(() => {
  const form = document.getElementById('settings');
  const generateButton = document.getElementById('generate');
  const statusLine = document.getElementById('status');
  const seedBox = document.getElementById('seed');
  const result = document.getElementById('result');

  // The answers as the command line names them.
  const numberAnswers = ['quadrant', 'sectors', 'lowest', 'highest'];

  // ---- the engine

  let engine = null;

  function wrapEngine(module) {
    // Its statuses, kinds and the dialog's words, by name (korvanthNames in engine.cpp).
    const names = JSON.parse(module.UTF8ToString(module._korvanthNames()));
    // An answer goes to the engine on the module's heap: the stack that a call's string
    // arguments are copied onto holds a few megabytes, and an answer (or the address it
    // came from) may be longer. One with no room left for it goes as 0, which the engine
    // says is out of memory.
    const onHeap = (text) => {
      const size = module.lengthBytesUTF8(text) + 1;
      const at = module._malloc(size);
      if (at !== 0) module.stringToUTF8(text, at, size);
      return at;
    };
    const answerBytes = () => {
      const at = module._korvanthAnswer();
      return module.HEAPU8.slice(at, at + module._korvanthAnswerSize());
    };
    const answerText = () => new TextDecoder().decode(answerBytes());
    return {
      names,
      // The status; the listing or the message is then the answer.
      generate(answers) {
        const texts = ['seed', 'quadrant', 'sectors', 'lowest', 'highest', 'style'].map((name) => onHeap(answers[name]));
        const [seed, quadrant, sectors, lowest, highest, style] = texts;
        try {
          return module._korvanthGenerate(seed, quadrant, answers.printer ? 1 : 0, sectors, lowest, highest, style);
        } finally {
          texts.forEach((at) => module._free(at));
        }
      },
      answerBytes,
      answerText,
      notes: () => module.UTF8ToString(module._korvanthNotes()),
      // A listing file's bytes into the engine, in place of the last quadrant's listing;
      // false when it refuses the file, and the answer says why.
      takeListing(name, bytes) {
        const named = onHeap(name);
        try {
          const at = module._korvanthListingRoom(named, bytes.length);
          if (at === 0) return false;
          module.HEAPU8.set(bytes, at);
          return true;
        } finally {
          module._free(named);
        }
      },
      // The number of runs the listing holds, or 0 when it is not listings.
      readListing() {
        return module._korvanthReadListing() === 0 ? Number(answerText()) : 0;
      },
      // The seed search of the chosen run (korvanthFindSeed), or null.
      findSeed() {
        return module._korvanthFindSeed() === 0 ? JSON.parse(answerText()) : null;
      },
      // The images of the chosen run at this hex size (korvanthImages), or null.
      images(hexPixels) {
        return module._korvanthImages(hexPixels) === 0 ? JSON.parse(answerText()) : null;
      },
      chooseRun(run) {
        if (module._korvanthChooseRun(run) !== 0) throw new Error(`the listing has no run ${run + 1}`);
      },
      // The chosen run's own bytes, which its fingerprint is of.
      runBytes() {
        if (module._korvanthRunBytes() !== 0) throw new Error('no listing is read');
        return answerBytes();
      },
      // The chosen run's fingerprint, for the index page the engine makes of it.
      setFingerprint(fingerprint) {
        const at = onHeap(fingerprint);
        try {
          if (module._korvanthSetFingerprint(at) !== 0) throw new Error(`the fingerprint ${fingerprint} is refused`);
        } finally {
          module._free(at);
        }
      },
      // { ok, text }: the document of a player's map of the chosen run, from the campaign
      // the viewer holds (korvanthPlayerDocument), or why there is none.
      playerDocument(campaignText, player) {
        const texts = [onHeap(campaignText), onHeap(player)];
        try {
          const ok = module._korvanthPlayerDocument(texts[0], texts[1]) === 0;
          return { ok, text: answerText() };
        } finally {
          texts.forEach((at) => module._free(at));
        }
      },
      // { ok, text }: the index page of a player link's document (korvanthOpenPlayerMap),
      // or why the document is refused.
      openPlayerMap(documentText) {
        const at = onHeap(documentText);
        try {
          const ok = module._korvanthOpenPlayerMap(at) === 0;
          return { ok, text: answerText() };
        } finally {
          module._free(at);
        }
      },
      exportText(kind, sectorIndex = 0) {
        if (module._korvanthExport(names.export[kind], sectorIndex) !== 0) {
          throw new Error(`the ${kind} export failed`);
        }
        return answerText();
      },
    };
  }

  // ---- the seed: a time of day, as the program reads its clock

  const twoDigits = (value) => String(value).padStart(2, '0');

  function seedNow() {
    const now = new Date();
    return `${twoDigits(now.getHours())}:${twoDigits(now.getMinutes())}:${twoDigits(now.getSeconds())}.` +
      twoDigits(Math.floor(now.getMilliseconds() / 10));
  }

  // ---- the form and the address

  // The dialog's words as the page shows them: its blanks, there to line up a screen, go.
  const shown = (words) => words.trim().replace(/\s+/g, ' ');

  // The questions as the dialog asks them, with its defaults.
  function askQuestions(names) {
    for (const [name, question] of Object.entries(names.questions)) {
      form.querySelector(`label[for="${name}"]`).textContent = shown(question.prompt);
    }
    const destination = form.querySelector('[data-answer="destination"]');
    destination.querySelector('legend').textContent = shown(names.destination.question);
    // "(P)rinter - (D)isc File": each choice by its first word.
    for (const choice of names.destination.prompt.split(' - ').map(shown)) {
      const value = choice.replace(/[()]/g, '').split(' ')[0].toLowerCase();
      destination.querySelector(`input[value="${value}"] + .choice`).textContent = choice;
    }
    form.querySelector('[data-answer="highest"] .note').textContent = shown(names.highestNote.join(' '));
  }

  function isPrinter() {
    return form.elements.destination.value === 'printer';
  }

  function showDestination() {
    for (const question of form.querySelectorAll('[data-disc-only]')) question.hidden = isPrinter();
  }

  function formAnswers() {
    const answers = { seed: seedBox.value.trim(), printer: isPrinter() };
    for (const name of [...numberAnswers, 'style']) answers[name] = form.elements[name].value;
    if (answers.printer) answers.style = '';
    return answers;
  }

  // "#seed=12:00:00.00&quadrant=1&sectors=9&lowest=23&highest=73&style=S", with "printer"
  // for the printer, and "&sector=2&hex=0502" for the hex chosen in the maps; every field
  // may be left out. A "+" stays a plus sign.
  function readAddress() {
    const fields = new Map();
    for (const field of location.hash.slice(1).split('&')) {
      if (field === '') continue;
      const equals = field.indexOf('=');
      const name = equals < 0 ? field : field.slice(0, equals);
      try {
        fields.set(decodeURIComponent(name), equals < 0 ? '' : decodeURIComponent(field.slice(equals + 1)));
      } catch {
        // a broken escape leaves that field out
      }
    }
    return fields;
  }

  function fillFromAddress(fields) {
    for (const name of [...numberAnswers, 'style']) {
      form.elements[name].value = fields.has(name) ? fields.get(name) : engine.names.questions[name].default;
    }
    form.elements.destination.value = fields.has('printer') ? 'printer' : 'disc';
    seedBox.value = fields.get('seed') ?? seedNow();
    showDestination();
  }

  // A colon needs no escape in an address's fragment, and the seed reads better without.
  const escaped = (value) => encodeURIComponent(value).replaceAll('%3A', ':');

  function addressOf(answers) {
    const fields = [`seed=${escaped(answers.seed)}`, `quadrant=${escaped(answers.quadrant)}`];
    if (answers.printer) fields.push('printer');
    for (const name of ['sectors', 'lowest', 'highest']) fields.push(`${name}=${escaped(answers[name])}`);
    if (!answers.printer) fields.push(`style=${escaped(answers.style)}`);
    return `#${fields.join('&')}`;
  }

  // The fields of the address that say where in the maps, not which quadrant.
  const placeFields = ['sector', 'hex'];

  // The viewer's place, as its own address has it: "sector=2&hex=0502".
  function placeText(place) {
    if (!place?.sector) return '';
    return place.hex ? `sector=${place.sector}&hex=${escaped(place.hex)}` : `sector=${place.sector}`;
  }

  // ---- what a run says

  function messageOf(name) {
    return form.querySelector(`[data-answer="${name}"] .message`);
  }

  function clearMessages() {
    for (const message of form.querySelectorAll('.message')) {
      message.textContent = '';
      message.className = 'message';
    }
    for (const box of form.querySelectorAll('[aria-invalid]')) box.removeAttribute('aria-invalid');
  }

  function say(name, text, kind) {
    const message = messageOf(name);
    message.textContent = message.textContent ? `${message.textContent}\n${text}` : text;
    message.classList.add(kind);
  }

  // A note names its option ("--sectors 12 is taken as 9 (...)"), or the highest value
  // when its default gave way to the lowest.
  function showNotes(notes) {
    for (const note of notes.split('\n').filter(Boolean)) {
      const option = /^--(\w+)/.exec(note);
      say(option ? option[1] : 'highest', note, 'changed');
    }
  }

  // ---- the result

  const downloads = new Map();  // link id: blob URL

  function offer(id, bytes, type) {
    const link = document.getElementById(id);
    if (downloads.has(id)) URL.revokeObjectURL(downloads.get(id));
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    downloads.set(id, url);
    link.href = url;
  }

  function showTotals(totals) {
    const rows = [
      ['Systems', totals.systems],
      ['With a second planet', totals.systemsWithSecondPlanet],
      ['With a third planet', totals.systemsWithThirdPlanet],
      ['Moons', totals.moons],
      ['Planet values', totals.planetValueSum],
      ...Object.entries(totals.terrainHexes),
    ];
    const table = document.createElement('table');
    for (const [label, value] of rows) {
      const row = table.insertRow();
      row.insertCell().textContent = label;
      row.insertCell().textContent = String(value);
    }
    document.getElementById('totals').replaceChildren(table);
  }

  // What the maps are of: the answers of the quadrant generated here (null for a file
  // opened), the address that makes them again (a file's, when its seed is found), the
  // listing and the run shown, and the place chosen in them, which the address keeps.
  let showing = null;
  // The place an address asked for, shown once the maps are loaded.
  let placeToShow = null;

  // The page's address: the answers that make the quadrant again and the place chosen. A
  // file opened whose seed is not found has no address of its own.
  function pageAddress() {
    if (!showing?.address) return '';
    const place = placeText(showing.place);
    return showing.address + (place ? `&${place}` : '');
  }

  function keepAddress() {
    history.replaceState(null, '', pageAddress() || `${location.pathname}${location.search}`);
  }

  // The maps are korvanth-map's own index page, made by the engine from the listing and
  // shown in a frame of their own, where its viewer keeps its views in the frame's own
  // address and says here which hex is chosen. Its links are fragments of the frame's
  // document, not of this page's address.
  const mapsFrame = document.getElementById('maps');
  let indexPage = null;
  // Which generation's maps the frame shows, once they are loaded.
  mapsFrame.addEventListener('load', () => {
    if (placeToShow) mapsFrame.contentWindow.postMessage({ korvanthShow: placeText(placeToShow) }, '*');
    placeToShow = null;
    mapsFrame.dataset.run = statusLine.dataset.runs ?? '';
  });
  window.addEventListener('message', (event) => {
    if (event.source !== mapsFrame.contentWindow || !showing) return;
    if (event.data && 'korvanthCampaign' in event.data) {
      offerPlayerLinks(event.data.korvanthCampaign);
      return;
    }
    if (!event.data?.korvanthPlace || placeToShow) return;
    showing.place = event.data.korvanthPlace;
    keepAddress();
  });

  function showMaps() {
    offerPlayerLinks(null);
    indexPage = engine.exportText('index');
    mapsFrame.srcdoc = indexPage.replace('<head>', '<head>\n<base href="about:srcdoc">');
  }

  // Printed, this page is the maps' printed pages. A page opened as a file cannot reach
  // into the frame, so the index page is read again here: its style sheet, its pictures,
  // and what it keeps as text until it is shown or printed, until the printing is done.
  window.addEventListener('beforeprint', () => {
    if (result.hidden || !indexPage) return;
    const maps = new DOMParser().parseFromString(indexPage, 'text/html');
    const printed = document.createElement('div');
    printed.id = 'printed-maps';
    const style = document.createElement('style');
    style.textContent = `@media print {\n${[...maps.querySelectorAll('style')].map((s) => s.textContent).join('\n')}\n}`;
    // The maps themselves stay out of sight, as in the index page: the pages draw them.
    const sources = document.createElement('div');
    sources.hidden = true;
    for (const picture of maps.querySelectorAll('#definitions, svg.view')) sources.append(document.importNode(picture, true));
    printed.append(style, sources);
    for (const text of maps.querySelectorAll('script[type="text/html"]')) printed.insertAdjacentHTML('beforeend', text.textContent);
    document.body.append(printed);
  });
  window.addEventListener('afterprint', () => {
    document.getElementById('printed-maps')?.remove();
  });

  const runChoice = document.getElementById('run');

  // ---- images for a virtual tabletop: the browser draws each picture onto a canvas as
  // korvanth-map --png lays it out, beside the same grid.json

  const hexPixelsBox = document.getElementById('hex-pixels');
  let images = null;  // korvanthImages's answer for the size asked

  // A file refused, or a run that failed, takes the engine's listing: the maps shown are
  // given back to it before an image is drawn from them.
  let engineHoldsShown = false;

  function holdShown() {
    if (engineHoldsShown) return;
    if (!engine.takeListing(showing.name, showing.listing) || engine.readListing() === 0) {
      throw new Error(engine.answerText());
    }
    engine.chooseRun(showing.run);
    if (showing.fingerprint) engine.setFingerprint(showing.fingerprint);
    engineHoldsShown = true;
  }

  function offerImages() {
    holdShown();
    images = engine.images(Number(hexPixelsBox.value));
    const buttons = document.getElementById('image-buttons');
    const gridLink = document.getElementById('download-grid');
    gridLink.hidden = !images;
    if (!images) {
      hexPixelsBox.setAttribute('aria-invalid', 'true');
      buttons.replaceChildren();
      return;
    }
    hexPixelsBox.removeAttribute('aria-invalid');
    offer('download-grid', images.grid, 'application/json');
    gridLink.download = images.gridFile;
    buttons.replaceChildren(...images.images.map((image) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = image.file;
      button.addEventListener('click', () => downloadImage(image).catch(failed));
      return button;
    }));
  }

  async function downloadImage(image) {
    holdShown();
    const svg = engine.exportText(image.export, image.sectorIndex);
    const picture = new Image();
    picture.src = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    try {
      await picture.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const drawing = canvas.getContext('2d');
      // On white, as the pictures are and as korvanth-map's images are.
      drawing.fillStyle = 'white';
      drawing.fillRect(0, 0, image.width, image.height);
      const [left, top, width, height] = image.place;
      drawing.drawImage(picture, left, top, width, height);
      const png = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
      const link = document.createElement('a');
      link.download = image.file;
      link.href = URL.createObjectURL(png);
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
    } finally {
      URL.revokeObjectURL(picture.src);
    }
  }

  // The SHA-256 of a run's bytes in lower-case hexadecimal, as sha256sum gives it of a
  // file of one run and as korvanth-map names the listing in its index page and a
  // campaign names its listing: the viewer keeps a campaign under it. The browser has it
  // only in a secure context (a file, or a page served from this machine or over HTTPS);
  // elsewhere the maps go without it, and their viewer keeps no campaign.
  async function fingerprintOf(bytes) {
    if (!globalThis.crypto?.subtle) return '';
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
  }

  // Which showing of a run is the latest: one overtaken while its fingerprint is worked
  // out goes no further.
  let runsAsked = 0;

  function showFingerprint(fingerprint, runs) {
    const line = document.getElementById('fingerprint');
    line.hidden = !fingerprint;
    const digits = document.createElement('code');
    digits.textContent = fingerprint;
    line.replaceChildren(`The ${runs > 1 ? 'run\'s' : 'listing\'s'} fingerprint, its SHA-256 (as sha256sum gives it), which its campaign names: `,
      digits);
  }

  // One run of the listing read: its maps, totals and exports; false when another was
  // asked for meanwhile.
  async function showRun(run) {
    const asked = ++runsAsked;
    engine.chooseRun(run);
    showing.run = run;
    showing.fingerprint = '';
    engineHoldsShown = true;
    const fingerprint = await fingerprintOf(engine.runBytes());
    if (asked !== runsAsked) return false;
    // The engine may have been handed another file meanwhile.
    holdShown();
    showing.fingerprint = fingerprint;
    if (fingerprint) engine.setFingerprint(fingerprint);
    showFingerprint(fingerprint, runChoice.options.length);
    const csv = engine.exportText('csv');
    const json = engine.exportText('json');
    const quadrant = JSON.parse(json);
    offer('download-csv', csv, 'text/csv');
    offer('download-json', json, 'application/json');
    showTotals(quadrant.totals);
    offerImages();
    if (!showing.answers) showSeed(engine.findSeed());
    showMaps();
    statusLine.dataset.runs = String(Number(statusLine.dataset.runs ?? 0) + 1);
    document.getElementById('result-title').textContent =
      `Quadrant ${quadrant.quadrant}: ${quadrant.sectors.length} ${quadrant.sectors.length === 1 ? 'sector' : 'sectors'}`;
    document.getElementById('copy-link').hidden = !showing.address;
    keepAddress();
    return true;
  }

  // The listing in the engine, read back as korvanth-map reads it; a file of several
  // runs shows one at a time, chosen from a list.
  async function showListing(listing, name, runs) {
    showing.listing = listing;
    showing.name = name;
    offer('download-listing', listing, 'application/octet-stream');
    const listingLink = document.getElementById('download-listing');
    listingLink.download = name;
    listingLink.textContent = showing.answers?.printer ? `Listing, as printed (${name})` : `Listing (${name})`;
    runChoice.replaceChildren(...Array.from({ length: runs }, (_, run) => new Option(`${run + 1} of ${runs}`, String(run))));
    document.getElementById('runs').hidden = runs === 1;
    document.getElementById('copy-note').textContent = '';
    if (!await showRun(0)) return false;
    result.hidden = false;
    return true;
  }

  // For a file opened, what the seed search found: the seed, the command and the page's
  // link that make the run again, or korvanth-map's one line on why there is none. The
  // link, when there is one, is the page's address.
  function showSeed(search) {
    const repeat = document.getElementById('repeat');
    showing.address = search?.outcome === 'found' ? search.address : null;
    if (!showing.address) {
      repeat.textContent = `Read from ${showing.name}: ${search?.summary ?? 'no seed found'}.`;
      return;
    }
    const command = document.createElement('code');
    command.textContent = search.command;
    const link = document.createElement('a');
    link.href = search.address;
    link.textContent = 'this page\'s link';
    // Followed here, it generates the quadrant from its answers, as a shared link does.
    link.addEventListener('click', (event) => {
      event.preventDefault();
      history.replaceState(null, '', search.address);
      followAddress();
    });
    repeat.replaceChildren(`Read from ${showing.name}, ${search.summary} (a time of day). The same quadrant again: `,
      command, ', or ', link, '.');
  }

  function markRefused(name, words) {
    say(name, words, 'refused');
    form.elements[name]?.setAttribute('aria-invalid', 'true');
  }

  async function generate(place = null) {
    clearMessages();
    const answers = formAnswers();
    const started = performance.now();
    const status = engine.generate(answers);
    const engineTime = performance.now() - started;
    if (status !== engine.names.status.generated) {
      const words = engine.answerText();
      if (status === engine.names.status.runFailed) {
        engineHoldsShown = false;
        result.hidden = true;
        showing = null;
        statusLine.textContent = `Nothing generated: ${words}.`;
        return;
      }
      // The maps shown stay, as the dialog keeps the screen and asks again.
      markRefused(engine.names.refuses[status], words);
      statusLine.textContent = 'Nothing generated: an answer is refused.';
      return;
    }
    const listing = engine.answerBytes();
    showNotes(engine.notes());
    const runs = engine.readListing();
    if (runs !== 1) throw new Error('the listing does not read back');
    showing = { answers, address: addressOf(answers), place };
    placeToShow = place;
    if (!await showListing(listing, answers.printer ? 'Quad.prn' : 'Quad.Dat', runs)) return;
    document.getElementById('repeat').textContent =
      `The same quadrant again: this page's address, or korvanth --seed ${answers.seed} with these answers.`;
    statusLine.textContent = `Generated in ${engineTime.toFixed(1)} ms.`;
    statusLine.dataset.engineMilliseconds = String(engineTime);
  }

  // ---- player links: a player's map, read-only, packed into the page's address with
  // npm's lz-string, holding only what that player may see and never the seed

  const playerLinks = document.getElementById('player-links');
  const playerChoice = document.getElementById('player-choice');
  const playerNote = document.getElementById('player-note');
  // The campaign the viewer of the maps shown holds, as its file writes it.
  let viewerCampaign = null;

  function offerPlayerLinks(campaign) {
    viewerCampaign = campaign && typeof campaign === 'object' ? campaign : null;
    const names = Array.isArray(viewerCampaign?.players)
      ? viewerCampaign.players.map((player) => player?.name).filter((name) => typeof name === 'string')
      : [];
    const chosen = playerChoice.value;
    playerChoice.replaceChildren(...names.map((name) => new Option(name, name)));
    if (names.includes(chosen)) playerChoice.value = chosen;
    playerLinks.hidden = names.length === 0;
    if (names.length === 0) playerNote.textContent = '';
  }

  // A link is held in an address, which browsers keep to two million characters or fewer,
  // and unpacks to a document the engine reads whole: neither is taken larger. The map of
  // a whole quadrant explored packs into a tenth of this.
  const longestPlayerLink = 1_000_000;
  const longestPlayerDocument = 16_000_000;
  const playerField = '#player=';

  function playerLinkOf(documentText) {
    return `${location.href.split('#')[0].split('?')[0]}${playerField}${LZString.compressToEncodedURIComponent(documentText)}`;
  }

  document.getElementById('player-link').addEventListener('click', async () => {
    const player = playerChoice.value;
    if (!viewerCampaign || !player) return;
    let made;
    try {
      holdShown();
      made = engine.playerDocument(JSON.stringify(viewerCampaign), player);
    } catch (error) {
      failed(error);
      return;
    }
    if (!made.ok) {
      playerNote.textContent = `No player link: ${made.text}.`;
      return;
    }
    const link = playerLinkOf(made.text);
    if (link.length > longestPlayerLink) {
      playerNote.textContent = `No player link: ${player}'s map is too large for an address.`;
      return;
    }
    const box = document.createElement('input');
    box.readOnly = true;
    box.value = link;
    box.setAttribute('aria-label', `${player}'s player link`);
    try {
      await navigator.clipboard.writeText(link);
      playerNote.replaceChildren(`${player}'s link copied: `, box);
    } catch {
      playerNote.replaceChildren(box);
      box.select();
    }
  });

  const playerView = document.getElementById('player-view');
  const playerFrame = document.getElementById('player-maps');

  // The page as a player's map: nothing of the form, a file opened or the quadrant's
  // maps, only the player's map, or one line on why the link shows none.
  function showPlayerView(on) {
    for (const id of ['settings', 'open']) document.getElementById(id).hidden = on;
    playerView.hidden = !on;
    if (on) {
      result.hidden = true;
      showing = null;
      seedBox.value = '';
      statusLine.textContent = '';
    }
  }

  function refusePlayerLink(why) {
    playerFrame.removeAttribute('srcdoc');
    playerFrame.hidden = true;
    document.getElementById('player-title').hidden = true;
    document.getElementById('player-hint').hidden = true;
    document.getElementById('player-message').textContent = `This player link shows no map: ${why}.`;
  }

  function openPlayerLink(packed) {
    showPlayerView(true);
    if (packed.length > longestPlayerLink) {
      refusePlayerLink('it is longer than any player link');
      return;
    }
    let documentText = null;
    try {
      documentText = LZString.decompressFromEncodedURIComponent(packed);
    } catch {
      // a link that does not unpack is said so below
    }
    if (typeof documentText !== 'string' || documentText === '') {
      refusePlayerLink('it is damaged, or cut short');
      return;
    }
    if (documentText.length > longestPlayerDocument) {
      refusePlayerLink('it holds more than any player\'s map');
      return;
    }
    const opened = engine.openPlayerMap(documentText);
    if (!opened.ok) {
      refusePlayerLink(opened.text);
      return;
    }
    document.getElementById('player-message').textContent = '';
    for (const id of ['player-title', 'player-hint']) document.getElementById(id).hidden = false;
    document.getElementById('player-title').textContent = `${JSON.parse(documentText).player}'s map`;
    playerFrame.hidden = false;
    playerFrame.srcdoc = opened.text.replace('<head>', '<head>\n<base href="about:srcdoc">');
  }

  // ---- a listing file, chosen or dropped: read here, sent nowhere

  const openMessage = document.getElementById('open-message');

  async function openListing(file) {
    openMessage.textContent = '';
    openMessage.className = 'message';
    const bytes = new Uint8Array(await file.arrayBuffer());
    const runs = engine.takeListing(file.name, bytes) ? engine.readListing() : 0;
    engineHoldsShown = false;
    if (runs === 0) {
      // korvanth-map's own words, after its name; the maps shown stay.
      openMessage.textContent = engine.answerText();
      openMessage.classList.add('refused');
      statusLine.textContent = `Nothing opened: ${file.name} is refused.`;
      return;
    }
    clearMessages();
    showing = { answers: null, address: null, place: null };
    placeToShow = null;
    if (!await showListing(bytes, file.name, runs)) return;
    statusLine.textContent = runs === 1 ? `Opened ${file.name}.` : `Opened ${file.name}: ${runs} runs.`;
  }

  // ---- wiring

  function failed(error) {
    result.hidden = true;
    showing = null;
    statusLine.textContent = `The engine failed: ${error}. Reload the page to start it again.`;
  }

  function generateOrSay(place = null) {
    generate(place).catch(failed);
  }

  function openOrSay(file) {
    if (engine && file) openListing(file).catch(failed);
  }

  const fileBox = document.getElementById('listing-file');
  fileBox.addEventListener('change', () => {
    openOrSay(fileBox.files[0]);
    fileBox.value = '';
  });
  // A file dropped anywhere on the page is opened, not shown by the browser in its place.
  const carriesFiles = (event) => event.dataTransfer?.types.includes('Files');
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) document.body.classList.remove('dropping');
  });
  document.addEventListener('drop', (event) => {
    document.body.classList.remove('dropping');
    if (!carriesFiles(event)) return;
    event.preventDefault();
    openOrSay(event.dataTransfer.files[0]);
  });
  hexPixelsBox.addEventListener('change', () => {
    try {
      offerImages();
    } catch (error) {
      failed(error);
    }
  });
  runChoice.addEventListener('change', () => {
    showing.place = null;
    showRun(Number(runChoice.value)).catch(failed);
  });

  // The address of the maps shown, with the hex chosen in them; where the clipboard is
  // not to be had, the link is shown chosen, to be copied by hand.
  document.getElementById('copy-link').addEventListener('click', async () => {
    const note = document.getElementById('copy-note');
    const link = location.href;
    try {
      await navigator.clipboard.writeText(link);
      note.textContent = 'Link copied.';
    } catch {
      const box = document.createElement('input');
      box.readOnly = true;
      box.value = link;
      box.setAttribute('aria-label', 'Link to this place');
      note.replaceChildren(box);
      box.select();
    }
  });

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (engine) generateOrSay();
  });
  form.elements.destination.forEach((radio) => radio.addEventListener('change', showDestination));
  document.getElementById('new-seed').addEventListener('click', () => {
    seedBox.value = seedNow();
  });

  // An address with answers in it generates its quadrant at once, and shows the hex it
  // names. The form's defaults are the engine's, so it is filled once the engine is there.
  function followAddress() {
    if (!engine) return;
    if (location.hash.startsWith(playerField)) {
      const packed = location.hash.slice(playerField.length);
      let unescaped = packed;
      try {
        unescaped = decodeURIComponent(packed);
      } catch {
        // lz-string's letters need no escape: one broken is left as it is
      }
      openPlayerLink(unescaped);
      return;
    }
    if (!playerView.hidden) showPlayerView(false);
    const fields = readAddress();
    fillFromAddress(fields);
    const place = fields.has('sector') ? { sector: Number(fields.get('sector')), hex: fields.get('hex') ?? null } : null;
    if ([...fields.keys()].some((name) => !placeFields.includes(name))) generateOrSay(place);
  }
  window.addEventListener('hashchange', () => {
    if (location.hash !== pageAddress()) followAddress();
  });

  // ---- served, an app: its manifest, and a service worker that keeps the page's files
  // for a visit without network. Opened as a file the page stays as it is, since neither
  // works there.

  function offerAsApp() {
    if (location.protocol !== 'http:' && location.protocol !== 'https:') return;
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    // Plain HTTP from another machine than this one has none.
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service-worker.js').catch(() => {
      // Without it the page works as before, only not offline.
    });
  }
  offerAsApp();

  KorvanthEngine().then((module) => {
    engine = wrapEngine(module);
    askQuestions(engine.names);
    Object.assign(hexPixelsBox, { value: engine.names.hexPixels.default, min: engine.names.hexPixels.fewest, max: engine.names.hexPixels.most });
    generateButton.disabled = false;
    statusLine.textContent = 'Ready.';
    statusLine.dataset.readyMilliseconds = String(performance.now());
    followAddress();
  }, (error) => {
    statusLine.textContent = `The engine did not load: ${error}`;
  });
})();
