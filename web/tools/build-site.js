// Assembles the site from the web build: node build-site.js BUILD_DIR SITE_DIR
//
// SITE_DIR gets the page (index.html) with its files, for any static web
// server, with a web app manifest and a service worker that keeps the site
// for playing offline; and three-cities.html: the same page as one file with
// everything inside it, which also plays when opened from disk.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const web = path.join(__dirname, '..');
const pageDir = path.join(web, 'page');
const xterm = path.join(web, 'node_modules', '@xterm', 'xterm');
const leanQr = path.join(web, 'node_modules', 'lean-qr');

// The modules that need no browser, in page/core/; the site holds them
// beside the others, in one folder.
const CORE_MODULES = ['byteBuffer.mjs', 'gameWording.mjs', 'lifeWording.mjs', 'lineDiscipline.mjs',
  'terminalWriter.mjs', 'question.mjs', 'keptIndex.mjs', 'gameStore.mjs', 'journal.mjs', 'keptList.mjs',
  'dialogue.mjs', 'gameLink.mjs', 'story.mjs', 'linkOpener.mjs', 'lifeRules.mjs', 'lifePresenter.mjs',
  'lifeFacts.mjs', 'turnNews.mjs', 'gameLeaving.mjs', 'gameKeeping.mjs', 'keptOffer.mjs', 'linkArrival.mjs',
  'handOver.mjs', 'playerNames.mjs', 'playerNaming.mjs', 'cityCards.mjs', 'gameChronicle.mjs', 'endCharts.mjs',
  'playedGame.mjs', 'gameRun.mjs', 'lifeEffects.mjs', 'gameLife.mjs'];

// The page's own modules, each after the ones it imports; the program's
// first, so that its fetching and compiling start before the others run.
const PAGE_MODULES = ['build.mjs', 'program.mjs', 'byteBuffer.mjs', 'gameWording.mjs', 'playerNames.mjs',
  'lifeWording.mjs',
  'pageAddress.mjs', 'lineDiscipline.mjs', 'terminalWriter.mjs', 'lazyTerminal.mjs', 'session.mjs',
  'terminalFit.mjs', 'question.mjs', 'answers.mjs', 'drawing.mjs', 'cityPicture.mjs', 'endView.mjs', 'board.mjs',
  'namesForm.mjs',
  'keptIndex.mjs', 'gameStore.mjs',
  'journal.mjs', 'gameLocks.mjs', 'keptList.mjs', 'keptGames.mjs',
  'dialogue.mjs', 'reading.mjs', 'gameLink.mjs', 'lean-qr.mjs', 'sendGame.mjs', 'statusLine.mjs',
  'story.mjs', 'updates.mjs', 'linkOpener.mjs', 'saving.mjs', 'lifeRules.mjs', 'playerNaming.mjs', 'cityCards.mjs',
  'gameChronicle.mjs', 'endCharts.mjs', 'lifePresenter.mjs',
  'turnNews.mjs', 'gameLeaving.mjs', 'gameKeeping.mjs', 'keptOffer.mjs', 'linkArrival.mjs',
  'handOver.mjs', 'playedGame.mjs', 'lifeFacts.mjs', 'gameRun.mjs', 'lifeEffects.mjs', 'gameLife.mjs', 'surroundings.mjs', 'pageView.mjs', 'main.mjs'];

// The modules that the served site holds as files of their own; the others
// it holds in one, page.mjs.
const SITE_MODULES = ['build.mjs', 'xterm.mjs', 'lean-qr.mjs'];

// Every file of the site and where it comes from.
/** @param {string} buildDir @returns {Record<string, string>} */
function siteFiles(buildDir) {
  /** @type {Record<string, string>} */
  const files = {
    'index.html': path.join(pageDir, 'index.html'),
    'page.css': path.join(pageDir, 'page.css'),
    'manifest.webmanifest': path.join(pageDir, 'manifest.webmanifest'),
    'icon.svg': path.join(pageDir, 'icon.svg'),
    'icon-192.png': path.join(pageDir, 'icon-192.png'),
    'icon-512.png': path.join(pageDir, 'icon-512.png'),
    'apple-touch-icon.png': path.join(pageDir, 'apple-touch-icon.png'),
    'xterm.mjs': path.join(xterm, 'lib', 'xterm.mjs'),
    'xterm.css': path.join(xterm, 'css', 'xterm.css'),
    'xterm-LICENSE.txt': path.join(xterm, 'LICENSE'),
    'lean-qr.mjs': path.join(leanQr, 'index.mjs'),
    'lean-qr-LICENSE.txt': path.join(leanQr, 'LICENSE'),
    'LICENSE.txt': path.join(web, '..', 'LICENSE'),
    'three-cities.js': path.join(buildDir, 'three-cities.js'),
    'three-cities.wasm': path.join(buildDir, 'three-cities.wasm'),
    'build.mjs': path.join(buildDir, 'build.mjs'),
  };
  for (const name of PAGE_MODULES) {
    files[name] ??= path.join(pageDir, CORE_MODULES.includes(name) ? 'core' : '', name);
  }
  return files;
}

/** @param {string} file */
function read(file) {
  return fs.readFileSync(file, 'utf8');
}

// The first 16 hex digits of the SHA-256 of the pieces.
/** @param {...(string | Buffer)} pieces */
function digest(...pieces) {
  const hash = crypto.createHash('sha256');
  for (const piece of pieces) hash.update(piece);
  return hash.digest('hex').slice(0, 16);
}

// Replaces the one occurrence of `from` in `text`; anything else means the
// page or a package has changed shape, and the build stops.
/** @param {string} text @param {string} from @param {string} to @param {string} what */
function replaceOnce(text, from, to, what) {
  const count = text.split(from).length - 1;
  if (count !== 1) throw new Error(`${what}: found ${count} times, expected once`);
  return text.replace(from, () => to);
}

// README's Markdown as HTML, as far as its rules use it: headings, tables,
// lists, paragraphs, **strong** and `code`.
/** @param {string} text */
function inline(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
    .replace(/`([^`]+)`/g, '<code>$1</code>')
    .replace(/\*\*([^*]+)\*\*/g, '<strong>$1</strong>');
}

/** @param {string} markdown */
function markdownToHtml(markdown) {
  const lines = markdown.split('\n');
  /** @type {string[]} */
  const html = [];
  // Where the run of lines from `i` on that `belongs` takes ends.
  /** @param {number} i @param {(line: string, first: boolean) => boolean} belongs */
  const run = (i, belongs) => {
    let end = i;
    while (end < lines.length && belongs(lines[end], end === i)) end++;
    return end;
  };
  for (let i = 0; i < lines.length;) {
    const line = lines[i];
    let end;
    if (line.trim() === '') {
      end = i + 1;
    } else if (line.startsWith('## ')) {
      html.push(`<h2>${inline(line.slice(3))}</h2>`);
      end = i + 1;
    } else if (line.startsWith('|')) {
      end = run(i, (l) => l.startsWith('|'));
      const cells = (/** @type {string} */ l) => l.slice(1, -1).split('|').map((c) => inline(c.trim()));
      const [head, , ...rows] = lines.slice(i, end).map(cells);
      html.push('<table><thead><tr>' + head.map((c) => `<th scope="col">${c}</th>`).join('') +
                '</tr></thead><tbody>' +
                rows.map((r) => `<tr>${r.map((c) => `<td>${c}</td>`).join('')}</tr>`).join('') +
                '</tbody></table>');
    } else if (line.startsWith('- ')) {
      end = run(i, (l, first) => l.startsWith('- ') || (!first && l.startsWith('  ')));
      const items = lines.slice(i, end).join('\n').split(/^- /m).slice(1);
      html.push('<ul>' + items.map((t) => `<li>${inline(t.replace(/\s+/g, ' ').trim())}</li>`).join('') + '</ul>');
    } else {
      end = run(i, (l) => l.trim() !== '' && !/^(## |\||- )/.test(l));
      html.push(`<p>${inline(lines.slice(i, end).join(' '))}</p>`);
    }
    i = end;
  }
  return html.join('\n');
}

// A section of README, from its heading to the next one.
/** @param {string} readme @param {string} heading */
function readmeSection(readme, heading) {
  const start = readme.indexOf(`\n## ${heading}\n`);
  if (start < 0) throw new Error(`README.md has no section "${heading}"`);
  const body = readme.slice(start + heading.length + 5);
  const next = body.indexOf('\n## ');
  return next < 0 ? body : body.slice(0, next);
}

// The rules panel of the page is README's rules, so the two say the same.
function rulesHtml() {
  const readme = read(path.join(web, '..', 'README.md'));
  return markdownToHtml(readmeSection(readme, 'Rules')) + '\n' +
    markdownToHtml('## What new players stumble on\n' +
                   readmeSection(readme, 'What new players stumble on'));
}

// Code that goes inside a script element must not end it early.
/** @param {string} code @param {string} what */
function inlined(code, what) {
  if (/<\/script/i.test(code)) throw new Error(`${what} holds "</script"`);
  return code;
}

// A module of the page as part of one script: inside a function of its own,
// so that its private names stay its own, giving back what it exports. Its
// imports go, since what they name stands earlier in the same script, where
// every module's exports share one scope: `exported` holds the names that
// modules before it export, which none may export again.
/** @param {string} file @param {string} name @param {Set<string>} exported */
function unwrapped(file, name, exported) {
  /** @type {string[]} */
  const exports = [];
  const code = withoutComments(read(file))
    .replace(/^import \{([^}]*)\} from '\.\/(?:core\/)?[\w.-]+';\n/gm, (all, imported) => {
      // The modules share one scope here: a name imported under another
      // would name nothing.
      if (/\bas\b/.test(imported)) throw new Error(`${name}: an import renamed with "as"`);
      return '';
    })
    .replace(/^export ((?:class|(?:async )?function|const) ([\w$]+))/gm, (all, declaration, exportName) => {
      if (exported.has(exportName)) throw new Error(`${name}: ${exportName} is exported by another module too`);
      exported.add(exportName);
      exports.push(exportName);
      return declaration;
    });
  if (/^(import|export)\b/m.test(code)) {
    throw new Error(`${name}: an import or export that the one-file page cannot take`);
  }
  const names = exports.join(', ');
  return exports.length === 0
    ? `(() => {\n${code}})();`
    : `const { ${names} } = (() => {\n${code}return { ${names} };\n})();`;
}

// The page's own code without the comments that fill whole lines, the type
// notes inside lines (/** ... */), the indentation or empty lines: the page
// carries no reader's notes. A line that holds code besides a comment
// keeps both, and a line that begins inside a template literal is kept as
// it stands, since its indentation may be part of the text.
/** @param {string} code */
function withoutComments(code) {
  const kept = [];
  let inBlock = false;
  let inTemplate = false;
  for (const line of code.split('\n')) {
    const trimmed = line.trim();
    const ticks = (line.match(/`/g) ?? []).length;
    if (inTemplate) {
      kept.push(line);
      inTemplate = ticks % 2 === 0;
    } else if (inBlock) {
      inBlock = !trimmed.endsWith('*/');
    } else if (trimmed.startsWith('/*') && !trimmed.includes('*/')) {
      inBlock = true;
    } else if (trimmed !== '' && !trimmed.startsWith('//') && !(trimmed.startsWith('/*') && trimmed.endsWith('*/'))) {
      kept.push(trimmed.replace(/\/\*\*[^*]*\*\/ ?/g, ''));
      inTemplate = ticks % 2 === 1;
    }
  }
  return kept.join('\n');
}

// A minified package module as part of one script, inside a function of its
// own, giving back what its one closing `export{a as b,...}` names.
/** @param {string} file @param {string} name */
function unwrappedPackage(file, name) {
  const code = read(file);
  const exported = code.match(/export\s*\{([^}]*)\}\s*;?\s*$/);
  if (exported === null || /\b(import|export)\b/.test(code.slice(0, exported.index))) {
    throw new Error(`${name} no longer exports its names in one closing statement`);
  }
  const pairs = exported[1].split(',').map((pair) => pair.trim().split(/\s+as\s+/));
  const names = pairs.map(([local, as = local]) => `${as}: ${local}`).join(', ');
  return `const { ${pairs.map(([local, as = local]) => as).join(', ')} } = (() => {\n` +
    `${code.slice(0, exported.index)}\nreturn { ${names} };\n})();`;
}

// The modules that make the page, as one script: xterm.js inside a function
// of its own, so that its names stay apart from the page's, giving back
// what it exports as Terminal; then the page's modules, the QR encoder
// among them.
/** @param {Record<string, string>} files */
function pageScript(files) {
  const xtermModule = read(files['xterm.mjs']);
  const exported = xtermModule.match(/export\s*\{\s*([\w$]+)\s+as\s+Terminal\s*\}\s*;?/g);
  if (exported === null || exported.length !== 1) {
    throw new Error('xterm.mjs no longer exports Terminal in one statement');
  }
  const terminalName = /** @type {RegExpMatchArray} */ (exported[0].match(/\{\s*([\w$]+)/))[1];
  const names = new Set(['Terminal']);
  return [
    'const Terminal = (() => {',
    replaceOnce(xtermModule, exported[0], `return ${terminalName};`,
                'the export of xterm.mjs'),
    '})();',
    ...PAGE_MODULES.map((name) => {
      if (name === 'lean-qr.mjs') return unwrappedPackage(files[name], name);
      const code = unwrapped(files[name], name, names);
      // The served page loads xterm.js when it first shows the terminal,
      // and the QR encoder when it first makes a link; here both stand
      // above, in the same script.
      if (name === 'main.mjs') {
        return replaceOnce(code, "import('./xterm.mjs')", 'Promise.resolve({ Terminal })',
                           'the import of xterm.mjs');
      }
      return name === 'sendGame.mjs'
        ? replaceOnce(code, "import('./lean-qr.mjs')", 'Promise.resolve({ generate })',
                      'the import of lean-qr.mjs')
        : code;
    }),
  ].join('\n');
}

// The served page's modules as one module script (page.mjs): one request
// where there would be thirty, each a cost on a slow phone. The build stays
// a module of its own, which the service worker reads; xterm.js and the QR
// encoder are loaded, as files of their own, when first needed.
/** @param {Record<string, string>} files */
function servedScript(files) {
  const names = new Set(['BUILD_ID']);
  return ["import { BUILD_ID } from './build.mjs';",
    ...PAGE_MODULES.filter((name) => !SITE_MODULES.includes(name)).map((name) => unwrapped(files[name], name, names)),
  ].join('\n');
}

// The page as one file, made from the served page: no manifest to install
// and no other file to fetch from disk.
/** @param {string} page @param {Record<string, string>} files */
function oneFilePage(page, files) {
  page = replaceOnce(page, '<link rel="manifest" href="manifest.webmanifest">\n', '',
                     'the manifest');
  page = replaceOnce(page, '<link rel="apple-touch-icon" href="apple-touch-icon.png">\n', '',
                     'the home screen icon');
  page = replaceOnce(page, '<link rel="icon" href="icon.svg" type="image/svg+xml">',
                     `<link rel="icon" href="data:image/svg+xml;base64,${
                       fs.readFileSync(files['icon.svg']).toString('base64')}">`, 'the icon');
  page = replaceOnce(page, '<link rel="stylesheet" href="xterm.css">',
                     `<style>\n${read(files['xterm.css'])}</style>`, 'xterm.css');
  // The page's own style, as its code, carries no reader's notes here.
  page = replaceOnce(page, '<link rel="stylesheet" href="page.css">',
                     `<style>\n${read(files['page.css']).replace(/\/\*[^]*?\*\/\n?/g, '')}</style>`, 'page.css');
  // The program's WebAssembly rides packed in a data block, which the page
  // unpacks (program.mjs): packed, it weighs a third less than as text.
  const packed = zlib.deflateRawSync(fs.readFileSync(files['three-cities.wasm']), { level: 9 }).toString('base64');
  page = replaceOnce(page, '<script src="three-cities.js"></script>',
                     `<script>\n${inlined(read(files['three-cities.js']), 'the game')}</script>\n` +
                     `<script type="application/octet-stream" id="three-cities-wasm">${packed}</script>`,
                     'three-cities.js');
  page = replaceOnce(page, '<script type="module" src="main.mjs"></script>',
                     `<script type="module">\n${inlined(pageScript(files), 'the page')}</script>`,
                     'main.mjs');
  // The source map that xterm.mjs names is not part of the site.
  return withScriptHashes(page.replace(/^\/\/# sourceMappingURL=.*$/gm, ''));
}

// The one-file page's policy names its two inline scripts by their SHA-256,
// in place of the site's own script files. The data block that holds the
// program's WebAssembly is no script to run.
/** @param {string} page */
function withScriptHashes(page) {
  const hashes = [...page.matchAll(/<script(?: type="module")?>([^]*?)<\/script>/g)]
    .map(([, code]) => `'sha256-${crypto.createHash('sha256').update(code).digest('base64')}'`);
  if (hashes.length !== 2) {
    throw new Error(`the one-file page holds ${hashes.length} inline scripts, expected 2`);
  }
  return replaceOnce(page, "script-src 'self' 'wasm-unsafe-eval'",
                     `script-src ${hashes.join(' ')} 'wasm-unsafe-eval'`,
                     'the script policy');
}

// Writes the service worker into `siteDir`, naming its cache after the
// content of every other file there, which it lists to keep. Run it again
// after any file of the site changes. Returns the cache's name.
/** @param {string} siteDir */
function writeServiceWorker(siteDir) {
  const names = fs.readdirSync(siteDir).filter((name) => name !== 'sw.js').sort();
  const version = `three-cities-${digest(...names.flatMap((name) =>
    [name, fs.readFileSync(path.join(siteDir, name))]))}`;
  // Each file with the digest of its bytes, which the worker checks of
  // what it is served before it keeps any of this build.
  /** @param {string} name */
  const sha256 = (name) => crypto.createHash('sha256').update(fs.readFileSync(path.join(siteDir, name))).digest('hex');
  const files = [['./', sha256('index.html')], ...names.map((name) => [name, sha256(name)])];
  const worker = read(path.join(pageDir, 'sw.js'))
    .replace("'@VERSION@'", JSON.stringify(version))
    .replace('/* @FILES@ */ []', JSON.stringify(files));
  fs.writeFileSync(path.join(siteDir, 'sw.js'), worker);
  return version;
}

/** @param {string} buildDir @param {string} siteDir */
function buildSite(buildDir, siteDir) {
  // The program's build: what a kept journal must have been played into.
  fs.writeFileSync(path.join(buildDir, 'build.mjs'),
                   '// The build of the program, for the journal of a run.\n' +
                   `export const BUILD_ID = '${digest(fs.readFileSync(path.join(buildDir, 'three-cities.wasm')))}';\n`);
  const files = siteFiles(buildDir);
  fs.rmSync(siteDir, { recursive: true, force: true });
  fs.mkdirSync(siteDir, { recursive: true });
  for (const [name, from] of Object.entries(files)) {
    if (!PAGE_MODULES.includes(name) || SITE_MODULES.includes(name)) {
      fs.copyFileSync(from, path.join(siteDir, name));
    }
  }
  fs.writeFileSync(path.join(siteDir, 'page.mjs'), servedScript(files));
  const page = replaceOnce(read(files['index.html']), '<!-- rules -->', rulesHtml(), 'the rules');
  fs.writeFileSync(path.join(siteDir, 'index.html'),
                   replaceOnce(page, '<script type="module" src="main.mjs"></script>',
                               '<script type="module" src="page.mjs"></script>', 'main.mjs'));
  fs.writeFileSync(path.join(siteDir, 'three-cities.html'), oneFilePage(page, files));
  writeServiceWorker(siteDir);
}

module.exports = { SITE_MODULES, writeServiceWorker };

if (require.main === module) buildSite(process.argv[2], process.argv[3]);
