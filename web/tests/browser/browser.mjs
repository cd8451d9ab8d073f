// The system's Chromium under Playwright, for the page's tests and its benchmark.
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';

function onPath(name) {
    for (const folder of (process.env.PATH || '').split(':')) {
        const candidate = join(folder, name);
        if (folder && spawnSync('test', ['-x', candidate]).status === 0) return candidate;
    }
    return null;
}

const browserPath = process.env.CHROMIUM || onPath('chromium') || onPath('chromium-browser');

/// Why the browser tests cannot run here, or null.
export async function missing() {
    if (!browserPath) return 'chromium is not installed';
    try {
        await import('playwright-core');
    } catch {
        return 'playwright-core is not installed (run npm ci)';
    }
    return null;
}

export async function launch() {
    const { chromium } = await import('playwright-core');
    const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
        '--disable-sync'];
    // Chromium's sandbox refuses to start as root.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    return chromium.launch({ executablePath: browserPath, args });
}
