// A player's map through the engine: the document of what one player has explored, and
// the index page made from it, hold nothing of the rest of the quadrant or the campaign.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';

import { exploredAnswers, exploredCampaign, loadEngine, nativeListing, sha256sum } from './support.mjs';

let engine;
let quadrant;
let fingerprint;
before(async () => {
    engine = await loadEngine();
    const listing = nativeListing(exploredAnswers).bytes;
    assert.equal(engine.openListing('Quad.Dat', listing).status, 0);
    quadrant = JSON.parse(engine.exportText('json'));
    fingerprint = sha256sum(listing);
    assert.equal(engine.setFingerprint(fingerprint), 0);
});

function assertHoldsNothingUnseen(text, explored, what) {
    for (const value of explored.unseen) assert.ok(!text.includes(value), `${what} holds ${value}, a value Bo has not seen`);
    for (const secret of explored.secrets) assert.ok(!text.includes(secret), `${what} holds ${secret}`);
    // The sum of the planet values, of ten digits or more: short totals are in any picture's numbers.
    const total = String(quadrant.totals.planetValueSum);
    assert.ok(!text.includes(total), `${what} holds the total ${total}`);
    assert.ok(!text.includes(exploredAnswers.seed), `${what} holds the seed`);
}

describe('a player\'s map', () => {
    test('holds what Bo has explored and nothing else, in the document and in its index page', () => {
        const explored = exploredCampaign(quadrant, fingerprint);
        assert.ok(explored.unseen.length > 100, 'most of the quadrant\'s values are unseen');
        const made = engine.playerDocument(JSON.stringify(explored.campaign), 'Bo');
        assert.equal(made.status, 0, made.text);
        const document = JSON.parse(made.text);
        assert.equal(document.player, 'Bo');
        assert.deepEqual(document.hexes.map((hex) => `${hex.sector}:${hex.hex}`),
            explored.campaign.hexes.slice(0, 3).map((hex) => `${hex.sector}:${hex.hex}`));
        assert.deepEqual(document.campaign.players.map((player) => player.name), ['Bo']);
        assert.equal(document.campaign.listing.sha256, '');
        for (const value of explored.seenValues) assert.ok(made.text.includes(`"${value}"`), value);
        assertHoldsNothingUnseen(made.text, explored, 'the document');

        const opened = engine.openPlayerMap(made.text);
        assert.equal(opened.status, 0, opened.text);
        assertHoldsNothingUnseen(opened.text, explored, 'the index page');
        const data = JSON.parse(/<script type="application\/json" id="map-data">([\s\S]*?)<\/script>/.exec(opened.text)[1]);
        assert.equal(data.player, 'Bo');
        assert.ok(opened.text.includes('Known to all'), 'a public note is shown');
    });

    test('is made only of the chosen run\'s own campaign, for one of its players', () => {
        const explored = exploredCampaign(quadrant, fingerprint);
        const otherListing = structuredClone(explored.campaign);
        otherListing.listing.sha256 = '0'.repeat(64);
        const cases = [
            { name: 'another listing\'s campaign', campaign: JSON.stringify(otherListing), player: 'Bo', says: /listing/ },
            { name: 'a player not in the campaign', campaign: JSON.stringify(explored.campaign), player: 'Dag', says: /"Dag"/ },
            { name: 'no campaign at all', campaign: 'null', player: 'Bo', says: /the campaign/ },
            { name: 'a campaign cut short', campaign: JSON.stringify(explored.campaign).slice(0, 100), player: 'Bo', says: /the campaign/ },
        ];
        for (const { name, campaign, player, says } of cases) {
            const made = engine.playerDocument(campaign, player);
            assert.equal(made.status, 1, name);
            assert.match(made.text, says, name);
        }
    });
});
