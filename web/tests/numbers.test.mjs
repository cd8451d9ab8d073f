// The number rules compiled to WebAssembly: a decimal reply is rounded once to the
// nearest float, as in the native build, and a float's shortest text is the same.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';

import { loadEngine } from './support.mjs';

let engine;
// korvanthNumberReply's outcomes, by the engine's names for them.
let value;
let refused;
let overflow;
before(async () => {
    engine = await loadEngine();
    ({ value, refused, overflow } = engine.names.numberReply);
});

// 1 + 2^-24 lies exactly between the floats 1 and 1 + 2^-23; the digits after it decide.
const tieAboveOne = '1.000000059604644775390625';
const halfSmallestDenormal = '7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625e-46';

test('replies at the edges of rounding read as the native rules read them', () => {
    const table = [
        ['5', value, 5, '5'],
        ['- 2 . 5', value, -2.5, '-2.5'],
        ['1d3', value, 1000, '1000'],
        ['0.1', value, Math.fround(0.1), '0.1'],
        ['16777217', value, 16777216, '16777216'],
        ['16777219', value, 16777220, '16777220'],
        [tieAboveOne, value, 1, '1'],
        [tieAboveOne + '00000000000000000000000000000000000000000000000000000000000000000000000000000001', value,
            1 + 2 ** -23, '1.0000001'],
        ['1.0000000596046447753906249999', value, 1, '1'],
        ['1e-45', value, 2 ** -149, '1e-45'],
        ['1e-39', value, 0xAE398 * 2 ** -149, '1e-39'],
        [halfSmallestDenormal, value, 0, '0'],
        [halfSmallestDenormal.replace('625e', '626e'), value, 2 ** -149, '1e-45'],
        ['1E-50', value, 0, '0'],
        ['-1E-50', value, 0, '0'],
        ['3.40282356E38', value, (2 ** 24 - 1) * 2 ** 104, '3.4028235e+38'],
        ['340282356779733661637539395458142568448', overflow],
        ['3.5E38', overflow],
        ['9'.repeat(50), overflow],
        ['&H1F', value, 31, '31'],
        ['&O17', value, 15, '15'],
        ['&HFFFFFF80000000000000000000000000', overflow],
        ['&HFFFFFF7FFFFFFFFFFFFFFFFFFFFFFFFF', value, (2 ** 24 - 1) * 2 ** 104, '3.4028235e+38'],
        ['100000', value, 100000, '1e+05'],
        ['123456792', value, 123456792, '123456792'],
        ['0.0025', value, Math.fround(0.0025), '0.0025'],
        ['abc', refused],
        ['1,', refused],
        ['inf', refused],
    ];
    for (const [reply, status, expected, text] of table) {
        const read = engine.numberReply(reply);
        assert.equal(read.status, status, reply);
        if (status === value) {
            assert.ok(Object.is(read.value, expected), `${reply}: ${read.value}, not ${expected}`);
            assert.equal(read.text, text, reply);
        }
    }
});

// The float nearest the exact value of a plain decimal, ties to even; Infinity past the
// largest float. Exact, in whole numbers of any size.
function nearestFloat(text) {
    const [, sign, whole, fraction = '', exponent = '0'] = /^(-?)(\d*)(?:\.(\d*))?(?:e([+-]?\d+))?$/.exec(text);
    const negative = sign === '-';
    const digits = (whole + fraction).replace(/^0+/, '');
    if (digits === '') return negative ? -0 : 0;
    const power = Number(exponent) - fraction.length;
    let numerator = BigInt(digits);
    let denominator = 1n;
    if (power >= 0) numerator *= 10n ** BigInt(power);
    else denominator = 10n ** BigInt(-power);
    const bits = (n) => n.toString(2).length;
    // value = q × 2^e with 2^23 <= q < 2^24, or e = -149 for a denormal; the quotient at
    // the first guess of e is at least 2^23 and below 2^25.
    let e = Math.max(bits(numerator) - bits(denominator) - 24, -149);
    const quotient = (shift) => (shift >= 0 ? numerator / (denominator << BigInt(shift)) : (numerator << BigInt(-shift)) / denominator);
    if (quotient(e) >= 1n << 24n) ++e;
    const divisor = e >= 0 ? denominator << BigInt(e) : denominator;
    const dividend = e >= 0 ? numerator : numerator << BigInt(-e);
    let q = dividend / divisor;
    const twice = (dividend % divisor) * 2n;
    if (twice > divisor || (twice === divisor && q % 2n === 1n)) ++q;
    const magnitude = Number(q) * 2 ** e;
    const result = magnitude >= 2 ** 128 ? Infinity : magnitude;
    return negative ? -result : result;
}

test('random decimals round as the exact value does', () => {
    let state = 12345;
    const next = (n) => {
        state = (state * 1103515245 + 12345) % 2147483648;
        return state % n;
    };
    const pieces = ['0', '9', '5', '00000', '99999', '49999', '50000'];
    for (let i = 0; i < 5000; ++i) {
        let digits = '';
        const length = 1 + next(40);
        for (let n = 0; n < length; ++n) digits += next(5) === 0 ? pieces[next(pieces.length)] : String(next(10));
        const point = next(digits.length + 1);
        let text = (next(4) === 0 ? '-' : '') + digits.slice(0, point) + '.' + digits.slice(point);
        if (next(2) === 1) text += 'e' + (next(2) === 1 ? '-' : '') + next(70);
        const expected = nearestFloat(text);
        const read = engine.numberReply(text);
        if (!Number.isFinite(expected)) {
            assert.equal(read.status, overflow, text);
        } else {
            assert.equal(read.status, value, text);
            assert.ok(Object.is(read.value, expected === 0 ? 0 : expected), `${text}: ${read.value}, not ${expected}`);
        }
    }
});
