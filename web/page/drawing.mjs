// Making the page's elements: HTML with its text and attributes, and SVG
// shapes with theirs.

const SVG = 'http://www.w3.org/2000/svg';

/** @param {string} tag @param {string} text @param {Record<string, string>} [attributes] */
export function element(tag, text = '', attributes = {}) {
  const made = document.createElement(tag);
  made.textContent = text;
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
  return made;
}

/** @param {string} tag @param {Record<string, string | number>} attributes */
export function shape(tag, attributes) {
  const made = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, String(value));
  return made;
}
