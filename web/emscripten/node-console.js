// Runs the web build of the game under node, with the process's standard
// input and output: node node-console.js BUILD_DIR/three-cities.js
// The exit status is the program's.
'use strict';
const fs = require('fs');
const path = require('path');

const program = path.resolve(process.argv[2]);
const createThreeCities = require(program);

/** @param {Uint8Array} bytes */
function writeAll(bytes) {
  for (let done = 0; done < bytes.length;) {
    try {
      done += fs.writeSync(1, bytes, done);
    } catch (error) {
      if (/** @type {NodeJS.ErrnoException} */ (error).code !== 'EAGAIN') throw error;
    }
  }
}

// Reads what standard input has; null when a non-blocking input has nothing
// yet, an empty array at its end.
/** @param {number} max */
function readSome(max) {
  const buffer = Buffer.alloc(max);
  try {
    return buffer.subarray(0, fs.readSync(0, buffer, 0, max, null));
  } catch (error) {
    const { code } = /** @type {NodeJS.ErrnoException} */ (error);
    if (code === 'EAGAIN') return null;
    if (code === 'EOF') return buffer.subarray(0, 0);
    throw error;
  }
}

createThreeCities({
  // Given directly: node cannot fetch a file beside the script.
  wasmBinary: fs.readFileSync(program.replace(/\.js$/, '.wasm')),
  writeOutput: writeAll,
  takeInput: readSome,
  waitForInput: (/** @type {() => void} */ resume) => setTimeout(resume, 5),
  onExit: (/** @type {number} */ status) => {
    process.exitCode = status;
  },
});
