// ESLint over the page's modules, the node tools, the Emscripten glue and
// the tests: its recommended rules, the few that catch real faults here,
// and, where TypeScript's checker sees the types, promises left floating.
import js from '@eslint/js';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// What Emscripten's generated code gives a --js-library or --post-js file.
const EMSCRIPTEN_GLOBALS = Object.fromEntries([
  'Module', 'Asyncify', 'exit', 'handleException', 'mergeInto', 'LibraryManager',
  'HEAPU8', 'HEAPU32',
].map((name) => [name, 'readonly']));

export default [
  { ignores: ['node_modules/', 'page/**/*.d.mts'] },
  js.configs.recommended,
  {
    rules: {
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
      'no-implicit-globals': 'error',
      eqeqeq: 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      'no-shadow': 'error',
      'no-use-before-define': ['error', { functions: false, classes: false, variables: false }],
    },
  },
  {
    files: ['page/**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
  },
  {
    // The core runs anywhere: what it needs of the browser it is given,
    // the clock, its timers and chance too, so that tests can drive them.
    files: ['page/core/**/*.mjs'],
    languageOptions: { globals: globals['shared-node-browser'] },
    rules: {
      'no-restricted-globals': ['error', ...['window', 'document', 'location', 'history',
        'navigator', 'sessionStorage', 'localStorage', 'caches', 'BroadcastChannel', 'globalThis',
        'self', 'matchMedia', 'requestAnimationFrame', 'setTimeout', 'clearTimeout', 'setInterval',
        'clearInterval', 'Date', 'performance', 'crypto'].map((name) => ({
        name, message: 'The core is given what it needs of the browser (see gameTypes.d.mts).',
      }))],
      'no-restricted-properties': ['error', {
        object: 'Math', property: 'random', message: 'The core is given new ids (see gameTypes.d.mts).',
      }],
    },
  },
  {
    // Small functions: one that grows past this is split.
    files: ['page/**', 'tools/**'],
    rules: {
      'max-lines-per-function': ['error', { max: 60, skipBlankLines: true, skipComments: true }],
    },
  },
  {
    files: ['page/sw.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
    // The worker's script has a global scope of its own.
    rules: { 'no-implicit-globals': 'off' },
  },
  {
    files: ['tools/**/*.js', 'test/**/*.js', 'emscripten/node-console.js'],
    // The tests hand functions to the browser to run there.
    languageOptions: { sourceType: 'commonjs', globals: { ...globals.node, ...globals.browser } },
    // A CommonJS module's names are its own, and it may name a built-in
    // module as node's global does.
    rules: { 'no-implicit-globals': 'off', 'no-redeclare': ['error', { builtinGlobals: false }] },
  },
  {
    files: ['test/**/*.mjs', 'eslint.config.mjs', 'stryker.config.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  {
    files: ['emscripten/post.js', 'emscripten/console_library.js'],
    languageOptions: { sourceType: 'script', ecmaVersion: 2020, globals: EMSCRIPTEN_GLOBALS },
    rules: { 'no-var': 'off', 'prefer-const': 'off' },
  },
  {
    files: ['page/**/*.mjs', 'tools/**/*.js', 'test/**/*.{js,mjs}', 'emscripten/node-console.js'],
    languageOptions: {
      parser: tseslint.parser,
      parserOptions: {
        project: ['./tsconfig.json', './test/tsconfig.json'],
        tsconfigRootDir: import.meta.dirname,
      },
    },
    plugins: { '@typescript-eslint': tseslint.plugin },
    rules: {
      '@typescript-eslint/no-floating-promises': ['error', {
        // node's test runner awaits the tests it is given.
        allowForKnownSafeCalls: [{ from: 'package', package: 'node:test', name: ['test'] }],
      }],
      // A promise handed to what does not await it, such as an event
      // listener, drops its failure.
      '@typescript-eslint/no-misused-promises': 'error',
    },
  },
];
