// What the web tests share: the WebAssembly engine with the calls the page makes, and
// the native programs run on the same replies for comparison.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const paths = {
    engine: process.env.KORVANTH_ENGINE ?? join(root, 'build/web/korvanth-engine.js'),
    korvanth: process.env.KORVANTH_BINARY ?? join(root, 'build/release/korvanth'),
    korvanthMap: process.env.KORVANTH_MAP_BINARY ?? join(root, 'build/release/korvanth-map'),
};

/// The loaded module, with its answers read as bytes or text.
export async function loadEngine() {
    const require = createRequire(import.meta.url);
    const module = await require(paths.engine)();
    const answerBytes = () => {
        const at = module._korvanthAnswer();
        return Buffer.from(module.HEAPU8.slice(at, at + module._korvanthAnswerSize()));
    };
    const generate = module.cwrap('korvanthGenerate', 'number', [
        'string', 'number', 'string', 'string', 'string', 'string', 'number', 'number', 'number', 'number',
    ]);
    const numberReply = module.cwrap('korvanthNumberReply', 'number', ['string']);
    return {
        /// { status, bytes }: status 0 and the listing, or the refusal and its message.
        generate({ seed, quadrant = '', printer = false, sectors = '', lowest = '', highest = '', style = '' }) {
            const [hours, minutes, seconds, hundredths] = seedParts(seed);
            const status = generate(quadrant, printer ? 1 : 0, sectors, lowest, highest, style,
                hours, minutes, seconds, hundredths);
            return { status, bytes: answerBytes() };
        },
        /// { status, text }: the listing read back, or where it is not one.
        readListing() {
            const status = module._korvanthReadListing();
            return { status, text: answerBytes().toString('latin1') };
        },
        /// The export of the listing read last: 'csv', 'json', or 'svg' with a sector index.
        exportText(kind, sectorIndex = 0) {
            const status = module._korvanthExport({ csv: 0, json: 1, svg: 2 }[kind], sectorIndex);
            if (status !== 0) throw new Error(`export ${kind} ${sectorIndex} failed`);
            return answerBytes().toString('latin1');
        },
        /// { status, value, text }: the reply as the number rules read it.
        numberReply(reply) {
            const status = numberReply(reply);
            return { status, value: module._korvanthNumberValue(), text: answerBytes().toString('latin1') };
        },
    };
}

/// "HH:MM:SS.hh" as its four numbers; the hundredths may be left out.
export function seedParts(seed) {
    const match = /^(\d\d):(\d\d):(\d\d)(?:\.(\d\d))?$/.exec(seed);
    if (!match) throw new Error(`not a seed: ${seed}`);
    return [match[1], match[2], match[3], match[4] ?? '0'].map(Number);
}

function fakeTimeLibrary() {
    return ['/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1', '/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1',
        '/usr/lib/faketime/libfaketime.so.1'].find(existsSync);
}

/// The listing the native program writes for these replies, its clock frozen at the seed:
/// the dialog on a pipe, answered line by line, as a user would type it.
export function nativeListing({ seed, quadrant = '', printer = false, sectors = '', lowest = '', highest = '', style = '' }) {
    const folder = mkdtempSync(join(tmpdir(), 'korvanth-web-'));
    try {
        const replies = printer
            ? [quadrant, 'p', sectors, lowest, highest, 'N']
            : [quadrant, 'd', '', sectors, lowest, highest, style, 'N'];
        const printerFile = join(folder, 'printer.dat');
        const run = spawnSync(paths.korvanth, [], {
            cwd: folder,
            input: replies.join('\n') + '\n',
            env: {
                ...process.env, TZ: 'UTC', LD_PRELOAD: fakeTimeLibrary(), FAKETIME: `2024-01-01 ${seed}`,
                FAKETIME_DONT_FAKE_MONOTONIC: '1', KORVANTH_PRINTER: printerFile,
            },
        });
        if (run.status !== 0) throw new Error(`korvanth exited with ${run.status}: ${run.stdout}`);
        return readFileSync(printer ? printerFile : join(folder, 'Quad.Dat'));
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

/// korvanth-map's files for a listing: every sector picture, the CSV and the JSON.
export function nativeMapFiles(listing) {
    const folder = mkdtempSync(join(tmpdir(), 'korvanth-web-map-'));
    try {
        const listingFile = join(folder, 'listing.dat');
        writeFileSync(listingFile, listing);
        const out = join(folder, 'maps');
        const run = spawnSync(paths.korvanthMap, ['--csv', '--json', '-o', out, listingFile]);
        if (run.status !== 0) throw new Error(`korvanth-map exited with ${run.status}: ${run.stderr}`);
        const read = (name) => readFileSync(join(out, name), 'latin1');
        const sectors = [];
        for (let n = 1; existsSync(join(out, `sector-${n}.svg`)); ++n) sectors.push(read(`sector-${n}.svg`));
        return { csv: read('quadrant.csv'), json: read('quadrant.json'), sectors };
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}
