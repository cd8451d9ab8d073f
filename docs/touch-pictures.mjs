// The README's pictures of the index page on a phone and on a tablet held upright, as
// Playwright emulates them: a sector map zoomed by a pinch, a hex tapped, and the drawer
// open on its details. Called by docs/make-pictures with the page and where to put them.
import { launch } from '../tests/support/browser.mjs';
import { screens, touchScreen } from '../tests/support/touch.mjs';

const [page, folder] = process.argv.slice(2);
const browser = await launch();
try {
  for (const screen of screens) {
    // One pixel to the CSS pixel keeps the pictures the size of the screens they show.
    const context = await browser.newContext({ ...screen.device, deviceScaleFactor: 1 });
    const tab = await context.newPage();
    await tab.goto(`${page}#sector-1`);
    await tab.waitForSelector('#sector-1.current');
    const touch = await touchScreen(tab);
    const map = await tab.locator('#viewport').boundingBox();
    const middle = { x: map.x + map.width / 2, y: map.y + map.height / 3 };
    await touch.pinch(middle, 60, 150);
    await touch.tap(middle);
    await tab.waitForSelector('#details dl');
    await tab.screenshot({ path: `${folder}/${screen.name}.png` });
    await context.close();
  }
} finally {
  await browser.close();
}
