// One run of the program (createThreeCities, the game compiled to
// WebAssembly) behind the line discipline. Keys and pastes wait in a queue
// and reach the line discipline one line at a time, when the program asks
// for input: so the echo of each line stands just before its answer, a paste
// of any size is fed across many short tasks while the terminal keeps up,
// and whatever is still queued when the program ends is dropped unseen.
// A run that resumes another is given that one's lines first, in the same
// short tasks.
import { LineDiscipline } from './core/lineDiscipline.mjs';
import { TerminalWriter } from './core/terminalWriter.mjs';
import { ByteBuffer } from './core/byteBuffer.mjs';
import { startProgram } from './program.mjs';

// How long one task may feed lines to a running program before the page
// gets the main thread back.
const TASK_BUDGET_MS = 16;

// Lines fed between two looks at the clock.
const LINES_PER_CLOCK = 32;

// The most slices (or lines to replay) fed in one task, whatever the clock
// says: a fast machine never lets one task take a whole paste or resume.
const MAX_SLICES_PER_TASK = 4096;

// The most output one task gathers before it stops feeding: what the
// output costs (the terminal's parsing, the dialogue) comes after the
// task's budget, so it is bounded by bytes.
const MAX_OUTPUT_PER_TASK = 64 * 1024;

// The most of one line handed to the line discipline at once: a line
// without an end, however long, is taken in slices across tasks.
const MAX_SLICE = 4096;

// The most output a session records for the tests.
const MAX_RECORDED = 16 * 1024 * 1024;

// Runs `task` soon, as a task of its own, without the delay that nested
// timers get.
const nextTask = (() => {
  const channel = new MessageChannel();
  /** @type {(() => void)[]} */
  const queue = [];
  channel.port1.onmessage = () => queue.shift()?.();
  return (/** @type {() => void} */ task) => {
    queue.push(task);
    channel.port2.postMessage(null);
  };
})();

// Where the slice of `text` that starts at `from` ends: after the first
// Enter, line feed or Ctrl-D, or after MAX_SLICE characters, never between
// the two halves of a character beyond 16 bits.
/** @param {string} text @param {number} from */
function sliceEnd(text, from) {
  const last = Math.min(text.length, from + MAX_SLICE);
  for (let i = from; i < last; i++) {
    const code = text.charCodeAt(i);
    if (code === 13 || code === 10 || code === 4) return i + 1;
  }
  const code = text.charCodeAt(last - 1);
  return last < text.length && code >= 0xd800 && code < 0xdc00 ? last - 1 : last;
}

export class Session {
  // `report(session)` hears of each change of `state` ('running', 'waiting'
  // for the player, 'ended', or 'failed' when the program cannot be loaded)
  // and of an `error` in loading the program or showing its output;
  // `listen(bytes)` hears the program's output as it comes; `handed(text)`
  // each line handed to the program, and null for the end of its input;
  // `written(bytes)` all that the terminal is given to show. `replay` holds
  // lines (and null for an end) handed to an earlier run, which this one is
  // given first, shown as they were, so that it comes to where that one
  // stood.
  // `replayedLine(line)` hears each of them as it is handed over, as the
  // program reads it. `replayedAll(lineEnds)` hears once that the last of
  // them has been handed over, with the line ends of what was written for
  // the terminal and has not yet reached `written`, its echo's the last of
  // them.
  // With `record`, the output is also kept in `output`, up to a bound.
  /**
   * @param {import('./core/gameTypes.mjs').Terminal} term
   * @param {(session: Session) => void} report
   * @param {{ record?: boolean, listen?: (bytes: Uint8Array) => void,
   *   handed?: (line: string | null) => void, written?: (bytes: Uint8Array) => void,
   *   replay?: (string | null)[], replayedLine?: (line: string | null) => void,
   *   replayedAll?: (lineEnds: number) => void }} [options]
   */
  constructor(term, report, {
    record = false, listen = () => {}, handed = () => {}, written = () => {}, replay = [],
    replayedLine = () => {}, replayedAll = () => {},
  } = {}) {
    this.replayedLine = replayedLine;
    this.replayedAll = replayedAll;
    this.state = 'running';
    this.exitStatus = null;
    this.error = null;
    this.report = report;
    this.recorded = record ? new ByteBuffer(64 * 1024, MAX_RECORDED) : null;
    /** @type {{ text: string, pasted: boolean }[]} */
    this.queue = [];
    this.queueOffset = 0;
    /** @type {(() => void) | null} */
    this.resume = null;
    this.deadline = 0;
    this.fedSinceClock = 0;
    this.budgetSpent = false;
    this.fedInTask = 0;
    // What the page's own bounds let through, for the tests: tasks that fed
    // input, the most slices one of them fed, and the longest slice.
    this.counts = { feedTasks: 0, mostSlicesInTask: 0, longestSlice: 0 };
    // The lines to replay, and how many of them have been.
    this.replaying = replay;
    this.replayed = 0;
    this.writer = new TerminalWriter(term, () => this.pump(),
                                     (error) => this.failed(error), written);
    this.discipline = new LineDiscipline((text) => this.writer.write(text),
                                         () => this.wake(), handed);
    this.program = null;
    this.abandoned = false;
    // Whether the program is in its read, where it may be asked for the
    // board as it stands too.
    this.reading = false;
    startProgram({
      writeOutput: (bytes) => {
        if (this.abandoned) return;
        this.recorded?.append(bytes);
        listen(bytes);
        this.writer.write(bytes);
      },
      takeInput: (max) => this.take(max),
      waitForInput: (resume) => {
        this.resume = resume;
        this.update();
        if (this.hasWork()) nextTask(() => this.pump());
      },
      onExit: (status) => {
        this.exitStatus = status;
        this.closeInput();
        this.update();
      },
    }).then((program) => {
      this.program = program;
      // The program first waits before it is handed over: that wait is
      // reported now (see setState).
      if (this.state === 'waiting') this.report(this);
    }, (error) => {
      this.error = `The game could not be loaded (${error?.message ?? error}). ` +
        'Check the connection, then reload the page.';
      this.closeInput();
      this.setState('failed');
    });
  }

  // Lines to replay or keys queued, for a program that waits.
  hasWork() {
    return this.replayed < this.replaying.length || this.queue.length > 0;
  }

  // The cities of player `playerNumber` (zero-based) as the program holds
  // them (see src/webBoard.cpp), or null when the program is not there to
  // ask. Only for a program that waits for input or reads it (an answer
  // being handed over), never one that runs.
  /** @param {number} playerNumber @returns {import('./core/gameTypes.mjs').BoardReport | null} */
  board(playerNumber) {
    const program = this.program;
    if (program === null || this.exitStatus !== null || (this.resume === null && !this.reading)) return null;
    const size = 4096;
    const buffer = program._malloc(size);
    try {
      const length = program._threeCitiesBoard(playerNumber, buffer, size);
      return length < 0 || length >= size ? null : JSON.parse(program.UTF8ToString(buffer));
    } finally {
      program._free(buffer);
    }
  }

  // What the terminal sends for keys.
  /** @param {string} data */
  receive(data) {
    this.enqueue(data, false);
  }

  // Pasted text, taken as it stands: a line feed or a CR LF is one Enter,
  // as the terminal makes it.
  /** @param {string} text */
  paste(text) {
    this.enqueue(text, true);
  }

  /** @param {string} text @param {boolean} pasted */
  enqueue(text, pasted) {
    if (this.exitStatus !== null || this.state === 'failed' || text === '') return;
    this.queue.push({ text, pasted });
    this.pump();
  }

  // Lets the run go, wherever it stands: nothing more is fed to it, and
  // nothing more of it is shown or reported.
  abandon() {
    this.abandoned = true;
    this.replaying = [];
    this.replayed = 0;
    this.queue = [];
    this.writer.stop();
  }

  // The recorded output as a plain array of bytes.
  get output() {
    return this.recorded === null ? [] : Array.from(this.recorded.bytes());
  }

  // Feeds queued input to a program that waits for it, within one task's
  // budget; the program then runs until it wants more. What is left waits
  // for the next task, or for the terminal to catch up.
  pump() {
    if (this.resume === null || this.abandoned) return;
    this.deadline = performance.now() + TASK_BUDGET_MS;
    this.fedSinceClock = 0;
    this.budgetSpent = false;
    this.fedInTask = 0;
    this.feed();
    if (this.fedInTask > 0) this.counts.feedTasks++;
    // Lines replayed here were not asked for by a read: wake the program.
    if (this.resume !== null && (this.discipline.hasReady() || this.discipline.ended)) {
      this.wake();
    }
    if (this.resume !== null && this.hasWork() && !this.writer.busy()) {
      nextTask(() => this.pump());
    }
    this.update();
  }

  // The program reads: a line at hand, or else the next one to replay, or
  // the next one from the queue, while this task's budget lasts.
  /** @param {number} max */
  take(max) {
    this.reading = true;
    try {
      this.feed();
      return this.discipline.take(max);
    } finally {
      this.reading = false;
    }
  }

  // Hands the queue to the line discipline a slice at a time, until a line
  // or the end of input is ready, the queue is empty, the task's budget is
  // spent or the terminal falls behind.
  feed() {
    while (!this.discipline.hasReady() && !this.discipline.ended &&
           this.replayed < this.replaying.length && !this.writer.busy() && this.inBudget()) {
      this.counted(0);
      const line = this.replaying[this.replayed++];
      this.discipline.replay(line);
      this.replayedLine(line);
      if (this.replayed === this.replaying.length) this.replayedAll(this.writer.pendingLineEnds());
    }
    while (!this.discipline.hasReady() && !this.discipline.ended &&
           this.replayed === this.replaying.length && this.queue.length > 0 &&
           !this.writer.busy() && this.inBudget()) {
      this.feedSlice();
    }
    // After the end of input no key is taken.
    if (this.discipline.ended) this.queue = [];
  }

  inBudget() {
    if (this.budgetSpent || this.fedInTask >= MAX_SLICES_PER_TASK ||
        this.writer.pending() > MAX_OUTPUT_PER_TASK) {
      return false;
    }
    if (++this.fedSinceClock < LINES_PER_CLOCK) return true;
    this.fedSinceClock = 0;
    this.budgetSpent = performance.now() >= this.deadline;
    return !this.budgetSpent;
  }

  // The queue up to the end of its first line, or a slice of a long line.
  feedSlice() {
    const head = this.queue[0];
    let end = sliceEnd(head.text, this.queueOffset);
    const text = head.text.slice(this.queueOffset, end);
    if (head.pasted && text.endsWith('\r') && head.text.charCodeAt(end) === 10) end++;
    if (end === head.text.length) {
      this.queue.shift();
      this.queueOffset = 0;
    } else {
      this.queueOffset = end;
    }
    this.counted(text.length);
    this.discipline.receive(text, head.pasted);
  }

  // Counts one slice of `length` characters fed in this task.
  /** @param {number} length */
  counted(length) {
    this.fedInTask++;
    this.counts.mostSlicesInTask = Math.max(this.counts.mostSlicesInTask, this.fedInTask);
    this.counts.longestSlice = Math.max(this.counts.longestSlice, length);
  }

  // The line discipline has input, or its end, ready.
  wake() {
    if (this.resume === null) return;
    const resume = this.resume;
    this.resume = null;
    this.setState('running');
    resume();
    // The program runs until it waits again. When it does not, it has
    // ended, though its exit reaches onExit only later: take no more input.
    if (this.resume === null) this.closeInput();
  }

  closeInput() {
    this.discipline.close();
    this.queue = [];
  }

  /** @param {Error} error */
  failed(error) {
    this.error = `The terminal could not show the game's output (${error.message}).`;
    this.report(this);
  }

  update() {
    if (this.exitStatus !== null) {
      this.setState('ended');
    } else if (this.resume !== null && !this.hasWork() && !this.discipline.hasReady()) {
      this.setState('waiting');
    } else {
      this.setState('running');
    }
  }

  /** @param {string} state */
  setState(state) {
    if (this.state === state || this.state === 'failed') return;
    this.state = state;
    // A program that waits before it is handed over is reported once it
    // is, when the board can be asked of it too: once, not twice.
    if (state === 'waiting' && this.program === null) return;
    this.report(this);
  }
}
