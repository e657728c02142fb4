// Standard input and output of the game in the browser and under node. The
// program's own output reaches the host whenever the program flushes it, byte
// for byte, and a read waits (by Asyncify) until the host hands over input.
//
// The host provides, on the Module object:
//   writeOutput(bytes)      takes a Uint8Array of output: a view into the
//                           program's memory, valid only during the call,
//                           so a host that keeps the bytes copies them;
//   takeInput(max)          returns a Uint8Array of at most `max` bytes of
//                           input already at hand, an empty one at the end
//                           of input, or null when there is none yet;
//   waitForInput(resume)    calls resume() once input or its end arrives.
mergeInto(LibraryManager.library, {
  fd_write: function (fd, iov, iovcnt, pnum) {
    var written = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAPU32[(iov + i * 8) >> 2];
      var len = HEAPU32[(iov + i * 8 + 4) >> 2];
      Module['writeOutput'](HEAPU8.subarray(ptr, ptr + len));
      written += len;
    }
    HEAPU32[pnum >> 2] = written;
    return 0;
  },

  fd_read__deps: ['$Asyncify', '$handleException'],
  fd_read: function (fd, iov, iovcnt, pnum) {
    // Copies input at hand into the buffers; false when there is none yet.
    function fill() {
      var ptr = HEAPU32[iov >> 2];
      var len = HEAPU32[(iov + 4) >> 2];
      for (var i = 1; len === 0 && i < iovcnt; i++) {
        ptr = HEAPU32[(iov + i * 8) >> 2];
        len = HEAPU32[(iov + i * 8 + 4) >> 2];
      }
      var bytes = Module['takeInput'](len);
      if (bytes === null) return false;
      HEAPU8.set(bytes, ptr);
      HEAPU32[pnum >> 2] = bytes.length;
      return true;
    }
    // Input already typed is read at once. Otherwise the program sleeps;
    // the call is made again when it wakes, so the input must be taken
    // inside the sleep, never before it.
    if (Asyncify.state === Asyncify.State.Normal && fill()) return 0;
    return Asyncify.handleSleep(function (wakeUp) {
      (function attempt() {
        if (!fill()) {
          Module['waitForInput'](attempt);
          return;
        }
        // Woken, the program runs on from here until it waits again or
        // ends; its end unwinds by an exception that stops here.
        try {
          wakeUp(0);
        } catch (e) {
          handleException(e);
        }
      })();
    });
  },
});
