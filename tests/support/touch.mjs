// A phone and a tablet held upright, as Playwright emulates them, and a finger on their
// screen: touches sent through DevTools (Input.dispatchTouchEvent), from which Chromium
// makes the touch and pointer events of a real screen. Places are the page's CSS pixels.
export const screens = [
  { name: 'phone', device: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { name: 'tablet', device: { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
];

const steps = 8;

export async function touchScreen(page) {
  const session = await page.context().newCDPSession(page);
  const send = (type, points) => session.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(({ x, y }, id) => ({ x, y, id })),
  });
  const between = (from, to, share) => ({ x: from.x + (to.x - from.x) * share, y: from.y + (to.y - from.y) * share });
  return {
    async tap(at) {
      await send('touchStart', [at]);
      await send('touchEnd', []);
    },
    // One finger from one place to another.
    async drag(from, to) {
      await send('touchStart', [from]);
      for (let step = 1; step <= steps; step++) await send('touchMove', [between(from, to, step / steps)]);
      await send('touchEnd', []);
    },
    // Two fingers about a middle, side by side, from one distance apart to another.
    async pinch(middle, fromDistance, toDistance) {
      const fingers = (distance) => [{ x: middle.x - distance / 2, y: middle.y }, { x: middle.x + distance / 2, y: middle.y }];
      await send('touchStart', fingers(fromDistance));
      for (let step = 1; step <= steps; step++) {
        await send('touchMove', fingers(fromDistance + (toDistance - fromDistance) * (step / steps)));
      }
      await send('touchEnd', []);
    },
  };
}
