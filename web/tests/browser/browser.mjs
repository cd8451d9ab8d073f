// The system's Chromium under Playwright, for the page's tests and its benchmark: the
// browser tests' one way of starting it.
export { launch, missingBrowser as missing, missingPdfText } from '../../../tests/support/browser.mjs';
