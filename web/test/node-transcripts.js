// Plays every transcript through the web build under node, with standard
// input from NAME.in: the output must equal NAME.out byte for byte and the
// exit status must be 0.
// Usage: node node-transcripts.js BUILD_DIR TRANSCRIPTS_DIR
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const [buildDir, transcripts] = process.argv.slice(2);
const program = path.join(buildDir, 'three-cities.js');
const host = path.join(__dirname, '..', 'emscripten', 'node-console.js');
let failed = 0;
const names = fs.readdirSync(transcripts).filter((f) => f.endsWith('.in'));
for (const file of names) {
  const name = file.slice(0, -3);
  const input = fs.openSync(path.join(transcripts, file), 'r');
  const run = spawnSync(process.execPath, [host, program],
                        { stdio: [input, 'pipe', 'inherit'], timeout: 60000 });
  fs.closeSync(input);
  const expected = fs.readFileSync(path.join(transcripts, `${name}.out`));
  const ok = run.status === 0 && Buffer.compare(run.stdout, expected) === 0;
  if (!ok) {
    failed++;
    fs.writeFileSync(path.join(buildDir, `${name}.node.actual`), run.stdout);
    console.log(`FAILED ${name}: status ${run.status}, output in ${buildDir}/${name}.node.actual`);
  }
}
console.log(`${names.length - failed} of ${names.length} transcripts passed under node`);
process.exit(failed === 0 ? 0 : 1);
