// Writes NAME.gz and NAME.br beside each file of the site that compresses (text, code, data), for
// a server to send as they are with the matching Content-Encoding. A copy newer than its file is
// kept.
//   node platform/web/precompress.mjs SITE_DIR
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

export const COMPRESSED_TYPES = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.webmanifest', '.svg', '.css', '.txt']);

export function precompress(site) {
  const rows = [];
  for (const name of readdirSync(site)) {
    const file = join(site, name);
    if (!COMPRESSED_TYPES.has(extname(name)) || !statSync(file).isFile()) continue;
    const raw = readFileSync(file);
    const mtime = statSync(file).mtimeMs;
    const row = { name, raw: raw.length };
    for (const [ext, pack] of [
      ['.gz', () => gzipSync(raw, { level: 9 })],
      ['.br', () => brotliCompressSync(raw, {
        params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: raw.length },
      })],
    ]) {
      const out = file + ext;
      let size;
      try {
        const st = statSync(out);
        if (st.mtimeMs >= mtime) size = st.size;
      } catch {
        // not made yet
      }
      if (size === undefined) {
        const packed = pack();
        writeFileSync(out, packed);
        size = packed.length;
      }
      row[ext.slice(1)] = size;
    }
    rows.push(row);
  }
  return rows;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const site = process.argv[2];
  if (!site) {
    console.error('usage: node platform/web/precompress.mjs SITE_DIR');
    process.exit(2);
  }
  const rows = precompress(site);
  const sum = (k) => rows.reduce((a, r) => a + r[k], 0);
  console.log(`precompress: ${rows.length} files, ${sum('raw')} bytes: ${sum('gz')} with gzip, ${sum('br')} with brotli`);
}
