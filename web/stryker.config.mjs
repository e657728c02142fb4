// Mutation testing of the page's modules that hold its rules, against their
// node tests (`make mutation-web`): each test file is run as a TAP stream.
/** @type {import('@stryker-mutator/api/core').PartialStrykerOptions} */
export default {
  testRunner: 'tap',
  tap: {
    testFiles: ['test/lineDiscipline.mjs', 'test/terminalWriter.mjs', 'test/question.mjs',
                'test/journal.mjs', 'test/gameLink.mjs', 'test/byteBuffer.mjs',
                'test/dialogue.mjs', 'test/keptGames.mjs', 'test/story.mjs',
                'test/lazyTerminal.mjs', 'test/gameLife.mjs', 'test/linkOpener.mjs', 'test/keptIndex.mjs',
                'test/lifePresenter.mjs', 'test/lifeRules.mjs', 'test/playedGame.mjs', 'test/cityCards.mjs',
                'test/endCharts.mjs', 'test/playerNames.mjs'],
  },
  coverageAnalysis: 'perTest',
  mutate: ['page/core/lineDiscipline.mjs', 'page/core/journal.mjs', 'page/core/gameStore.mjs',
           'page/core/keptIndex.mjs', 'page/core/gameLink.mjs',
           'page/core/question.mjs', 'page/core/terminalWriter.mjs', 'page/core/byteBuffer.mjs',
           'page/core/dialogue.mjs', 'page/keptGames.mjs', 'page/core/story.mjs',
           'page/lazyTerminal.mjs', 'page/core/keptList.mjs', 'page/core/gameLife.mjs',
           'page/core/linkOpener.mjs', 'page/gameLocks.mjs', 'page/core/lifePresenter.mjs',
           'page/core/lifeRules.mjs', 'page/core/keptOffer.mjs', 'page/core/linkArrival.mjs',
           'page/core/playedGame.mjs', 'page/core/handOver.mjs', 'page/core/gameKeeping.mjs',
           'page/core/gameLeaving.mjs', 'page/core/gameRun.mjs', 'page/core/lifeEffects.mjs',
           'page/core/lifeFacts.mjs', 'page/core/turnNews.mjs', 'page/core/cityCards.mjs',
           'page/core/gameChronicle.mjs', 'page/core/endCharts.mjs', 'page/core/playerNames.mjs',
           'page/core/playerNaming.mjs'],
  ignorePatterns: ['build-*'],
  // The score wanted is 85% or more, which the report shows in colour.
  thresholds: { high: 90, low: 85, break: null },
  reporters: ['clear-text', 'html', 'json'],
  htmlReporter: { fileName: '../build-web/mutation/index.html' },
  jsonReporter: { fileName: '../build-web/mutation/mutation.json' },
  tempDirName: '../build-web/stryker-tmp',
  concurrency: 2,
  timeoutMS: 60000,
};
