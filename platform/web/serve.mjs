// Serves the web site on 127.0.0.1 for playing and for the browser tests: the files as they are
// or their precompressed copies (NAME.br, NAME.gz) where the browser takes them, with validators
// (ETag) and cache rules: the game's content-named files are kept for a year, the rest is asked
// again each time. The types browsers insist on (wasm); nothing outside the site folder.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { basename, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.ttf': 'font/ttf',
};

// index.<12 hex>.js and the like: a new build gives a new name, so a copy never goes stale.
const CONTENT_NAMED = /^index\.[0-9a-f]{12}\.(js|wasm|data)$/;

export function cacheControl(name) {
  return CONTENT_NAMED.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache';
}

// The encodings the request accepts (q=0 refuses one).
function accepts(header, coding) {
  return (header || '').split(',').some((part) => {
    const [name, ...params] = part.trim().split(';');
    const q = params.find((p) => p.trim().startsWith('q='));
    return name.trim() === coding && !(q && Number(q.trim().slice(2)) === 0);
  });
}

// The file's body and ETag, read again when its size or time change.
const known = new Map();
async function load(file) {
  const st = await stat(file).catch(() => null);
  if (!st || !st.isFile()) return null;
  const seen = known.get(file);
  if (seen && seen.mtimeMs === st.mtimeMs && seen.size === st.size) return seen;
  const body = await readFile(file);
  const entry = { mtimeMs: st.mtimeMs, size: st.size, body, tag: createHash('sha256').update(body).digest('base64url').slice(0, 22) };
  known.set(file, entry);
  return entry;
}

// Starts serving root; resolves to { server, url } once listening (port 0: any free port).
// onRequest(req), if given, sees each request first (the tests count them).
export function serveSite(root, port = 0, host = '127.0.0.1', onRequest = null) {
  const base = resolve(root);
  const server = createServer(async (req, res) => {
    try {
      if (onRequest) onRequest(req);
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      let file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) {
        res.writeHead(403).end();
        return;
      }
      if ((await stat(file).catch(() => null))?.isDirectory()) file = join(file, 'index.html');
      const raw = await load(file);
      if (!raw) throw new Error('not found');
      // A precompressed copy older than its file is stale: the file goes as it is.
      let sent = raw;
      let coding = null;
      for (const [name, ext] of [['br', '.br'], ['gzip', '.gz']]) {
        if (!accepts(req.headers['accept-encoding'], name)) continue;
        const packed = await load(file + ext);
        if (packed && packed.mtimeMs >= raw.mtimeMs) {
          sent = packed;
          coding = name;
          break;
        }
      }
      const etag = `"${raw.tag}${coding ? '-' + coding : ''}"`;
      const headers = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': cacheControl(basename(file)),
        'ETag': etag,
        'Vary': 'Accept-Encoding',
        'X-Content-Type-Options': 'nosniff',
      };
      if (coding) headers['Content-Encoding'] = coding;
      const match = (req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
      if (match.includes(etag) || match.includes('*')) {
        res.writeHead(304, headers).end();
        return;
      }
      headers['Content-Length'] = sent.body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : sent.body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-cache' }).end('not found\n');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok({ server, url: `http://${host}:${server.address().port}/` }));
  });
}

// node platform/web/serve.mjs SITE_DIR [PORT]
if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node platform/web/serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  const { url } = await serveSite(root, Number(port || 8080));
  console.log(`web: serving ${root} at ${url} (Ctrl-C stops)`);
}
