// Mutation testing of the page's modules that hold its rules, against their
// node tests (`make mutation-web`): each test file is run as a TAP stream.
/** @type {import('@stryker-mutator/api/core').PartialStrykerOptions} */
export default {
  testRunner: 'tap',
  tap: {
    testFiles: ['test/lineDiscipline.mjs', 'test/terminalWriter.mjs', 'test/question.mjs',
                'test/journal.mjs', 'test/gameLink.mjs', 'test/byteBuffer.mjs',
                'test/dialogue.mjs', 'test/keptGames.mjs', 'test/story.mjs',
                'test/lazyTerminal.mjs'],
  },
  coverageAnalysis: 'perTest',
  mutate: ['page/lineDiscipline.mjs', 'page/journal.mjs', 'page/gameLink.mjs',
           'page/question.mjs', 'page/terminalWriter.mjs', 'page/byteBuffer.mjs',
           'page/dialogue.mjs', 'page/keptGames.mjs', 'page/story.mjs',
           'page/lazyTerminal.mjs'],
  ignorePatterns: ['build-*', 'page/lean-qr.d.mts'],
  reporters: ['clear-text', 'html', 'json'],
  htmlReporter: { fileName: '../build-web/mutation/index.html' },
  jsonReporter: { fileName: '../build-web/mutation/mutation.json' },
  tempDirName: '../build-web/stryker-tmp',
  concurrency: 2,
  timeoutMS: 60000,
};
