// Assembles the site from the web build: node build-site.js BUILD_DIR SITE_DIR
//
// SITE_DIR gets the page (index.html) with its files, for any static web
// server, and three-cities.html: the same page as one file with everything
// inside it, which also plays when opened from disk.
'use strict';
const fs = require('fs');
const path = require('path');

const [buildDir, siteDir] = process.argv.slice(2);
const web = __dirname;
const xterm = path.join(web, 'node_modules', '@xterm', 'xterm');

const files = {
  'index.html': path.join(web, 'index.html'),
  'page.css': path.join(web, 'page.css'),
  'terminal.js': path.join(web, 'terminal.js'),
  'session.mjs': path.join(web, 'session.mjs'),
  'lineDiscipline.mjs': path.join(web, 'lineDiscipline.mjs'),
  'terminalWriter.mjs': path.join(web, 'terminalWriter.mjs'),
  'xterm.mjs': path.join(xterm, 'lib', 'xterm.mjs'),
  'xterm.css': path.join(xterm, 'css', 'xterm.css'),
  'xterm-LICENSE.txt': path.join(xterm, 'LICENSE'),
  'LICENSE.txt': path.join(web, '..', 'LICENSE'),
  'three-cities.js': path.join(buildDir, 'three-cities.js'),
  'three-cities.wasm': path.join(buildDir, 'three-cities.wasm'),
};

fs.rmSync(siteDir, { recursive: true, force: true });
fs.mkdirSync(siteDir, { recursive: true });
for (const [name, from] of Object.entries(files)) {
  fs.copyFileSync(from, path.join(siteDir, name));
}

function read(file) {
  return fs.readFileSync(file, 'utf8');
}

// Replaces the one occurrence of `from` in `text`; anything else means the
// page or a package has changed shape, and the build stops.
function replaceOnce(text, from, to, what) {
  const count = text.split(from).length - 1;
  if (count !== 1) throw new Error(`${what}: found ${count} times, expected once`);
  return text.replace(from, () => to);
}

// Code that goes inside a script element must not end it early.
function inlined(code, what) {
  if (/<\/script/i.test(code)) throw new Error(`${what} holds "</script"`);
  return code;
}

// The page's own modules, each after the ones it imports.
const PAGE_MODULES = ['lineDiscipline.mjs', 'terminalWriter.mjs', 'session.mjs',
  'terminal.js'];

// A module of the page as part of one script: inside a function of its own,
// so that its private names stay its own, giving back what it exports. Its
// imports go, since what they name stands earlier in the same script.
function unwrapped(name) {
  const exports = [];
  const code = read(files[name])
    .replace(/^import \{[^}]*\} from '\.\/[\w.]+';\n/gm, '')
    .replace(/^export ((?:class|function|const) ([\w$]+))/gm, (all, declaration, exported) => {
      exports.push(exported);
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

// The modules that make the page, as one script: xterm.js inside a function
// of its own, so that its names stay apart from the page's, giving back
// what it exports as Terminal; then the page's modules.
const xtermModule = read(files['xterm.mjs']);
const exported = xtermModule.match(/export\s*\{\s*([\w$]+)\s+as\s+Terminal\s*\}\s*;?/g);
if (exported === null || exported.length !== 1) {
  throw new Error('xterm.mjs no longer exports Terminal in one statement');
}
const terminalName = exported[0].match(/\{\s*([\w$]+)/)[1];
const pageModule = [
  'const Terminal = (() => {',
  replaceOnce(xtermModule, exported[0], `return ${terminalName};`,
              'the export of xterm.mjs'),
  '})();',
  ...PAGE_MODULES.map(unwrapped),
].join('\n');

let page = read(files['index.html']);
page = replaceOnce(page, '<link rel="stylesheet" href="xterm.css">',
                   `<style>\n${read(files['xterm.css'])}</style>`, 'xterm.css');
page = replaceOnce(page, '<link rel="stylesheet" href="page.css">',
                   `<style>\n${read(files['page.css'])}</style>`, 'page.css');
page = replaceOnce(page, '<script src="three-cities.js"></script>',
                   `<script>\n${inlined(read(path.join(buildDir, 'three-cities-single.js')), 'the game')}</script>`,
                   'three-cities.js');
page = replaceOnce(page, '<script type="module" src="terminal.js"></script>',
                   `<script type="module">\n${inlined(pageModule, 'the page')}</script>`,
                   'terminal.js');
// The source map that xterm.mjs names is not part of the site.
page = page.replace(/^\/\/# sourceMappingURL=.*$/gm, '');
fs.writeFileSync(path.join(siteDir, 'three-cities.html'), page);
