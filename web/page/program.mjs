// The program of this page: the game compiled to WebAssembly. The served page
// fetches and compiles it once, when the first run starts, and every later
// run of the page instantiates that same module, so that a page plays the
// build it was loaded with even after a newer version of the site has been
// published. The one-file page carries the program inside its script.
// A program that cannot be loaded is tried again by the next run.

/** @type {Promise<WebAssembly.Module> | null} */
let compiled = null;

// Whether the program's WebAssembly is a file of its own beside the page.
const separate = () => document.querySelector('script[src="three-cities.js"]') !== null;

// Compiles while the file arrives where the server names its type;
// otherwise once it has arrived.
async function compile() {
  const response = await fetch('three-cities.wasm');
  if (!response.ok) throw new Error(`three-cities.wasm: HTTP ${response.status}`);
  if (response.headers.get('Content-Type') === 'application/wasm') {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

// Starts loading the program, so that it is at hand by the first run.
export function loadProgram() {
  if (!separate() || compiled !== null) return;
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
  if (!separate()) return create(host);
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
