// The program of this page: the game compiled to WebAssembly. The served page
// fetches and compiles it once, as the page starts, and every run of the
// page instantiates that same module, so that a page plays the build it was
// loaded with even after a newer version of the site has been published.
// The one-file page carries the program packed inside it, and unpacks it.
// A program that cannot be loaded is tried again by the next run.

/** @type {Promise<WebAssembly.Module> | null} */
let compiled = null;

// The program's WebAssembly as the one-file page carries it: deflated, in
// base64, in a data block.
/** @param {string} packed */
async function unpacked(packed) {
  const bytes = Uint8Array.from(atob(packed), (ch) => ch.charCodeAt(0));
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Response(stream).arrayBuffer();
}

// Compiles while the file arrives where the server names its type;
// otherwise once it has arrived. The one-file page's program is at hand.
async function compile() {
  const packed = document.getElementById('three-cities-wasm')?.textContent;
  if (packed) return WebAssembly.compile(await unpacked(packed));
  const response = await fetch('three-cities.wasm');
  if (!response.ok) throw new Error(`three-cities.wasm: HTTP ${response.status}`);
  if (response.headers.get('Content-Type') === 'application/wasm') {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

// Starts loading the program, so that it is at hand by the first run.
export function loadProgram() {
  if (compiled !== null) return;
  compiled = compile();
  // A failure is reported by the run that needs the program.
  compiled.catch(() => {});
}

// As soon as the page's modules begin to run: the program is what the
// first question waits for.
loadProgram();

// Starts a run of the program with the host's callbacks (see
// console_library.js); resolves to the running module, or rejects when the
// program cannot be loaded.
/** @param {import('./globals.mjs').ProgramHost} host @returns {Promise<import('./globals.mjs').Program>} */
export async function startProgram(host) {
  const create = globalThis.createThreeCities;
  if (typeof create !== 'function') {
    throw new Error('three-cities.js did not load');
  }
  compiled ??= compile();
  // A failed fetch is tried again by the next run.
  const module = await compiled.catch((/** @type {unknown} */ error) => {
    compiled = null;
    throw error;
  });
  return new Promise((resolve, reject) => {
    create({
      ...host,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(module, imports)
          .then((instance) => receive(instance, module), reject);
        return {};
      },
    }).then(resolve, reject);
  });
}
