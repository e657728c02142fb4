// A game passed on by link, so that players apart can play one game, each on
// their own device: the program reads only its input and nothing in it is
// random, so the answers given so far are the whole game. The link carries
// them in its fragment (after "#"), which the browser never sends to a
// server:
//
//   PAGE#game=ID&build=BUILD&turn=X.Y.Z&sum=CRC&answers=PACKED[&names=NAMES]
//
// ID is the game's id; BUILD the program the answers were played into;
// X.Y.Z the turn they lead to (turn X of Y for player Z); PACKED the answers,
// a JSON array of the lines handed to the program, compressed with raw
// deflate and written in base64url; NAMES, where the players gave names,
// a JSON array of a name or null for each player, in base64url; CRC the
// CRC-32 of all the rest, in hex, so that a link cut short or changed on
// its way is told from a sound one. A link without names is summed as
// links were before names came, so those open as they did.
//
// A link is untrusted input: its length, every field, the size of the
// answers once unpacked and each line are bounded and checked before
// anything is played. Nothing here needs a browser.

import { MAX_JOURNAL_CHARACTERS, charactersIn } from './gameStore.mjs';
import { MAX_LINE_BYTES } from './lineDiscipline.mjs';
import { readNames } from './playerNames.mjs';

// The most characters a link's fragment may have.
export const MAX_LINK = 65536;

// The most bytes the answers may take once unpacked: a few bytes of JSON
// for each character an answer can have.
const MAX_UNPACKED = 4 * MAX_JOURNAL_CHARACTERS;

const FIELDS = {
  game: /^[0-9a-f]{16}$/,
  build: /^\w{1,64}$/,
  turn: /^\d{1,6}\.\d{1,6}\.\d{1,2}$/,
  sum: /^[0-9a-f]{8}$/,
  answers: /^[\w-]*$/,
};

// The names' field, which a link may leave out: ten names of 24 characters
// each, written out, are well within it.
const NAMES_FIELD = /^[\w-]{1,4096}$/;

// What the page says of a link that it does not open.
export const LINK_TEXTS = {
  long: 'This game link is longer than a game link can be, so it was not opened.',
  damaged: 'This game link is damaged: it was cut short or changed on its way, so it was ' +
    'not opened. Ask for the link again.',
  foreign: 'This game link was made by another version of three cities, which this site no ' +
    'longer has, so it cannot be opened here.',
  unable: 'This browser cannot open game links.',
  slow: 'This game link took too long to open, so it was not opened.',
  refused: (/** @type {number} */ player) => `The answers in this game link do not bring the game to Player ${
    player}'s turn, so it was not opened.`,
  unfinished: 'The answers in this game link do not finish the game, so it was not opened.',
  older: (/** @type {string} */ kept) => `This link is older than the game you hold (${kept}), so it was not opened: ` +
    'the game kept here goes on from where it stands.',
  playedMeanwhile: 'This game was played on in another tab while its link opened, so the link ' +
    'was not opened: open it again to keep it apart from the game played there.',
  forked: (/** @type {string} */ kept) => `This game went two ways: the link's answers and those of the game kept ` +
    `here (${kept}) part. The link opens as a game of its own; the other stays in the list.`,
};

// How the answers of a link stand to those of the same game kept here:
// 'further' when the link's go on from the kept ones (or are the same),
// 'older' when the kept ones go on from the link's, and 'forked' when the
// two part somewhere.
/** @param {(string | null)[]} kept @param {string[]} lines */
export function linkRelation(kept, lines) {
  const shared = Math.min(kept.length, lines.length);
  for (let i = 0; i < shared; i++) {
    if (kept[i] !== lines[i]) return 'forked';
  }
  return kept.length <= lines.length ? 'further' : 'older';
}

// Why a link cannot be opened: `kind` is 'long' or 'damaged', the message
// says so to the player.
export class LinkError extends Error {
  /** @param {'long' | 'damaged'} kind */
  constructor(kind) {
    super(LINK_TEXTS[kind]);
    this.kind = kind;
  }
}

// The CRC-32 table, made when a link is first made or read, not as the page
// starts.
/** @type {Uint32Array | null} */
let crcTable = null;
function crcTableOnce() {
  if (crcTable !== null) return crcTable;
  crcTable = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crcTable[n] = c >>> 0;
  }
  return crcTable;
}

/** @param {Uint8Array} bytes */
function crc32(bytes) {
  const table = crcTableOnce();
  let crc = 0xffffffff;
  for (const byte of bytes) crc = table[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return ((crc ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
}

// What the checksum covers: every field but the sum, and the answers as
// they were before packing.
/**
 * @param {{ id: string, build: string, turn: number[], namesField: string }} link
 * @param {string} answersJson
 */
const summed = (link, answersJson) => new TextEncoder()
  .encode(`${link.id}\n${link.build}\n${link.turn.join('.')}\n${answersJson}` +
          (link.namesField === '' ? '' : `\n${link.namesField}`));

/** @param {Uint8Array} bytes */
function toBase64Url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

/** @param {string} text */
function fromBase64Url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (ch) => ch.charCodeAt(0));
}

/** @param {Uint8Array<ArrayBuffer>} bytes */
async function deflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// How many packed bytes are handed to the decompressor at a time: deflate
// unpacks a byte to at most about a thousand, so no piece unpacks to more
// than a few hundred kilobytes.
const PACKED_PIECE = 256;

// The bytes that `packed` unpacks to. It is fed to the decompressor a piece
// at a time, each only once the last has been unpacked and counted, so that
// a small link that unpacks to a great deal stops at MAX_UNPACKED with no
// more than one piece's worth beyond it ever held.
/** @param {Uint8Array<ArrayBuffer>} packed */
async function inflate(packed) {
  const { readable, writable } = new DecompressionStream('deflate-raw');
  const writer = writable.getWriter();
  const reader = readable.getReader();
  let stopped = false;
  const feeding = (async () => {
    for (let at = 0; at < packed.length && !stopped; at += PACKED_PIECE) {
      await writer.write(packed.subarray(at, at + PACKED_PIECE));
    }
    if (!stopped) await writer.close();
  })();
  // A damaged stream fails both sides; the reader reports it.
  feeding.catch(() => {});
  const pieces = [];
  let size = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > MAX_UNPACKED) throw new LinkError('long');
      pieces.push(value);
    }
  } catch (error) {
    stopped = true;
    reader.cancel().catch(() => {});
    throw error;
  }
  await feeding;
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const piece of pieces) {
    bytes.set(piece, at);
    at += piece.length;
  }
  return bytes;
}

// Whether links can be made and opened here: the compression they use is
// not in every browser.
export const linksWork = () => typeof CompressionStream === 'function' &&
  typeof DecompressionStream === 'function';


// The bytes of `text` in UTF-8, as the line discipline hands it over.
const encoder = new TextEncoder();
/** @param {string} text */
const utf8Bytes = (text) => (/[\u0080-\uffff]/.test(text) ? encoder.encode(text).length : text.length);

// Whether `lines` could have been handed over by the line discipline: each
// a string, none empty (the page never hands the program an empty answer:
// Enter alone is "\n", and to the program an empty read is the end of its
// input), a line end only as a line's last character, and no more than
// MAX_LINE_BYTES before any line end, counting the lines handed before it
// without one (Ctrl-D within a line), as a typed line holds no more.
/** @param {unknown} lines @returns {lines is string[]} */
function handable(lines) {
  if (!Array.isArray(lines)) return false;
  let sinceLineEnd = 0;
  for (const line of lines) {
    if (typeof line !== 'string' || line === '') return false;
    const end = line.indexOf('\n');
    if (end !== -1 && end !== line.length - 1) return false;
    sinceLineEnd += utf8Bytes(line) - (end === -1 ? 0 : 1);
    if (sinceLineEnd > MAX_LINE_BYTES) return false;
    if (end !== -1) sinceLineEnd = 0;
  }
  return true;
}

// The turn that a link names when it brings a game that has finished, to
// show its end.
export const END_TURN = [0, 0, 0];
/** @param {number[]} turn */
export const isEnd = (turn) => turn.join() === END_TURN.join();

// The link to the page at `page` that brings the game `id` of `build` to
// `turn` ([X, Y, Z], or END_TURN) with `lines`, the lines handed to the
// program, and the players' `names` where they gave any; null when it would
// be longer than a link may be, or carry more than a device opens: it is
// read back as a device would read it.
/**
 * @param {string} page
 * @param {{ id: string, build: string, turn: number[], lines: (string | null)[],
 *   names?: (string | null)[] | null }} game
 */
export async function makeLink(page, { id, build, turn, lines, names = null }) {
  const answersJson = JSON.stringify(lines.filter((line) => line !== null));
  const namesField = names?.some((name) => name !== null)
    ? toBase64Url(new TextEncoder().encode(JSON.stringify(names))) : '';
  const fields = new URLSearchParams({
    game: id,
    build,
    turn: turn.join('.'),
    sum: crc32(summed({ id, build, turn, namesField }, answersJson)),
    answers: toBase64Url(await deflate(new TextEncoder().encode(answersJson))),
  });
  if (namesField !== '') fields.set('names', namesField);
  const fragment = fields.toString();
  try {
    await unpackLink(/** @type {import('./gameTypes.mjs').Link} */ (parseLink(fragment)));
  } catch (error) {
    if (error instanceof LinkError) return null;
    throw error;
  }
  return `${page}#${fragment}`;
}

// The game link in `fragment` (an address's "#..."), unchecked as yet in
// its answers and sum: { id, build, turn: [X, Y, Z], sum, packed, names,
// namesField }. Null when the fragment is no game link; throws a LinkError
// when it is one that cannot be opened.
/** @param {string} fragment @returns {import('./gameTypes.mjs').Link | null} */
export function parseLink(fragment) {
  const text = fragment.startsWith('#') ? fragment.slice(1) : fragment;
  if (!text.startsWith('game=')) return null;
  if (text.length > MAX_LINK) throw new LinkError('long');
  const fields = new URLSearchParams(text);
  for (const [name, pattern] of Object.entries(FIELDS)) {
    const values = fields.getAll(name);
    if (values.length !== 1 || !pattern.test(values[0])) throw new LinkError('damaged');
  }
  const turn = /** @type {string} */ (fields.get('turn')).split('.').map(Number);
  if (!isEnd(turn) && (turn[0] < 1 || turn[0] > turn[1] || turn[2] < 1 || turn[2] > 10)) {
    throw new LinkError('damaged');
  }
  const field = (/** @type {string} */ name) => /** @type {string} */ (fields.get(name));
  return {
    id: field('game'), build: field('build'), turn, sum: field('sum'), packed: field('answers'),
    ...namesOf(fields.getAll('names')),
  };
}

// The names a link carries in its `values` of the names' field (none, or
// one); throws a LinkError when they are not sound.
/** @param {string[]} values @returns {{ names: (string | null)[] | null, namesField: string }} */
function namesOf(values) {
  if (values.length === 0) return { names: null, namesField: '' };
  if (values.length > 1 || !NAMES_FIELD.test(values[0])) throw new LinkError('damaged');
  let names;
  try {
    names = readNames(JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(fromBase64Url(values[0]))));
  } catch {
    throw new LinkError('damaged');
  }
  if (names === undefined) throw new LinkError('damaged');
  return { names, namesField: values[0] };
}

// The lines that the link `link` (from parseLink) carries, checked against
// its sum and the journal's bounds; throws a LinkError when they cannot be
// played.
/** @param {import('./gameTypes.mjs').Link} link @returns {Promise<string[]>} */
export async function unpackLink(link) {
  let answersJson;
  let lines;
  try {
    answersJson = new TextDecoder('utf-8', { fatal: true }).decode(
      await inflate(fromBase64Url(link.packed)));
    lines = JSON.parse(answersJson);
  } catch (error) {
    throw error instanceof LinkError ? error : new LinkError('damaged');
  }
  if (crc32(summed(link, answersJson)) !== link.sum) throw new LinkError('damaged');
  if (!handable(lines)) throw new LinkError('damaged');
  if (charactersIn(lines) > MAX_JOURNAL_CHARACTERS) throw new LinkError('long');
  return lines;
}
