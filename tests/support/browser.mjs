// The system's Chromium under Playwright, started the one way every browser test and
// benchmark starts it: found on PATH (or named by CHROMIUM), never downloaded.
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';

function onPath(name) {
  for (const folder of (process.env.PATH || '').split(':')) {
    const candidate = join(folder, name);
    if (folder && spawnSync('test', ['-x', candidate]).status === 0) return candidate;
  }
  return null;
}

export const browserPath = process.env.CHROMIUM || onPath('chromium') || onPath('chromium-browser');

// Why the browser cannot be driven here, or null. The words are what CTest looks for to
// count a test as skipped.
export async function missingBrowser() {
  if (!browserPath) return 'chromium is not installed';
  try {
    await import('playwright-core');
  } catch {
    return 'playwright-core is not installed (run npm ci)';
  }
  return null;
}

// Why a printed page's text cannot be read here (pdftotext, of poppler-utils), or null.
export function missingPdfText() {
  return onPath('pdftotext') ? null : 'pdftotext (poppler-utils) is not installed';
}

export function browserFlags() {
  const flags = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  return flags;
}

export async function launch() {
  const { chromium } = await import('playwright-core');
  return chromium.launch({ executablePath: browserPath, args: browserFlags() });
}
