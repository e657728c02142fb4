// The byte buffer under node: pieces gathered in order across growth, text
// as UTF-8, and the limit that appends nothing past it.
// Usage: node --test test/byteBuffer.mjs
import assert from 'assert';
import { test } from 'node:test';
import { ByteBuffer } from '../page/core/byteBuffer.mjs';

const decoder = new TextDecoder();

test('pieces and text gathered in order as the buffer grows', () => {
  const buffer = new ByteBuffer(2);
  assert.ok(buffer.append(new Uint8Array([0x61, 0x62, 0x63])));
  assert.ok(buffer.appendText('de'));
  assert.ok(buffer.appendText('f中😀g'));
  assert.ok(buffer.appendText('\u007f\u0080'));
  assert.ok(buffer.append(new Uint8Array([])));
  assert.strictEqual(decoder.decode(buffer.bytes()), 'abcdef中😀g\u007f\u0080');
  buffer.clear();
  assert.strictEqual(buffer.bytes().length, 0);
  buffer.appendText('h');
  assert.strictEqual(decoder.decode(buffer.bytes()), 'h');
});

test('the limit: an append that would pass it appends nothing', () => {
  const buffer = new ByteBuffer(1, 4);
  assert.ok(buffer.append(new Uint8Array([1, 2, 3])));
  assert.strictEqual(buffer.append(new Uint8Array([4, 5])), false);
  assert.ok(buffer.append(new Uint8Array([4])));
  assert.deepStrictEqual([...buffer.bytes()], [1, 2, 3, 4]);
  assert.strictEqual(buffer.array.length, 4);
  // Text is checked against the most bytes it could take.
  buffer.clear();
  assert.strictEqual(buffer.appendText('ab'), false);
  assert.ok(buffer.appendText('a'));
  assert.strictEqual(buffer.size, 1);
});
