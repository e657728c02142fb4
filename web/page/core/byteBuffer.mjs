// Bytes gathered from many small pieces into one array, which doubles as it
// fills, up to a limit. Nothing here needs a browser.

const encoder = new TextEncoder();

export class ByteBuffer {
  /** @param {number} initialSize @param {number} [limit] */
  constructor(initialSize, limit = Infinity) {
    this.array = new Uint8Array(initialSize);
    this.size = 0;
    this.limit = limit;
  }

  // Appends `bytes`; false, appending nothing, when the limit would be
  // passed.
  /** @param {Uint8Array} bytes */
  append(bytes) {
    if (!this.reserve(bytes.length)) return false;
    this.array.set(bytes, this.size);
    this.size += bytes.length;
    return true;
  }

  // Appends the UTF-8 bytes of `text`.
  /** @param {string} text */
  appendText(text) {
    if (!this.reserve(3 * text.length)) return false;
    for (let i = 0; i < text.length; i++) {
      const code = text.charCodeAt(i);
      if (code >= 0x80) {
        this.size += encoder.encodeInto(text.slice(i), this.array.subarray(this.size)).written;
        return true;
      }
      this.array[this.size++] = code;
    }
    return true;
  }

  // The bytes gathered, as a view that the next append may leave behind.
  bytes() {
    return this.array.subarray(0, this.size);
  }

  clear() {
    this.size = 0;
  }

  /** @param {number} more */
  reserve(more) {
    const needed = this.size + more;
    if (needed > this.limit) return false;
    if (needed > this.array.length) {
      const grown = new Uint8Array(Math.min(this.limit, Math.max(needed, 2 * this.array.length)));
      grown.set(this.bytes());
      this.array = grown;
    }
    return true;
  }
}
