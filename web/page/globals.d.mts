// What the program's script (three-cities.js) puts on globalThis, and what
// the page leaves there for its tests. Types only: nothing here runs.
import type { Session } from './session.mjs';
import type { Terminal } from './xterm.mjs';

/** What a run of the program is given (see console_library.js). */
export interface ProgramHost {
  writeOutput(bytes: Uint8Array): void;
  takeInput(max: number): Uint8Array | null;
  waitForInput(resume: () => void): void;
  onExit(status: number): void;
  instantiateWasm?(imports: WebAssembly.Imports,
                   receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void): object;
}

/** A running program, as Emscripten makes it. */
export interface Program {
  _malloc(size: number): number;
  _free(pointer: number): void;
  _threeCitiesBoard(player: number, buffer: number, size: number): number;
  UTF8ToString(pointer: number): string;
}

declare global {
  /** starts a run of the program with the host's callbacks */
  var createThreeCities: ((host: ProgramHost) => Promise<Program>) | undefined;
  /** for the tests: the run in play */
  var threeCities: Session | null | undefined;
  /** for the tests: the program's build */
  var threeCitiesBuild: string | undefined;
  /** for the tests: the terminal, once built */
  var threeCitiesTerminal: Terminal | undefined;
  /** for the tests: the dialogue as it would be saved */
  var threeCitiesDialogue: (() => string) | undefined;
}

export {};
