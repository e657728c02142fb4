// When main has waited for input, its final return reaches no caller that
// would end the program; end it here, so that the host hears of the exit.
// An exit from within the program arrives as the rejection.
Module['postRun'] = (Module['postRun'] || []).concat(function () {
  if (Asyncify.currData) {
    Asyncify.whenDone().then(function (status) {
      try {
        exit(status);
      } catch (e) {
        handleException(e);
      }
    }, handleException);
  }
});
