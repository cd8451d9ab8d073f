// What the web tests share: the WebAssembly engine with the calls the page makes, and
// the native programs run on the same replies for comparison.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const paths = {
    engine: process.env.KORVANTH_ENGINE ?? join(root, 'build/web/site/korvanth-engine.js'),
    korvanth: process.env.KORVANTH_BINARY ?? join(root, 'build/release/korvanth'),
    korvanthMap: process.env.KORVANTH_MAP_BINARY ?? join(root, 'build/release/korvanth-map'),
};

/// The loaded module, with its answers read as bytes or text, and its names for its
/// statuses, kinds and the dialog's words (korvanthNames).
export async function loadEngine() {
    const require = createRequire(import.meta.url);
    const module = await require(paths.engine)();
    const names = JSON.parse(module.UTF8ToString(module._korvanthNames()));
    const answerBytes = () => {
        const at = module._korvanthAnswer();
        return Buffer.from(module.HEAPU8.slice(at, at + module._korvanthAnswerSize()));
    };
    // Each answer on the module's heap, as the page puts it there; 0 where there is no room.
    const onHeap = (text) => {
        const size = module.lengthBytesUTF8(text) + 1;
        const at = module._malloc(size);
        if (at !== 0) module.stringToUTF8(text, at, size);
        return at;
    };
    const withTexts = (texts, call) => {
        const places = texts.map(onHeap);
        try {
            return call(...places);
        } finally {
            places.forEach((at) => module._free(at));
        }
    };
    return {
        names,
        /// { status, bytes, notes }: status generated and the listing, or what was refused or failed.
        generate({ seed, quadrant = '', printer = false, sectors = '', lowest = '', highest = '', style = '' }) {
            const status = withTexts([seed, quadrant, sectors, lowest, highest, style],
                (...at) => module._korvanthGenerate(at[0], at[1], printer ? 1 : 0, ...at.slice(2)));
            return { status, bytes: answerBytes(), notes: module.UTF8ToString(module._korvanthNotes()) };
        },
        /// { status, text }: the listing read back, or where it is not one.
        readListing() {
            const status = module._korvanthReadListing();
            return { status, text: answerBytes().toString('latin1') };
        },
        /// { status, text }: a listing file put in the engine's room for it and read
        /// back; status 0 and the number of runs, or what korvanth-map says of the file.
        openListing(name, bytes) {
            const at = withTexts([name], (named) => module._korvanthListingRoom(named, bytes.length));
            if (at === 0) return { status: 1, text: answerBytes().toString('latin1') };
            module.HEAPU8.set(bytes, at);
            return this.readListing();
        },
        /// The images of the chosen run with hexes `hexPixels` across (korvanthImages), or null.
        images(hexPixels) {
            return module._korvanthImages(hexPixels) === 0 ? JSON.parse(answerBytes().toString('utf8')) : null;
        },
        /// 0 when the run (from 0) of the listing read last is there, and the exports are now of it.
        chooseRun(run) {
            return module._korvanthChooseRun(run);
        },
        /// The bytes of the chosen run (korvanthRunBytes), or null when no listing is read.
        runBytes() {
            return module._korvanthRunBytes() === 0 ? answerBytes() : null;
        },
        /// 0 when the engine takes `fingerprint` as the chosen run's (korvanthSetFingerprint).
        setFingerprint(fingerprint) {
            return withTexts([fingerprint], (at) => module._korvanthSetFingerprint(at));
        },
        /// { status, text }: the document of the player named `player` of the chosen run
        /// from the campaign's text (korvanthPlayerDocument), or why there is none.
        playerDocument(campaign, player) {
            const status = withTexts([campaign, player], (...at) => module._korvanthPlayerDocument(...at));
            return { status, text: answerBytes().toString('utf8') };
        },
        /// { status, text }: the index page of a player's document (korvanthOpenPlayerMap), or why it is refused.
        openPlayerMap(document) {
            const status = withTexts([document], (at) => module._korvanthOpenPlayerMap(at));
            return { status, text: answerBytes().toString('utf8') };
        },
        /// The export of the listing read last: 'csv', 'json', 'index', 'overview', or 'svg' with a sector index.
        exportText(kind, sectorIndex = 0) {
            const status = module._korvanthExport(names.export[kind], sectorIndex);
            if (status !== 0) throw new Error(`export ${kind} ${sectorIndex} failed`);
            return answerBytes().toString('utf8');
        },
        /// { status, found }: the seed and answers of the listing read last, as its JSON.
        findSeed() {
            const status = module._korvanthFindSeed();
            const text = answerBytes().toString('utf8');
            return { status, found: status === 0 ? JSON.parse(text) : text };
        },
        /// Takes the module's memory until none is left; returns a function that gives it back.
        exhaustMemory() {
            const blocks = [];
            for (let size = 1 << 24; size >= 16; size >>= 1) {
                for (let block; (block = module._malloc(size)) !== 0;) blocks.push(block);
            }
            return () => blocks.forEach((block) => module._free(block));
        },
        /// { status, value, text }: the reply as the number rules read it.
        numberReply(reply) {
            const status = withTexts([reply], (at) => {
                if (at === 0) throw new Error('no room for the reply');
                return module._korvanthNumberReply(at);
            });
            return { status, value: module._korvanthNumberValue(), text: answerBytes().toString('latin1') };
        },
    };
}

/// The SHA-256 of `bytes` as sha256sum gives it, in lower-case hexadecimal.
export function sha256sum(bytes) {
    const run = spawnSync('sha256sum', ['-'], { input: bytes });
    if (run.status !== 0) throw new Error(`sha256sum exited with ${run.status}: ${run.stderr}`);
    return run.stdout.toString().split(' ')[0];
}

/// The SHA-256 of `bytes` as the page works it out, with the browser's Web Crypto.
export async function pageFingerprint(bytes) {
    const digest = new Uint8Array(await globalThis.crypto.subtle.digest('SHA-256', bytes));
    return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

/// A quadrant of two sectors whose planet values are all of seven digits, each one
/// distinctive enough to be searched for, and a campaign of it: Adalbrand, Bo and Cyrilla.
/// Bo has explored sector 1's first two systems and its first hex (with a public note);
/// Adalbrand alone sector 2's first system, which Cyrilla owns, with a note kept secret; a
/// route runs between Bo's two systems and one from Bo's first to Adalbrand's.
export const exploredAnswers = { seed: '12:00:00.00', sectors: '2', lowest: '1234567', highest: '7654321' };

export function exploredCampaign(quadrant, sha256) {
    const systems = (sector) => quadrant.sectors[sector].hexes.filter((hex) => hex.kind === 'system');
    const [first, second] = systems(0);
    const [far] = systems(1);
    const campaign = {
        format: 'korvanth-campaign', formatVersion: 1,
        listing: { quadrant: String(quadrant.quadrant), run: 1, sha256 },
        players: [{ name: 'Adalbrand', colour: '#a1b2c3' }, { name: 'Bo', colour: '#2060c0' }, { name: 'Cyrilla', colour: '#c3b2a1' }],
        hexes: [
            { sector: 1, hex: 1, name: 'Drift', notes: 'Known to all', notesPublic: true, explorers: ['Bo'] },
            { sector: 1, hex: first.hex, name: 'Vega', owner: 'Bo', notes: 'Bo keeps this to himself', explorers: ['Bo'] },
            { sector: 1, hex: second.hex, name: 'Rigel', explorers: ['Bo', 'Adalbrand'] },
            { sector: 2, hex: far.hex, name: 'Far Haven', owner: 'Cyrilla', notes: 'The secret cache', explorers: ['Adalbrand'] },
        ],
        routes: [
            { from: { sector: 1, hex: first.hex }, to: { sector: 1, hex: second.hex }, label: 'Short hop' },
            { from: { sector: 1, hex: first.hex }, to: { sector: 2, hex: far.hex }, label: 'The long haul' },
        ],
    };
    // What Bo may not see: every value of a hex he has not explored, and the rest of the
    // campaign's secrets.
    const seen = new Set([first, second].flatMap((hex) => planetValues(hex)));
    const unseenValues = quadrant.sectors.flatMap((sector) => sector.hexes.filter((hex) => hex.kind === 'system'))
        .flatMap((hex) => planetValues(hex)).filter((value) => !seen.has(value));
    return {
        campaign, seenValues: [...seen],
        unseen: [...new Set(unseenValues)], secrets: ['Adalbrand', 'Cyrilla', '#a1b2c3', '#c3b2a1', 'Far Haven', 'The secret cache', 'The long haul',
            'Bo keeps this to himself', sha256],
    };
}

function planetValues(hex) {
    return [1, 2, 3].map((planet) => hex[`planet${planet}Value`]).filter((value) => value !== undefined).map(String);
}

/// The command line that gives these answers; a blank answer is one not given.
export function commandLine({ seed, quadrant = '', printer = false, sectors = '', lowest = '', highest = '', style = '' }) {
    const options = ['--seed', seed];
    for (const [name, value] of Object.entries({ quadrant, sectors, lowest, highest, style })) {
        if (value.trim() !== '') options.push(`--${name}`, value);
    }
    options.push(...(printer ? ['--printer'] : ['--output', '-']));
    return options;
}

/// { bytes, notes }: the listing `korvanth --seed` writes for these answers, and what it
/// says on standard error, without its name.
export function nativeListing(answers) {
    const folder = mkdtempSync(join(tmpdir(), 'korvanth-web-'));
    try {
        const printerFile = join(folder, 'printer.dat');
        const run = spawnSync(paths.korvanth, commandLine(answers), {
            cwd: folder,
            env: { ...process.env, KORVANTH_PRINTER: printerFile },
            maxBuffer: 1 << 26,
        });
        if (run.status !== 0) throw new Error(`korvanth exited with ${run.status}: ${run.stderr}`);
        const notes = run.stderr.toString().replaceAll(/^korvanth: /gm, '');
        return { bytes: answers.printer ? readFileSync(printerFile) : run.stdout, notes };
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

/// What the native dialog writes on its screen for these replies, one a line; by default
/// every question is left blank (and the disc file is the destination).
export function nativeDialog(replies = ['', 'D', '', '', '', '', '', '']) {
    const folder = mkdtempSync(join(tmpdir(), 'korvanth-web-dialog-'));
    try {
        const answers = replies.join('\n');
        const run = spawnSync(paths.korvanth, [], { cwd: folder, input: answers, maxBuffer: 1 << 26 });
        return run.stdout.toString('latin1');
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

// One quadrant's files as korvanth-map writes them into `out`.
function quadrantFiles(out) {
    const read = (name) => readFileSync(join(out, name), 'utf8');
    const sectors = [];
    for (let n = 1; existsSync(join(out, `sector-${n}.svg`)); ++n) sectors.push(read(`sector-${n}.svg`));
    return {
        csv: read('quadrant.csv'), json: read('quadrant.json'), index: read('index.html'), overview: read('overview.svg'),
        sectors,
    };
}

/// korvanth-map's files for a listing: every sector picture, the overview, the index
/// page, the CSV and the JSON, with `extra` options (the engine's index page is the one
/// without the seed's line: --no-seed), and what it says on standard error, one line
/// each, without its name; for a file of several runs, a list of them, one a run.
export function nativeMapFiles(listing, extra = ['--no-seed']) {
    const folder = mkdtempSync(join(tmpdir(), 'korvanth-web-map-'));
    try {
        const listingFile = join(folder, 'listing.dat');
        writeFileSync(listingFile, listing);
        const out = join(folder, 'maps');
        const run = spawnSync(paths.korvanthMap, [...extra, '--csv', '--json', '-o', out, listingFile]);
        if (run.status !== 0) throw new Error(`korvanth-map exited with ${run.status}: ${run.stderr}`);
        const said = run.stderr.toString().split('\n').filter((line) => line !== '')
            .map((line) => line.replace(/^korvanth-map: /, ''));
        if (existsSync(join(out, 'sector-1.svg'))) return { ...quadrantFiles(out), said };
        const runs = readdirSync(out).filter((name) => /-run-\d+$/.test(name));
        runs.sort((a, b) => Number(/\d+$/.exec(a)[0]) - Number(/\d+$/.exec(b)[0]));
        return runs.map((name) => ({ ...quadrantFiles(join(out, name)), said }));
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

/// korvanth-map --png's grid.json for a listing of one run, hexes `hexPixels` across, and its
/// images by file name.
export function nativeImages(listing, hexPixels) {
    const folder = mkdtempSync(join(tmpdir(), 'korvanth-web-png-'));
    try {
        const listingFile = join(folder, 'listing.dat');
        writeFileSync(listingFile, listing);
        const out = join(folder, 'maps');
        const run = spawnSync(paths.korvanthMap, ['--png', '--hex-pixels', String(hexPixels), '-q', '-o', out, listingFile]);
        if (run.status !== 0) throw new Error(`korvanth-map exited with ${run.status}: ${run.stderr}`);
        const pngs = Object.fromEntries(readdirSync(out).filter((name) => name.endsWith('.png'))
            .map((name) => [name, readFileSync(join(out, name))]));
        return { grid: readFileSync(join(out, 'grid.json'), 'utf8'), pngs };
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

/// What korvanth-map says of a listing file named `name` that it refuses, without its own
/// name; `bytes` may be a size alone, for a file of that many zero bytes, written sparse.
export function nativeRefusal(name, bytes) {
    const folder = mkdtempSync(join(tmpdir(), 'korvanth-web-refused-'));
    try {
        if (typeof bytes === 'number') {
            writeFileSync(join(folder, name), '');
            truncateSync(join(folder, name), bytes);
        } else {
            writeFileSync(join(folder, name), bytes);
        }
        const run = spawnSync(paths.korvanthMap, ['-o', 'maps', name], { cwd: folder });
        if (run.status !== 1) throw new Error(`korvanth-map exited with ${run.status}: ${run.stderr}`);
        return run.stderr.toString('latin1').replace(/^korvanth-map: /, '').replace(/\n$/, '');
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}
