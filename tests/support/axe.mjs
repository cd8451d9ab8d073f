// An accessibility audit of a page or a frame by axe-core (npm, as package-lock.json pins
// it): its script put into the document, run there over the whole of it.
import { createRequire } from 'node:module';

// What axe finds serious or critical, each as its rule, impact and the elements it names.
export async function seriousViolations(target) {
  if (!(await target.evaluate(() => 'axe' in window))) {
    await target.addScriptTag({ path: createRequire(import.meta.url).resolve('axe-core/axe.min.js') });
  }
  const violations = await target.evaluate(async () => {
    const results = await window.axe.run(document, { iframes: false, resultTypes: ['violations'] });
    return results.violations.map(({ id, impact, nodes }) => ({ id, impact, nodes: nodes.map((node) => node.target.join(' ')) }));
  });
  return violations.filter((violation) => violation.impact === 'serious' || violation.impact === 'critical');
}
