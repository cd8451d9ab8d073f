// The page's folder served over HTTP on this machine, as any static server serves it,
// for the tests of what only a served page does. Closing it cuts the page's network.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';

const types = {
    html: 'text/html', js: 'text/javascript', css: 'text/css', svg: 'image/svg+xml', webmanifest: 'application/manifest+json',
};

export async function serveSite(site) {
    const server = createServer((request, response) => {
        const name = new URL(request.url, 'http://page').pathname.slice(1) || 'index.html';
        try {
            const body = readFileSync(join(site, name.replaceAll('/', '')));
            response.writeHead(200, { 'content-type': types[name.split('.').pop()] ?? 'application/octet-stream' });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        close() {
            server.closeAllConnections();
            return new Promise((resolve) => server.close(resolve));
        },
    };
}
