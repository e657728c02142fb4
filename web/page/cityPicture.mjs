// A small picture of a city, drawn as SVG from its card: the castle with a
// tower for each level, the training camp's tent once it is built, a field
// for each level of the Farms, a forge for each Blacksmith whose chimney
// rises with its level, and a figure for each tenfold of soldiers. Parts not
// yet built stand as dashed outlines, so that shape, not colour, tells them
// apart. The picture says in words what it shows.

import { shape } from './drawing.mjs';

/** @typedef {import('./core/gameTypes.mjs').CityCard} CityCard */

// The picture's size in its own units.
const WIDTH = 160;
const HEIGHT = 90;
const GROUND = 76;


// A part drawn built, or as the outline of what may be built.
/** @param {boolean} built @param {string} kind */
const part = (built, kind) => ({ class: `${kind}${built ? '' : ' unbuilt'}` });

// The castle: its wall, and a tower for each of its levels.
/** @param {number} level */
function castle(level) {
  const parts = [shape('rect', { x: 6, y: 50, width: 40, height: GROUND - 50, ...part(level > 0, 'stone') })];
  const towers = [[20, 26, 12], [6, 38, 10], [36, 38, 10]];
  towers.forEach(([x, y, width], i) => {
    if (i < level) parts.push(shape('rect', { x, y, width, height: 50 - y, ...part(true, 'stone') }));
  });
  if (level >= 3) parts.push(shape('path', { d: 'M26 26V16l8 3-8 3', class: 'flag' }));
  return parts;
}

// The training camp: a tent.
/** @param {number} level */
const camp = (level) => [shape('path', { d: `M50 ${GROUND}l10-18 10 18z`, ...part(level > 0, 'tent') })];

// The Farms: a field for each of their levels, in rows of six.
/** @param {number} level @param {number} max */
function fields(level, max) {
  const parts = [];
  for (let i = 0; i < max; i++) {
    const x = 74 + (i % 6) * 5;
    const y = 52 + Math.floor(i / 6) * 5;
    parts.push(shape('rect', { x, y, width: 4, height: 4, ...part(i < level, 'field') }));
  }
  return parts;
}

// A forge for each Blacksmith: its chimney rises with its level.
/** @param {number[]} levels @param {number} max */
function forges(levels, max) {
  return levels.flatMap((level, i) => {
    const x = 108 + i * 17;
    const chimney = 4 + Math.round(18 * Math.min(level, max) / max);
    return [
      shape('rect', { x: x + 9, y: 62 - chimney, width: 4, height: chimney, ...part(level > 0, 'forge') }),
      shape('rect', { x, y: 62, width: 15, height: GROUND - 62, ...part(level > 0, 'forge') }),
    ];
  });
}

// A figure for the first soldier and for each tenfold more, up to ten.
/** @param {number} soldiers */
function troops(soldiers) {
  const figures = soldiers <= 0 ? 0 : Math.min(10, 1 + Math.floor(Math.log10(soldiers)));
  return Array.from({ length: figures }, (_, i) =>
    shape('path', { d: `M${8 + i * 9} ${HEIGHT - 2}l3-9 3 9z`, class: 'troop' }));
}

// The picture of `card`'s city.
/** @param {CityCard} card */
export function cityPicture(card) {
  const { buildings, max, soldiers } = card.picture;
  const picture = shape('svg', {
    viewBox: `0 0 ${WIDTH} ${HEIGHT}`, class: 'city-picture', role: 'img', 'aria-label': card.alt,
  });
  picture.append(
    shape('line', { x1: 0, y1: GROUND, x2: WIDTH, y2: GROUND, class: 'ground' }),
    ...castle(buildings[0]), ...camp(buildings[1]), ...fields(buildings[2], max[2]),
    ...forges(buildings.slice(3), max[3]), ...troops(soldiers),
  );
  return picture;
}
